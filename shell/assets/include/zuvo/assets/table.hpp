#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zuvo/assets/siphash.hpp"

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

// Compress-hash-displace perfect-hash map over constant arrays. A lookup is one
// SipHash-1-3 (k0 = 0, k1 = seed), one displacement pair, one key comparison; it never
// allocates.
template <class Entry>
struct PerfectHashMap {
  std::uint64_t seed = 0;
  std::span<const Displacement> displacements;
  std::span<const Entry> entries;

  [[nodiscard]] const Entry* find(std::string_view key) const noexcept;
  // Slot the key hashes to, whether or not the key is there; entries.size() for an empty map.
  [[nodiscard]] std::size_t slotOf(std::string_view key) const noexcept;
};

// Slot selection shared by the lookup and the generator (inline: a lookup is this, one
// comparison and nothing else).
[[nodiscard]] inline std::size_t perfectHashSlot(std::uint64_t seed,
                                                 std::span<const Displacement> displacements,
                                                 std::size_t entryCount,
                                                 std::string_view key) noexcept {
  if (entryCount == 0 || displacements.empty()) return entryCount;
  const Hash128 h = sipHash128<1, 3>(
      0, seed, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
  const auto g = static_cast<std::uint32_t>(h.low >> 32);
  const auto f1 = static_cast<std::uint32_t>(h.low);
  const auto f2 = static_cast<std::uint32_t>(h.high);
  // Both counts are far below 2^32, so 32-bit remainders give the same slots as wider ones.
  const Displacement& d = displacements[g % static_cast<std::uint32_t>(displacements.size())];
  // Unsigned 32-bit arithmetic wraps: the sum is taken mod 2^32 before the slot modulo.
  const std::uint32_t mixed = d.d2 + f1 * d.d1 + f2;
  return mixed % static_cast<std::uint32_t>(entryCount);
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
