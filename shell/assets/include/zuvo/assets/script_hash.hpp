#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::assets {

// "'sha256-" + base64(SHA-256(bytes with every CR LF replaced by LF)) + "'".
[[nodiscard]] std::string cspScriptHash(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string cspScriptHash(std::string_view text);

}  // namespace zuvo::assets
