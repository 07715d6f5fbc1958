#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zuvo/assets/key_hash.hpp"

namespace zuvo::assets {

enum class CspHashKind : std::uint8_t { script, style };

// One content-security-policy source such as "'sha256-…='".
struct CspHash {
  CspHashKind kind;
  std::string_view text;
};

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

// One slot of the asset map: URL path and a complete Brotli stream of the file.
struct AssetEntry {
  std::string_view key;
  std::span<const std::uint8_t> value;
};

// One slot of the page map: page path and the hashes of its inline scripts.
struct PageEntry {
  std::string_view key;
  std::span<const CspHash> hashes;
};

// Compress-hash-displace perfect-hash map over constant arrays. A lookup is one keyed hash
// (keyHash128 with the map's seed), one displacement pair, one key comparison; it never
// allocates and never divides. The generator lays the entries out 32 bytes each on 64-byte
// lines and the keys' bytes in one block, line-aligned where a key fits in a line.
template <class Entry>
struct PerfectHashMap {
  std::uint64_t seed = 0;
  std::span<const Displacement> displacements;
  std::span<const Entry> entries;

  [[nodiscard]] const Entry* find(std::string_view key) const noexcept;
  // Slot the key hashes to, whether or not the key is there; entries.size() for an empty map.
  [[nodiscard]] std::size_t slotOf(std::string_view key) const noexcept;
};

// Spreads the d2 displacement over the whole 32-bit range, so that it moves a key's slot
// under the multiply-shift reduction below.
inline constexpr std::uint32_t kDisplacementStep = 0x9E3779B9u;

// x reduced to [0, n) by a multiply and a shift, without a division (x is uniform on 32 bits).
[[nodiscard]] constexpr std::uint32_t reduceRange(std::uint32_t x, std::size_t n) noexcept {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) * n) >> 32);
}

// Slot selection shared by the lookup and the generator (inline: a lookup is this, one
// comparison and nothing else).
[[nodiscard]] inline std::size_t perfectHashSlot(std::uint64_t seed,
                                                 std::span<const Displacement> displacements,
                                                 std::size_t entryCount,
                                                 std::string_view key) noexcept {
  if (entryCount == 0 || displacements.empty()) return entryCount;
  const Hash128 h = keyHash128(seed, key);
  const auto g = static_cast<std::uint32_t>(h.low >> 32);
  const auto f1 = static_cast<std::uint32_t>(h.low);
  const auto f2 = static_cast<std::uint32_t>(h.high);
  const Displacement& d = displacements[reduceRange(g, displacements.size())];
  // Unsigned 32-bit arithmetic wraps: the sum is taken mod 2^32 before the reduction.
  const std::uint32_t mixed = f2 + f1 * d.d1 + d.d2 * kDisplacementStep;
  return reduceRange(mixed, entryCount);
}

template <class Entry>
std::size_t PerfectHashMap<Entry>::slotOf(std::string_view key) const noexcept {
  return perfectHashSlot(seed, displacements, entries.size(), key);
}

template <class Entry>
const Entry* PerfectHashMap<Entry>::find(std::string_view key) const noexcept {
  const std::size_t slot = slotOf(key);
  if (slot >= entries.size()) return nullptr;
  const Entry& entry = entries[slot];
  return entry.key == key ? &entry : nullptr;
}

// The embedded front end: references into constant data of the executable.
struct EmbeddedAssetTable {
  PerfectHashMap<AssetEntry> assets;
  std::span<const CspHash> globalScriptHashes;
  PerfectHashMap<PageEntry> pageHashes;
};

static_assert(sizeof(EmbeddedAssetTable) == 96);

}  // namespace zuvo::assets
