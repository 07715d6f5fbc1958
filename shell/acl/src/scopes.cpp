/*
 * Turns the JSON entries of the applicable scopes into deny and allow lists, then decides URLs
 * against them. Both compile methods walk the entries through forEachEntry and differ in the entry
 * shape and pattern type they accept. Both check methods test the deny list first and then need an
 * allow hit, so an empty scope refuses every URL. Refusals carry a fixed text with the URL and do
 * not say which rule decided.
 */
#include "zuvo/acl/scopes.hpp"

#include <algorithm>

namespace zuvo::acl {
namespace {

// Calls `visit(entry, isDeny)` for every entry of every applicable scope.
template <class Visit>
std::expected<void, std::string> forEachEntry(const ApplicableScopes& scopes, Visit visit) {
  // A copy, so that the global scope can be appended without changing the caller's list.
  std::vector<const CommandScope*> all = scopes.command;
  if (scopes.global != nullptr) all.push_back(scopes.global);
  for (const CommandScope* scope : all) {
    for (const Json& entry : scope->deny) {
      // The first error ends the walk, so one bad entry makes the whole scope fail to compile
      // instead of being skipped.
      if (auto r = visit(entry, true); !r) return r;
    }
    for (const Json& entry : scope->allow) {
      if (auto r = visit(entry, false); !r) return r;
    }
  }
  return {};
}

}  // namespace

std::string httpScopeRefusalText(std::string_view url) {
  return "url not allowed on the configured scope: " + std::string(url);
}

std::string openerRefusalText(std::string_view url) {
  return "Not allowed to open url " + std::string(url);
}

std::string openerPathRefusalText(std::string_view path) {
  return "Not allowed to open path " + std::string(path);
}

std::expected<HttpScope, std::string> HttpScope::compile(const ApplicableScopes& scopes) {
  HttpScope scope;
  auto done = forEachEntry(scopes, [&](const Json& entry, bool deny) -> std::expected<void, std::string> {
    // The order of the tests matters: the key is looked up only once the entry is known to be an
    // object that holds it.
    if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string()) {
      return std::unexpected("HTTP scope entry without a \"url\" text: " + entry.dump());
    }
    auto pattern = UrlPattern::compile(entry["url"].get<std::string>());
    if (!pattern) return std::unexpected(pattern.error());
    (deny ? scope.deny_ : scope.allow_).push_back(std::move(*pattern));
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return scope;
}

std::expected<HttpTarget, std::string> HttpScope::check(std::string_view url) const {
  auto target = HttpTarget::read(url);
  // A URL that HttpTarget cannot read gets the same text as one that no rule allows; the parser's
  // reason is dropped.
  if (!target) return std::unexpected(httpScopeRefusalText(url));
  const auto hit = [&](const UrlPattern& p) { return p.matches(target->parts()); };
  if (std::any_of(deny_.begin(), deny_.end(), hit)) return std::unexpected(httpScopeRefusalText(url));
  // The parsed target is returned, so the caller can go on with the very reading that was checked
  // instead of parsing the text again.
  if (std::any_of(allow_.begin(), allow_.end(), hit)) return target;
  return std::unexpected(httpScopeRefusalText(url));
}

bool OpenerScope::Entry::matches(std::string_view text, std::optional<std::string_view> with) const {
  if (!url.matches(text)) return false;
  // An entry without an app covers only requests that name none. An entry with an app needs
  // exactly that name, compared with case, so a request without one does not match it.
  if (!app) return !with.has_value();
  return with.has_value() && *with == *app;
}

std::expected<OpenerScope, std::string> OpenerScope::compile(const ApplicableScopes& scopes) {
  OpenerScope scope;
  auto done = forEachEntry(scopes, [&](const Json& entry, bool deny) -> std::expected<void, std::string> {
    if (!entry.is_object()) return std::unexpected("opener scope entry is not an object: " + entry.dump());
    if (!entry.contains("url")) return {};  // a path entry: not a URL rule
    if (!entry["url"].is_string()) return std::unexpected("opener scope \"url\" is not a text: " + entry.dump());
    auto glob = GlobPattern::compile(entry["url"].get<std::string>());
    if (!glob) return std::unexpected(glob.error());
    std::optional<std::string> app;
    if (entry.contains("app")) {
      if (!entry["app"].is_string()) return std::unexpected("opener scope \"app\" is not a text: " + entry.dump());
      app = entry["app"].get<std::string>();
    }
    (deny ? scope.deny_ : scope.allow_).push_back(Entry{std::move(*glob), std::move(app)});
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return scope;
}

std::expected<void, std::string> OpenerScope::check(std::string_view url,
                                                    std::optional<std::string_view> with) const {
  const auto hit = [&](const Entry& e) { return e.matches(url, with); };
  if (std::any_of(deny_.begin(), deny_.end(), hit)) return std::unexpected(openerRefusalText(url));
  if (std::any_of(allow_.begin(), allow_.end(), hit)) return {};
  return std::unexpected(openerRefusalText(url));
}

}  // namespace zuvo::acl
