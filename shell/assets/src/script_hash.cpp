#include "zuvo/assets/script_hash.hpp"

#include <sodium.h>

#include <vector>

namespace zuvo::assets {

std::string cspScriptHash(std::span<const std::uint8_t> bytes) {
  // Line ends are normalised so a script checked out with CR LF hashes like its LF copy.
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::size_t runStart = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') {
      crypto_hash_sha256_update(&state, bytes.data() + runStart, i - runStart);
      runStart = i + 1;  // keep the LF
    }
  }
  crypto_hash_sha256_update(&state, bytes.data() + runStart, bytes.size() - runStart);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);

  char encoded[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + encoded + "'";
}

std::string cspScriptHash(std::string_view text) {
  return cspScriptHash(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zuvo::assets
