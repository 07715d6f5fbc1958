#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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

// SipHash-c-d with 128-bit output; the table uses c = 1, d = 3.
template <int CompressionRounds, int FinalRounds>
[[nodiscard]] constexpr Hash128 sipHash128(std::uint64_t k0, std::uint64_t k1,
                                           std::span<const std::uint8_t> bytes) noexcept {
  std::uint64_t v0 = k0 ^ 0x736f6d6570736575ULL;
  std::uint64_t v1 = k1 ^ 0x646f72616e646f6dULL ^ 0xeeULL;  // 0xee marks 128-bit output
  std::uint64_t v2 = k0 ^ 0x6c7967656e657261ULL;
  std::uint64_t v3 = k1 ^ 0x7465646279746573ULL;
  const auto round = [&] {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  };
  const auto absorb = [&](std::uint64_t m) {
    v3 ^= m;
    for (int i = 0; i < CompressionRounds; ++i) round();
    v0 ^= m;
  };
  const std::size_t n = bytes.size();
  const std::size_t whole = n - n % 8;
  for (std::size_t i = 0; i < whole; i += 8) {
    std::uint64_t m = 0;
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
      for (std::size_t b = 8; b-- > 0;) m = (m << 8) | bytes[i + b];
    } else {
      std::memcpy(&m, bytes.data() + i, sizeof m);  // little-endian words, one load
    }
    absorb(m);
  }
  std::uint64_t last = static_cast<std::uint64_t>(n & 0xff) << 56;
  for (std::size_t i = whole; i < n; ++i) {
    last |= static_cast<std::uint64_t>(bytes[i]) << (8 * (i - whole));
  }
  absorb(last);

  v2 ^= 0xee;
  for (int i = 0; i < FinalRounds; ++i) round();
  const std::uint64_t low = v0 ^ v1 ^ v2 ^ v3;
  v1 ^= 0xdd;
  for (int i = 0; i < FinalRounds; ++i) round();
  const std::uint64_t high = v0 ^ v1 ^ v2 ^ v3;
  return {low, high};
}

}  // namespace zuvo::assets
