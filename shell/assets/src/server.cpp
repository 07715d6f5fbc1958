/*
 * Answers a web view request by turning its path into table keys, trying them in order and
 * dressing up the file that is found. For HTML pages, nonce placeholders are filled in first,
 * because the values used must then appear in the policy sent with the same response. The policy
 * text is taken apart into directives, extended with nonces and hashes, and joined again. No state
 * is kept between requests.
 */
#include "zuvo/assets/server.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace zuvo::assets {
namespace {

int hexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A malformed or cut-off escape is kept as literal text. Decoding is done once: "%2541" becomes
// "%41", because the index jumps past the digits it has used.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hexValue(text[i + 1]);
      const int lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool endsWith(std::string_view text, std::string_view suffix) noexcept {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view trim(std::string_view text) noexcept {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Appends each source the directive does not list yet.
void extendDirective(std::string& directive, const std::vector<std::string>& sources) {
  // These views point into directive, so nothing may be appended to it until all comparisons are
  // done; new sources are gathered in a list of their own first.
  std::vector<std::string_view> present;
  std::string_view rest = directive;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    present.push_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  std::vector<std::string> added;
  for (const std::string& source : sources) {
    bool seen = false;
    for (std::string_view p : present) seen = seen || p == source;
    // Also compares with sources accepted in this call, so a hash that is both global and the
    // page's own is added once.
    for (const std::string& a : added) seen = seen || a == source;
    if (!seen) added.push_back(source);
  }
  for (const std::string& source : added) {
    directive += ' ';
    directive += source;
  }
}

// Replaces each occurrence of `placeholder` with its own fresh nonce.
void replacePlaceholders(std::string& page, std::string_view placeholder,
                         const NonceGenerator& nonce, std::vector<std::string>& used) {
  std::size_t at = 0;
  while ((at = page.find(placeholder, at)) != std::string::npos) {
    std::string value = nonce();
    page.replace(at, placeholder.size(), value);
    // Continues after the inserted value, so a nonce is never searched for placeholders itself.
    at += value.size();
    used.push_back(std::move(value));
  }
}

}  // namespace

std::string assetKeyForPath(std::string_view requestPath) {
  // The query and fragment are cut before decoding, so an encoded "%3F" stays part of the key. The
  // trailing slash is dropped before decoding too: "/docs/a%20b/" gives "/docs/a b", while "a%2F"
  // gives "/a/".
  std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  std::string decoded = percentDecode(path);
  std::string_view rest = decoded;
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) rest = "index.html";

  std::string key;
  key.reserve(rest.size() + 1);
  for (;;) {
    const std::size_t sep = rest.find_first_of("/\\");
    key += '/';
    key += rest.substr(0, sep);
    // The last segment has been appended by now, so leaving here loses nothing.
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return key;
}

// For "/docs" this gives "/docs", "/docs.html", "/docs/index.html" and "/index.html". The last one
// makes an unknown path end at the start page. Repeated keys, as for "/", only cost another
// lookup.
std::vector<std::string> assetCandidates(std::string_view requestPath) {
  std::string key = assetKeyForPath(requestPath);
  std::vector<std::string> candidates;
  candidates.reserve(4);
  candidates.push_back(key);
  candidates.push_back(key + ".html");
  candidates.push_back(key + "/index.html");
  candidates.emplace_back("/index.html");
  return candidates;
}

std::string_view mimeTypeForKey(std::string_view key) noexcept {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".md", "text/markdown"},
      {".xml", "application/xml"},
  }};
  const std::size_t slash = key.rfind('/');
  // Only the last segment counts, so a dot in a directory name, as in "/v1.2/readme", is not taken
  // for an extension.
  const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view ext = name.substr(dot);
    for (const auto& [suffix, type] : kTypes) {
      if (ext.size() == suffix.size()) {
        bool same = true;
        for (std::size_t i = 0; i < ext.size(); ++i) {
          // Lowers ASCII letters only, so ".JS" matches ".js"; the suffixes in the table must
          // therefore be written in lower case.
          const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] + 32) : ext[i];
          same = same && c == suffix[i];
        }
        if (same) return type;
      }
    }
  }
  return "application/octet-stream";
}

