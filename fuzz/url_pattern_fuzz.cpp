// libFuzzer target for the URL and glob matchers of the permission scopes.
// Input: a pattern, a newline, then a URL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zuvo/acl/glob.hpp"
#include "zuvo/acl/url.hpp"
#include "zuvo/acl/url_pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view pattern = input.substr(0, newline);
  const std::string_view url = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  if (auto compiled = zuvo::acl::UrlPattern::compile(pattern)) {
    const bool byText = compiled->matches(url);
    auto parsed = zuvo::acl::Url::parse(url);
    // Matching the text and matching its parse must agree; an unparsable URL matches nothing.
    if (byText != (parsed && compiled->matches(*parsed))) __builtin_trap();
  }
  if (auto parsed = zuvo::acl::Url::parse(url)) {
    // The canonical form is a fixed point: what is checked is what gets serialised.
    const std::string once = parsed->serialize();
    auto again = zuvo::acl::Url::parse(once);
    if (!again || again->serialize() != once) __builtin_trap();
  }
  if (auto glob = zuvo::acl::GlobPattern::compile(pattern)) {
    (void)glob->matches(url);
  }
  return 0;
}
