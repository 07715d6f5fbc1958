// libFuzzer target for the URL and glob matchers of the permission scopes, and for the HTTP
// scope's reading of a request URL against libcurl's own.
// Input: a pattern, a newline, then a URL.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuvo/acl/glob.hpp"
#include "zuvo/acl/http_target.hpp"
#include "zuvo/acl/url.hpp"
#include "zuvo/acl/url_pattern.hpp"

namespace {

std::optional<std::string> curlPart(CURLU* handle, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

std::string lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return text;
}

// The parts the scope checks must be the parts libcurl reads from the text the transfer uses,
// and the text itself must be the reading the other parser would make, where it makes one.
void checkHttpTarget(std::string_view url) {
  auto target = zuvo::acl::HttpTarget::read(url);
  if (!target) return;
  const zuvo::acl::Url& parts = target->parts();
  CURLU* fresh = curl_url();
  const bool parsed = curl_url_set(fresh, CURLUPART_URL, target->text().c_str(), 0) == CURLUE_OK;
  const bool same = parsed && lower(curlPart(fresh, CURLUPART_SCHEME).value_or("")) == parts.scheme &&
                    lower(curlPart(fresh, CURLUPART_HOST).value_or("")) == parts.host &&
                    curlPart(fresh, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT).value_or("") == parts.port &&
                    curlPart(fresh, CURLUPART_PATH).value_or("/") == parts.path &&
                    curlPart(fresh, CURLUPART_QUERY).value_or("") == parts.query &&
                    !curlPart(fresh, CURLUPART_USER) && !curlPart(fresh, CURLUPART_PASSWORD);
  curl_url_cleanup(fresh);
  if (!same) __builtin_trap();
  // The handle handed to the transfer holds the same host and port.
  if (lower(curlPart(target->handle(), CURLUPART_HOST).value_or("")) != parts.host) __builtin_trap();
  if (auto own = zuvo::acl::Url::parse(url)) {
    if (own->scheme != parts.scheme || own->host != parts.host || own->port != parts.port || !own->username.empty())
      __builtin_trap();
  }
}

}  // namespace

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
  checkHttpTarget(url);
  if (auto glob = zuvo::acl::GlobPattern::compile(pattern)) {
    (void)glob->matches(url);
  }
  return 0;
}
