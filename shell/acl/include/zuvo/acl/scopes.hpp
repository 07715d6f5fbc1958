#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/acl/authority.hpp"
#include "zuvo/acl/glob.hpp"
#include "zuvo/acl/http_target.hpp"
#include "zuvo/acl/url_pattern.hpp"

namespace zuvo::acl {

// "url not allowed on the configured scope: " + url
[[nodiscard]] std::string httpScopeRefusalText(std::string_view url);
// "Not allowed to open url " + url
[[nodiscard]] std::string openerRefusalText(std::string_view url);
// "Not allowed to open path " + path
[[nodiscard]] std::string openerPathRefusalText(std::string_view path);

// The URL scope of the HTTP plugin: deny patterns first, then allow patterns (URL patterns),
// matched on the parts libcurl reads (HttpTarget).
class HttpScope {
 public:
  // Compiles the "url" entries of the applicable scopes; an entry that is not an object with
  // a text "url", or whose pattern does not compile, is an error.
  [[nodiscard]] static std::expected<HttpScope, std::string> compile(const ApplicableScopes& scopes);

  // The target to connect to, else the refusal text. A URL libcurl could read differently than
  // its text says is refused like one outside the scope.
  [[nodiscard]] std::expected<HttpTarget, std::string> check(std::string_view url) const;

 private:
  std::vector<UrlPattern> allow_;
  std::vector<UrlPattern> deny_;
};

// The URL scope of the opener plugin: glob patterns over the whole URL text. An entry without
// "app" admits only a call that names no program to open the URL with.
class OpenerScope {
 public:
  [[nodiscard]] static std::expected<OpenerScope, std::string> compile(
      const ApplicableScopes& scopes);

  [[nodiscard]] std::expected<void, std::string> check(
      std::string_view url, std::optional<std::string_view> with = std::nullopt) const;

 private:
  struct Entry {
    GlobPattern url;
    std::optional<std::string> app;
    [[nodiscard]] bool matches(std::string_view url, std::optional<std::string_view> with) const;
  };
  std::vector<Entry> allow_;
  std::vector<Entry> deny_;
};

}  // namespace zuvo::acl
