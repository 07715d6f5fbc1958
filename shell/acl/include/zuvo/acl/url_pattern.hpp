#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/acl/url.hpp"

namespace zuvo::acl {

// URL pattern with per-component matching, after the URL Pattern standard's constructor-string
// form: in every component "*" matches any run of characters and ":name" one segment (up to
// the next "." in the host, "/" in the path); "\" escapes. When compiled, an empty query or
// fragment and an empty or "/" path become wildcards; username, password and port must match
// what the pattern says (empty = none / the default port).
class UrlPattern {
 public:
  [[nodiscard]] static std::expected<UrlPattern, std::string> compile(std::string_view pattern);

  [[nodiscard]] bool matches(std::string_view url) const;
  [[nodiscard]] bool matches(const Url& url) const;
  [[nodiscard]] const std::string& text() const noexcept { return text_; }

  friend bool operator==(const UrlPattern& a, const UrlPattern& b) { return a.text_ == b.text_; }

 private:
  struct Component {
    // Alternating literal / wildcard tokens; see url_pattern.cpp.
    struct Token {
      enum class Kind { literal, any, segment } kind;
      std::string literal;
    };
    std::vector<Token> tokens;
    char segmentStop = '\0';
    [[nodiscard]] bool matches(std::string_view text) const;
  };

  UrlPattern() = default;

  std::string text_;
  Component scheme_, username_, password_, host_, port_, path_, query_, fragment_;
};

}  // namespace zuvo::acl
