#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::acl {

// Glob over a whole text: "*" and "**" match any run of characters ("/" included), "?" one
// character, "[abc]", "[a-z]" and "[!a]" one character of a class; "\" escapes the next
// character. Matching is case-sensitive.
class GlobPattern {
 public:
  [[nodiscard]] static std::expected<GlobPattern, std::string> compile(std::string_view pattern);

  [[nodiscard]] bool matches(std::string_view text) const noexcept;
  [[nodiscard]] const std::string& text() const noexcept { return text_; }

  friend bool operator==(const GlobPattern& a, const GlobPattern& b) { return a.text_ == b.text_; }

 private:
  explicit GlobPattern(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace zuvo::acl
