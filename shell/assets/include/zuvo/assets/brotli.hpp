#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace zuvo::assets {

// Inflates one complete Brotli stream; the error names what was wrong with it.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> inflateBrotli(
    std::span<const std::uint8_t> compressed);

}  // namespace zuvo::assets
