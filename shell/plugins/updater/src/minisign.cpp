/*
 * Decodes minisign text files and checks their signatures with libsodium. Both parsers split the
 * text with lines, decode a base64 line and cut the bytes at fixed offsets: a two-letter
 * algorithm, an eight-byte key id, then the key or the signature. verifySignature takes a
 * PublicKey such as parsePublicKey returns and succeeds only when two signatures hold, one for the
 * package and one for the trusted comment.
 */
#include "minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace zuvo::plugins::updater {
namespace {

constexpr std::string_view kTrustedPrefix = "trusted comment: ";

std::string_view trimLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// Lines left empty by trimming are dropped, so callers can use fixed indexes whatever the line
// endings or blank lines between.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(trimLine(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  std::erase_if(out, [](std::string_view l) { return l.empty(); });
  return out;
}

// The static runs sodium_init once, even with concurrent first calls. A result of 1 means the
// library was already initialised, hence the test for >= 0.
bool ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

std::expected<std::string, std::string> decodeBase64(std::string_view text) {
  if (!ready()) return std::unexpected(std::string("libsodium did not start"));
  // Room for each full group of four characters plus a partial one: 56 characters give 45 bytes,
  // of which a key fills 42. The resize below cuts the rest.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at a foreign character and still returns 0, so the
  // comparison with end is what refuses trailing text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), "\r\n",
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected(std::string("not base64"));
  }
  out.resize(length);
  return out;
}

std::expected<PublicKey, std::string> parsePublicKey(std::string_view fileText) {
  const auto all = lines(fileText);
  if (all.empty()) return std::unexpected(std::string("the update public key is empty"));
  const std::string_view keyLine = all.size() >= 2 && all[0].starts_with("untrusted comment:") ? all[1] : all[0];
  auto raw = decodeBase64(keyLine);
  // 2 algorithm bytes, 8 of key id and 32 of key make 42.
  if (!raw || raw->size() != 42 || raw->substr(0, 2) != "Ed")
    return std::unexpected(std::string("the update public key is not a minisign Ed25519 key"));
  PublicKey key;
  std::copy_n(raw->begin() + 2, 8, key.keyId.begin());
  std::copy_n(raw->begin() + 10, 32, key.key.begin());
  return key;
}

std::expected<std::string, std::string> verifySignature(const PublicKey& key, std::string_view signatureFileText,
                                                        std::span<const std::uint8_t> data) {
  if (!ready()) return std::unexpected(std::string("libsodium did not start"));
  const auto all = lines(signatureFileText);
  if (all.size() != 4 || !all[0].starts_with("untrusted comment:") || !all[2].starts_with(kTrustedPrefix))
    return std::unexpected(std::string("the update signature is not a minisign signature file"));
  auto signature = decodeBase64(all[1]);
  // 2 algorithm bytes, 8 of key id and 64 of signature make 74.
  if (!signature || signature->size() != 74) return std::unexpected(std::string("the update signature is malformed"));
  const std::string algorithm = signature->substr(0, 2);
  const bool prehashed = algorithm == "ED";
  if (!prehashed && algorithm != "Ed")
    return std::unexpected("the update signature uses an unknown algorithm");
  // The id only catches a wrong key early, with a clearer message; the signature check below
  // decides.
  if (!std::equal(key.keyId.begin(), key.keyId.end(), reinterpret_cast<const std::uint8_t*>(signature->data() + 2)))
    return std::unexpected(std::string("the update was signed with another key"));
  const auto* sig = reinterpret_cast<const unsigned char*>(signature->data() + 10);

  int verified = -1;
  if (prehashed) {
    // The full 64-byte digest length is part of the format: the signature covers these bytes, so a
    // shorter digest would not verify.
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, data.data(), data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(sig, digest, sizeof digest, key.key.data());
  } else {
    verified = crypto_sign_verify_detached(sig, data.data(), data.size(), key.key.data());
  }
  if (verified != 0) return std::unexpected(std::string("the update's signature does not match the package"));

  // The trusted comment is signed together with the signature it accompanies.
  const std::string_view comment = all[2].substr(kTrustedPrefix.size());
  auto global = decodeBase64(all[3]);
  if (!global || global->size() != crypto_sign_BYTES)
    return std::unexpected(std::string("the update signature's trusted comment signature is malformed"));
  // The second signature covers the 64 raw signature bytes followed by the comment without its
  // prefix, so a comment taken from another signature file fails here.
  std::string signedText(signature->data() + 10, 64);
  signedText.append(comment);
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(),
                                  key.key.data()) != 0) {
    return std::unexpected(std::string("the update signature's trusted comment was altered"));
  }
  return std::string(comment);
}

}  // namespace zuvo::plugins::updater
