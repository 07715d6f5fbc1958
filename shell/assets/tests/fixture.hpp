#pragma once

#include "zuvo/assets/table.hpp"

namespace zuvo::assets {
// Generated from tests/fixture-dist by the asset-table generator.
EmbeddedAssetTable fixtureAssetTable() noexcept;
}  // namespace zuvo::assets
