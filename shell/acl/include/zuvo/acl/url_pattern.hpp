#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/acl/url.hpp"

namespace zuvo::acl {

// URL pattern with per-component matching, after the URL Pattern standard's constructor-string
// form "scheme://[user[:pass]@]host[:port]/path[?query][#fragment]". In every component "*"
// matches any run of characters (empty included); in the path ":name" matches one non-empty
// segment; "\" escapes the next character; groups "(…)" and "{…}" are not supported. When
// compiled, an empty query or fragment and an empty or "/" path become wildcards; username,
// password and port must be what the pattern says (empty = none / the scheme's default port).
// A URL that does not parse (see Url) matches nothing.
class UrlPattern {
 public:
  [[nodiscard]] static std::expected<UrlPattern, std::string> compile(std::string_view pattern);

  [[nodiscard]] bool matches(std::string_view url) const;
  [[nodiscard]] bool matches(const Url& url) const;
  [[nodiscard]] const std::string& text() const noexcept { return text_; }

  friend bool operator==(const UrlPattern& a, const UrlPattern& b) { return a.text_ == b.text_; }

 private:
  struct Component {
    struct Token {
      enum class Kind : unsigned char { literal, any, segment } kind;
      std::string literal;
    };
    std::vector<Token> tokens;
    [[nodiscard]] bool matches(std::string_view text) const;
  };

  UrlPattern() = default;

  std::string text_;
  Component scheme_, username_, password_, host_, port_, path_, query_, fragment_;
};

}  // namespace zuvo::acl