std::string freshNonce() {
  // sodium_init may be called repeatedly and returns a negative value only on failure. The
  // exception then passes through serveAsset to its caller.
  if (sodium_init() < 0) throw std::runtime_error("random source unavailable");
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // The length includes the terminating zero: 16 bytes give 24 characters, so the buffer has 25
  // and converts to a string directly.
  char encoded[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof encoded, bytes, sizeof bytes, sodium_base64_VARIANT_ORIGINAL);
  return encoded;
}

// With one script nonce "n" and no hashes, "default-src 'self'; script-src 'self'" becomes
// "default-src 'self'; script-src 'self' 'nonce-n'; style-src 'self'". Other directives keep their
// text and order.
std::string extendPolicy(std::string_view policy, std::span<const CspHash> hashes,
                         std::span<const std::string> scriptNonces,
                         std::span<const std::string> styleNonces) {
  std::vector<std::string> scriptSources{"'self'"};
  for (const std::string& n : scriptNonces) scriptSources.push_back("'nonce-" + n + "'");
  std::vector<std::string> styleSources{"'self'"};
  for (const std::string& n : styleNonces) styleSources.push_back("'nonce-" + n + "'");
  // The kind decides the directive, so a style hash in the list ends up in style-src.
  for (const CspHash& h : hashes) {
    (h.kind == CspHashKind::script ? scriptSources : styleSources).emplace_back(h.text);
  }

  std::vector<std::string> directives;
  bool sawScript = false;
  bool sawStyle = false;
  std::string_view rest = policy;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view part = trim(rest.substr(0, semi));
    // Skips the empty parts that a trailing or doubled ";" leaves.
    if (!part.empty()) {
      std::string directive(part);
      // The whole name is compared, so "script-src-elem" is not taken for "script-src".
      const std::string_view name = part.substr(0, part.find(' '));
      if (name == "script-src") {
        extendDirective(directive, scriptSources);
        sawScript = true;
      } else if (name == "style-src") {
        extendDirective(directive, styleSources);
        sawStyle = true;
      }
      directives.push_back(std::move(directive));
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  if (!sawScript) {
    std::string directive = "script-src";
    extendDirective(directive, scriptSources);
    directives.push_back(std::move(directive));
  }
  if (!sawStyle) {
    std::string directive = "style-src";
    extendDirective(directive, styleSources);
    directives.push_back(std::move(directive));
  }

  std::string out;
  for (const std::string& d : directives) {
    if (!out.empty()) out += "; ";
    out += d;
  }
  return out;
}

std::expected<ServedAsset, AssetError> serveAsset(const AssetProvider& provider,
                                                  std::string_view requestPath,
                                                  std::string_view policy,
                                                  const NonceGenerator& nonce) {
  for (std::string& key : assetCandidates(requestPath)) {
    auto bytes = provider.get(key);
    if (!bytes) {
      // Only a missing entry leads to the next candidate. A corrupt one ends the request with its
      // error, so the start page does not hide the damage.
      if (bytes.error() == AssetError::notFound) continue;
      return std::unexpected(bytes.error());
    }
    // Must come before the key is moved into the result below.
    std::string mimeType(mimeTypeForKey(key));
    ServedAsset served{.key = std::move(key),
                       .mimeType = std::move(mimeType),
                       .body = std::move(*bytes),
                       .contentSecurityPolicy = std::nullopt};
    if (endsWith(served.key, ".html")) {
      // A nonce need not be as long as its placeholder, so the page is edited as a string and then
      // copied back.
      std::string page(served.body.begin(), served.body.end());
      std::vector<std::string> scriptNonces;
      std::vector<std::string> styleNonces;
      replacePlaceholders(page, kScriptNoncePlaceholder, nonce, scriptNonces);
      replacePlaceholders(page, kStyleNoncePlaceholder, nonce, styleNonces);
      served.body.assign(page.begin(), page.end());
      // Without a configured policy the placeholders are still replaced, but the response carries
      // no policy.
      if (!policy.empty()) {
        // Looks up the entry that answered, not the requested path: "/docs" served from
        // "/docs/index.html" needs the hashes of that page.
        const std::vector<CspHash> hashes = provider.scriptHashes(served.key);
        served.contentSecurityPolicy = extendPolicy(policy, hashes, scriptNonces, styleNonces);
      }
    }
    return served;
  }
  return std::unexpected(AssetError::notFound);
}

}  // namespace zuvo::assets
