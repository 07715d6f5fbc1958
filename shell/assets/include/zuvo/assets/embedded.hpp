#pragma once

#include "zuvo/assets/table.hpp"

namespace zuvo::assets {

// The descriptor of the front end compiled into this executable (generated from the
// built front end by the asset-table generator; target zuvo::embedded_assets).
[[nodiscard]] EmbeddedAssetTable embeddedAssetTable() noexcept;

}  // namespace zuvo::assets
