/*
 * Reads a URL with libcurl and accepts it only when libcurl's reading agrees with what the text
 * plainly says. read refuses unusual bytes, lets libcurl parse, compares scheme and authority with
 * the written text, and only then fills parts_ for pattern checks and text_ with libcurl's own
 * serialisation. The parsed handle stays in the target, where origin queries it again.
 */
#include "zuvo/acl/http_target.hpp"

#include <curl/curl.h>

#include <optional>

#include "url_parts.hpp"
#include "zuvo/curl/ptr.hpp"

namespace zuvo::acl {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return detail::loweredAscii(a) == detail::loweredAscii(b);
}

// One part of the handle; nothing when libcurl says the URL has none.
std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  const CURLUcode got = curl_url_get(handle, which, &value, flags);
  // The text from curl_url_get is the caller's to free, so it gets an owner before either return.
  const curl::TextPtr owned(value);
  if (got != CURLUE_OK || !owned) return std::nullopt;
  return std::string(owned.get());
}

std::unexpected<std::string> refused(std::string why) { return std::unexpected(std::move(why)); }

}  // namespace

std::expected<HttpTarget, std::string> HttpTarget::read(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '\\') return refused("URL holds a space, control or non-ASCII byte or \"\\\"");
  }
  HttpTarget target;
  target.handle_.reset(curl_url(), curl::ReleaseWith<curl_url_cleanup>{});
  if (!target.handle_) return refused("out of memory");
  CURLU* h = target.handle_.get();
  // curl_url_set needs a terminated string, which a string_view does not promise. The byte check
  // above has already ruled out an embedded NUL that would cut the text short.
  const std::string owned(text);
  if (const CURLUcode rc = curl_url_set(h, CURLUPART_URL, owned.c_str(), 0); rc != CURLUE_OK)
    return refused(curl_url_strerror(rc));

  auto scheme = part(h, CURLUPART_SCHEME);
  auto host = part(h, CURLUPART_HOST);
  if (!scheme || !host) return refused("URL has no scheme or host");
  for (const CURLUPart hidden : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_ZONEID})
    if (part(h, hidden)) return refused("URL carries user information or a zone id");

  // The text must say plainly what libcurl read: "scheme://" then exactly host[:port].
  const std::string prefix = *scheme + "://";
  if (text.size() <= prefix.size() || !equalIgnoringCase(text.substr(0, prefix.size()), prefix))
    return refused("URL does not start with scheme://");
  std::string_view written = text.substr(prefix.size());
  written = written.substr(0, written.find_first_of("/?#"));
  const auto port = part(h, CURLUPART_PORT);
  if (!equalIgnoringCase(written, *host + (port ? ":" + *port : std::string())))
    return refused("URL authority reads differently than it is written");
  // Only host characters that no reader decodes: letters, digits, "-", "_", "." (and an IPv6
  // address in brackets); a "%" is read back as an escape.
  const bool bracketed = host->starts_with('[');
  for (const char c : *host) {
    const char l = detail::lowerAscii(c);
    const bool plain = (l >= 'a' && l <= 'z') || (l >= '0' && l <= '9') || l == '-' || l == '_' || l == '.';
    const bool ipv6 = bracketed && (l == '[' || l == ']' || l == ':');
    if (!plain && !ipv6) return refused("URL host holds a character that is read more than one way");
  }

  target.parts_.scheme = detail::loweredAscii(*scheme);
  target.parts_.host = detail::loweredAscii(*host);
  // A port equal to the scheme's default becomes empty, so ":443" on https gives "". Url::parse
  // and UrlPattern::compile use the same form, which lets port patterns compare as plain text.
  target.parts_.port = part(h, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT).value_or("");
  target.parts_.path = part(h, CURLUPART_PATH).value_or("/");
  target.parts_.query = part(h, CURLUPART_QUERY).value_or("");
  target.parts_.fragment = part(h, CURLUPART_FRAGMENT).value_or("");
  target.parts_.hierarchical = true;
  auto serialised = part(h, CURLUPART_URL);
  if (!serialised) return refused("URL cannot be serialised");
  target.text_ = std::move(*serialised);
  return target;
}

std::string HttpTarget::origin() const {
  return parts_.scheme + "://" + parts_.host + ":" + part(handle_.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("");
}

}  // namespace zuvo::acl
