#include "zuvo/assets/table.hpp"

#include "zuvo/assets/siphash.hpp"

namespace zuvo::assets {

std::size_t perfectHashSlot(std::uint64_t seed, std::span<const Displacement> displacements,
                            std::size_t entryCount, std::string_view key) noexcept {
  if (entryCount == 0 || displacements.empty()) return entryCount;
  const Hash128 h = sipHash13x128(0, seed, key);
  const auto g = static_cast<std::uint32_t>(h.low >> 32);
  const auto f1 = static_cast<std::uint32_t>(h.low);
  const auto f2 = static_cast<std::uint32_t>(h.high);
  const Displacement& d = displacements[g % displacements.size()];
  // Unsigned 32-bit arithmetic wraps: the sum is taken mod 2^32 before the slot modulo.
  const std::uint32_t mixed = d.d2 + f1 * d.d1 + f2;
  return mixed % entryCount;
}

}  // namespace zuvo::assets
