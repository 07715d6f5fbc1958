#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zuvo::assets {

// 128-bit SipHash output as two 64-bit halves: `low` is the first eight bytes of the
// digest (little-endian), `high` the second eight.
struct Hash128 {
  std::uint64_t low;
  std::uint64_t high;

  friend constexpr bool operator==(const Hash128&, const Hash128&) = default;
};

// SipHash-1-3 with 128-bit output over exactly the given bytes (nothing appended).
[[nodiscard]] Hash128 sipHash13x128(std::uint64_t k0, std::uint64_t k1,
                                    std::span<const std::uint8_t> bytes) noexcept;
[[nodiscard]] Hash128 sipHash13x128(std::uint64_t k0, std::uint64_t k1,
                                    std::string_view text) noexcept;

}  // namespace zuvo::assets
