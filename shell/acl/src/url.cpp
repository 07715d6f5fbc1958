/*
 * Parses a URL into normalised parts and writes such parts back as text. Url::parse cuts from the
 * left: scheme, then authority, then fragment and query off the remainder, leaving the path.
 * Scheme and host are lowercased, default ports dropped and, for the schemes in kSpecial, dot
 * segments resolved, so that different spellings compare equal as plain strings. Any failure
 * returns an error and no partial Url.
 */
#include "zuvo/acl/url.hpp"

#include "url_parts.hpp"

#include <array>
#include <charconv>
#include <vector>

namespace zuvo::acl {
namespace {

struct SchemeInfo {
  std::string_view name;
  std::string_view defaultPort;
};
// The names are lowercase because lookups use the lowered scheme. "file" has no default port, so a
// port written on it is kept.
constexpr std::array<SchemeInfo, 6> kSpecial{{
    {"http", "80"}, {"https", "443"}, {"ws", "80"}, {"wss", "443"}, {"ftp", "21"}, {"file", ""},
}};

const SchemeInfo* special(std::string_view scheme) noexcept {
  for (const SchemeInfo& s : kSpecial) {
    if (s.name == scheme) return &s;
  }
  return nullptr;
}

// "%2e" is an encoded dot, and lowering first covers "%2E" too. Without these forms "/a/%2e%2e/b"
// would keep a step up that other readers resolve.
bool isDotSegment(std::string_view s, bool twoDots) {
  const std::string l = detail::loweredAscii(s);
  return twoDots ? (l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e")
                 : (l == "." || l == "%2e");
}

// Keeps a stack of segments: "/a/b/../c" pushes a and b, pops b, pushes c and gives "/a/c". Empty
// segments are pushed like others, so double slashes survive.
std::string resolveDots(std::string_view path) {
  // path starts with "/"; segments between slashes.
  std::vector<std::string_view> out;
  std::size_t at = 1;
  bool trailingSlash = false;
  for (;;) {
    const std::size_t slash = path.find('/', at);
    const std::string_view seg = path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    const bool last = slash == std::string_view::npos;
    if (isDotSegment(seg, true)) {
      // A ".." at the root has nothing to pop and is dropped: "/../x" gives "/x".
      if (!out.empty()) out.pop_back();
      // A dot segment at the end names a directory, so "/a/b/.." becomes "/a/" and not "/a".
      trailingSlash = last;
    } else if (isDotSegment(seg, false)) {
      trailingSlash = last;
    } else {
      out.push_back(seg);
      trailingSlash = false;
    }
    if (last) break;
    at = slash + 1;
  }
  std::string result;
  for (const std::string_view seg : out) {
    result += '/';
    result += seg;
  }
  if (trailingSlash || result.empty()) result += '/';
  return result;
}

// Returns the lowered host or an error. An empty host passes only when it is not required, which
// is the case for file and for schemes outside kSpecial.
std::expected<std::string, std::string> parseHost(std::string_view host, bool required) {
  if (host.empty()) {
    if (required) return std::unexpected(std::string("empty host"));
    return std::string();
  }
  if (host.front() == '[') {
    // The size test refuses "[]". Inside the brackets only the character set is checked, not the
    // structure of the address; the dot admits an IPv4 tail.
    if (host.back() != ']' || host.size() < 3) return std::unexpected(std::string("bad IPv6 host"));
    for (const char c : host.substr(1, host.size() - 2)) {
      const char l = detail::lowerAscii(c);
      if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f') || l == ':' || l == '.')) {
        return std::unexpected(std::string("bad IPv6 host"));
      }
    }
    return detail::loweredAscii(host);
  }
  std::string out = detail::loweredAscii(host);
  std::size_t labelLength = 0;
  for (const char c : out) {
    if (c == '.') {
      if (labelLength == 0) return std::unexpected(std::string("empty label in host"));
      labelLength = 0;
      continue;
    }
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return std::unexpected("character not allowed in host: " + std::string(1, c));
    ++labelLength;
  }
  // The loop catches an empty label only when it meets the next dot, so the end needs its own
  // test. It also refuses a trailing dot, as in "a.example.".
  if (labelLength == 0) return std::unexpected(std::string("empty label in host"));
  return out;
}

}  // namespace

std::expected<Url, std::string> Url::parse(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // "\" too: a browser reads it as "/", libcurl as a plain character, so it has no one meaning.
    if (u <= 0x20 || u >= 0x7f || c == '\\')
      return std::unexpected(std::string("URL holds a space, control or non-ASCII byte or \"\\\""));
  }
  Url url;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::unexpected(std::string("URL has no scheme"));
  const std::string_view scheme = text.substr(0, colon);
  const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(scheme.front())) return std::unexpected(std::string("bad scheme"));
  for (const char c : scheme) {
    if (!(alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) {
      return std::unexpected(std::string("bad scheme"));
    }
  }
  url.scheme = detail::loweredAscii(scheme);
  std::string_view rest = text.substr(colon + 1);

  const SchemeInfo* info = special(url.scheme);
  const bool isFile = info != nullptr && info->name == "file";
  // No slash is needed at all here: "https:a.example" has the host a.example. For file and other
  // schemes only "//" opens an authority, so "file:/x" is a path without a host.
  if (info != nullptr && !isFile) {
    // Special schemes read any run of "/" before the authority.
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    url.hierarchical = true;
  } else if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    url.hierarchical = true;
  }

  if (url.hierarchical) {
    const std::size_t end = rest.find_first_of("/?#");
    const detail::AuthorityParts parts = detail::splitAuthority(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    url.username = std::string(parts.username);
    url.password = std::string(parts.password);
    const std::string_view host = parts.host;
    const std::string_view port = parts.port;
    auto parsedHost = parseHost(host, info != nullptr && !isFile);
    if (!parsedHost) return std::unexpected(parsedHost.error());
    url.host = std::move(*parsedHost);
    if (!port.empty()) {
      unsigned value = 0;
      const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
      // Three failures are caught: no digits or overflow through ec, trailing characters as in
      // "80x" through ptr, and numbers above 65535.
      if (ec != std::errc() || ptr != port.data() + port.size() || value > 65535) {
        return std::unexpected(std::string("bad port"));
      }
      // Writing the number back removes leading zeros, so "0443" becomes "443" and is then
      // recognised as the https default.
      url.port = std::to_string(value);
      if (info != nullptr && url.port == info->defaultPort) url.port.clear();
    }
  }

  // The fragment must come off before the query, because a "?" after "#" belongs to the fragment:
  // "#a?b" has no query.
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const std::size_t query = rest.find('?');
  if (query != std::string_view::npos) {
    url.query = std::string(rest.substr(query + 1));
    rest = rest.substr(0, query);
  }
  // Schemes in kSpecial get a path that starts with "/" and has its dots resolved. For others,
  // such as mailto, the rest is kept exactly as written.
  if (info != nullptr) {
    std::string path(rest);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    url.path = resolveDots(path);
  } else {
    url.path = std::string(rest);
  }
  return url;
}

std::string Url::serialize() const {
  std::string out = scheme + ":";
  if (hierarchical) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (!port.empty()) out += ":" + port;
  } else if (path.starts_with("//")) {
    // Written as it stands, a path that begins with "//" would be read back as an authority
    // ("file:.//x/y" resolves to the path "//x/y"); "/." keeps it a path and resolves away again.
    out += "/.";
  }
  out += path;
  // An empty query or fragment is stored like an absent one, so a bare "?" or "#" at the end does
  // not come back.
  if (!query.empty()) out += "?" + query;
  if (!fragment.empty()) out += "#" + fragment;
  return out;
}

}  // namespace zuvo::acl
