#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "zuvo/acl/url.hpp"

// libcurl's parsed-URL handle (CURLU); only the HTTP client looks inside.
struct Curl_URL;

namespace zuvo::acl {

// A request URL as libcurl reads it. The HTTP scope is checked on these parts and the transfer
// connects with this same parsed handle, so the check and the connection cannot read one text
// two ways.
class HttpTarget {
 public:
  // Refuses what a reader of the text and libcurl could take apart differently: spaces, control
  // and non-ASCII bytes, "\", user information, a zone id, slashes other than exactly "//" after
  // the scheme, and an authority that is not exactly the host and port libcurl connects to.
  [[nodiscard]] static std::expected<HttpTarget, std::string> read(std::string_view text);

  // Lower-case scheme and host; the port is empty when it is the scheme's default.
  [[nodiscard]] const Url& parts() const noexcept { return parts_; }
  // libcurl's own serialisation of the handle.
  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  // "scheme://host:port", the port always written: equal origins compare equal.
  [[nodiscard]] std::string origin() const;
  // For CURLOPT_CURLU; libcurl only reads it. Owned by this target and its copies.
  [[nodiscard]] Curl_URL* handle() const noexcept { return handle_.get(); }

 private:
  HttpTarget() = default;
  std::shared_ptr<Curl_URL> handle_;
  Url parts_;
  std::string text_;
};

}  // namespace zuvo::acl
