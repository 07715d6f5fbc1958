#pragma once
// Minisign public keys and signatures (Ed25519 over the file, or over its BLAKE2b-512 hash in the
// prehashed form), with the trusted comment's own signature.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace zuvo::plugins::updater {

struct PublicKey {
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 32> key{};
};

// From the text of a public-key file (an untrusted comment line, then the key line), or from the
// key line alone.
std::expected<PublicKey, std::string> parsePublicKey(std::string_view fileText);

// Verifies the signature file's text for `data`: its key id, the signature, and the trusted
// comment. The trusted comment on success.
std::expected<std::string, std::string> verifySignature(const PublicKey& key, std::string_view signatureFileText,
                                                        std::span<const std::uint8_t> data);

// Base64 (original alphabet) to bytes.
std::expected<std::string, std::string> decodeBase64(std::string_view text);

}  // namespace zuvo::plugins::updater
