#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zuvo::assets {

// 128-bit hash output as two 64-bit halves.
struct Hash128 {
  std::uint64_t low;
  std::uint64_t high;

  friend constexpr bool operator==(const Hash128&, const Hash128&) = default;
};

namespace detail {

inline constexpr std::uint64_t kMix0 = 0x9E3779B97F4A7C15ULL;
inline constexpr std::uint64_t kMix1 = 0xBF58476D1CE4E5B9ULL;
inline constexpr std::uint64_t kMix2 = 0x94D049BB133111EBULL;
inline constexpr std::uint64_t kMix3 = 0xD6E8FEB86659FD93ULL;

// Both halves of the 128-bit product, folded into one word.
[[nodiscard]] inline std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b) noexcept {
  __extension__ using Wide = unsigned __int128;
  const Wide p = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

template <class Word>
[[nodiscard]] inline std::uint64_t loadLittle(const char* p) noexcept {
  Word w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = std::byteswap(w);
  return w;
}

}  // namespace detail

// Keyed 128-bit hash of exactly the given bytes, made for the short keys of the perfect-hash
// maps (URL paths of 10 to 60 bytes): one folded 64x64-bit multiply per 16 bytes and two to
// finish, with overlapping word loads instead of a byte loop. Every output bit depends on
// `seed`, so the table generator can try another seed when one gives no layout.
[[nodiscard]] inline Hash128 keyHash128(std::uint64_t seed, std::string_view key) noexcept {
  using detail::foldedProduct;
  using detail::kMix0;
  using detail::kMix1;
  using detail::kMix2;
  using detail::kMix3;
  const char* p = key.data();
  const std::size_t n = key.size();
  std::uint64_t state = seed ^ kMix0;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n > 16) {
    std::size_t i = 0;
    for (; n - i > 16; i += 16) {
      state = foldedProduct(detail::loadLittle<std::uint64_t>(p + i) ^ kMix1,
                            detail::loadLittle<std::uint64_t>(p + i + 8) ^ state);
    }
    // The last 1 to 16 bytes, read as the final 16 (overlapping the previous block).
    a = detail::loadLittle<std::uint64_t>(p + n - 16);
    b = detail::loadLittle<std::uint64_t>(p + n - 8);
  } else if (n >= 8) {
    a = detail::loadLittle<std::uint64_t>(p);
    b = detail::loadLittle<std::uint64_t>(p + n - 8);
  } else if (n >= 4) {
    a = detail::loadLittle<std::uint32_t>(p);
    b = detail::loadLittle<std::uint32_t>(p + n - 4);
  } else if (n > 0) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    a = (byte(0) << 16) | (byte(n >> 1) << 8) | byte(n - 1);
  }
  // The length goes in too: overlapping loads read the same words for keys of different length.
  const std::uint64_t x =
      foldedProduct(a ^ seed ^ kMix1, b ^ state ^ (static_cast<std::uint64_t>(n) * kMix2));
  // The lookup needs `low` first (it picks the bucket); `high` is worked out meanwhile.
  return {x, foldedProduct(x ^ kMix2, seed ^ kMix3)};
}

}  // namespace zuvo::assets
