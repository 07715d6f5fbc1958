#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace zuvo::acl {

// A parsed absolute URL in canonical form: lower-case scheme and host, default port dropped,
// dot segments resolved in hierarchical (special-scheme) URLs; a "\" is refused anywhere.
// Deliberately strict: a host with a percent sign, a non-ASCII byte, an empty label or a
// forbidden character is rejected rather than decoded, so the host that is checked is always
// the host that a client would connect to; control characters and spaces are rejected anywhere.
struct Url {
  std::string scheme;    // "https"
  std::string username;  // as written (still percent-encoded)
  std::string password;
  std::string host;      // "api.zuvo.example", "[::1]"; empty for opaque URLs ("mailto:")
  std::string port;      // digits, "" for the scheme's default or none
  std::string path;      // "/a/b"; for opaque URLs the text after "scheme:" up to "?" / "#"
  std::string query;     // without "?"
  std::string fragment;  // without "#"
  bool hierarchical = false;  // scheme://authority form

  // scheme://[user[:pass]@]host[:port]path[?query][#fragment]
  [[nodiscard]] std::string serialize() const;

  [[nodiscard]] static std::expected<Url, std::string> parse(std::string_view text);
};

}  // namespace zuvo::acl
