/*
 * Runs the header's sipHash128 template with round counts 1 and 3, taking a key in two halves and
 * either bytes or text.
 */
#include "zuvo/assets/siphash.hpp"

namespace zuvo::assets {

Hash128 sipHash13x128(std::uint64_t k0, std::uint64_t k1,
                      std::span<const std::uint8_t> bytes) noexcept {
  return sipHash128<1, 3>(k0, k1, bytes);
}

Hash128 sipHash13x128(std::uint64_t k0, std::uint64_t k1, std::string_view text) noexcept {
  return sipHash128<1, 3>(
      k0, k1, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zuvo::assets
