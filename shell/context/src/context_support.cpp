/*
 * Turns constants given as text into grants, JSON, URLs and versions for the context. The parsers
 * for globs, URLs and versions report errors as values and the JSON parser throws; each helper
 * turns either kind into a ContextError that names what was being read, so a caller handles one
 * exception type.
 */
#include "context_support.hpp"

#include "zuvo/context/context.hpp"

namespace zuvo::context::detail {

acl::CommandGrant grant(std::optional<std::uint64_t> scopeId, std::initializer_list<const char*> windows,
                        std::initializer_list<const char*> webviews) {
  const auto compile = [](std::initializer_list<const char*> patterns) {
    std::vector<acl::GlobPattern> out;
    out.reserve(patterns.size());
    for (const char* p : patterns) {
      auto glob = acl::GlobPattern::compile(p);
      // One bad pattern abandons the whole grant, so a grant never exists with part of its
      // patterns missing.
      if (!glob) throw ContextError("window pattern is not a glob pattern: " + glob.error());
      out.push_back(std::move(*glob));
    }
    return out;
  };
  // An empty list compiles to an empty vector, and the origin keeps its default value.
  return acl::CommandGrant{scopeId, compile(windows), compile(webviews), acl::GrantOrigin{}};
}

Json json(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    throw ContextError(std::string("compiled-in JSON does not parse: ") + e.what());
  }
}

acl::Url url(std::string_view text) {
  auto parsed = acl::Url::parse(text);
  if (!parsed) throw ContextError("development address is not a URL: " + parsed.error());
  return std::move(*parsed);
}

SemVer semver(std::string_view text) {
  auto parsed = SemVer::parse(text);
  if (!parsed) throw ContextError("version is not a semantic version: " + parsed.error());
  return std::move(*parsed);
}

}  // namespace zuvo::context::detail
