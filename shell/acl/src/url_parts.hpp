#pragma once
// Pieces shared by the URL parser and the URL-pattern parser, so a URL and the pattern it is
// checked against split their authority the same way.

#include <string>
#include <string_view>

namespace zuvo::acl::detail {

constexpr char lowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

inline std::string loweredAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

struct AuthorityParts {
  std::string_view username;
  std::string_view password;
  std::string_view host;
  std::string_view port;
};

// The last "@" ends the user information (as browsers read it); the port colon of a bracketed
// IPv6 host comes after its "]".
constexpr AuthorityParts splitAuthority(std::string_view authority) noexcept {
  AuthorityParts parts;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    authority.remove_prefix(at + 1);
    const std::size_t sep = userinfo.find(':');
    parts.username = userinfo.substr(0, sep);
    if (sep != std::string_view::npos) parts.password = userinfo.substr(sep + 1);
  }
  parts.host = authority;
  const std::size_t portColon =
      authority.starts_with('[') ? authority.find(':', authority.find(']')) : authority.find(':');
  if (portColon != std::string_view::npos) {
    parts.host = authority.substr(0, portColon);
    parts.port = authority.substr(portColon + 1);
  }
  return parts;
}

}  // namespace zuvo::acl::detail
