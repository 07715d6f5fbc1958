/*
 * Decides whether a page may run a command and gathers the scopes that limit an allowed call. A
 * request goes through authorize, which turns an empty answer of resolveAccess into the refusal
 * text; the grants it yields are then the input of scopesFor. Grants and scopes are handed out as
 * pointers into the resolved set held by the authority, so they must not outlive it.
 */
#include "zuvo/acl/authority.hpp"

#include <algorithm>

namespace zuvo::acl {

bool GrantOrigin::matches(const Origin& origin) const {
  if (kind == Kind::local) return origin.isLocal();
  // Must come before the pattern test: a local origin holds no URL, and url() dereferences the
  // optional unchecked.
  if (origin.isLocal()) return false;
  return std::any_of(urls.begin(), urls.end(),
                     [&](const UrlPattern& p) { return p.matches(origin.url()); });
}

PermissionAuthority::PermissionAuthority(ManifestMap manifests, ResolvedPermissions resolved)
    : manifests_(std::move(manifests)), resolved_(std::move(resolved)) {}

std::optional<std::vector<const CommandGrant*>> PermissionAuthority::resolveAccess(
    std::string_view key, std::string_view window, std::string_view webview,
    const Origin& origin) const {
  // The key's presence alone refuses the call, whatever windows or origins the denied grants list,
  // and even if that list is empty.
  if (resolved_.denied.contains(key)) return std::nullopt;
  const auto allowed = resolved_.allowed.find(key);
  if (allowed == resolved_.allowed.end()) return std::nullopt;
  std::vector<const CommandGrant*> matching;
  for (const CommandGrant& grant : allowed->second) {
    if (!grant.origin.matches(origin)) continue;
    const bool webviewMatches = std::any_of(grant.webviews.begin(), grant.webviews.end(),
                                            [&](const GlobPattern& p) { return p.matches(webview); });
    const bool windowMatches = std::any_of(grant.windows.begin(), grant.windows.end(),
                                           [&](const GlobPattern& p) { return p.matches(window); });
    if (webviewMatches || windowMatches) matching.push_back(&grant);
  }
  // A returned list therefore holds at least one grant.
  if (matching.empty()) return std::nullopt;
  return matching;
}

std::expected<std::vector<const CommandGrant*>, std::string> PermissionAuthority::authorize(
    std::string_view key, std::string_view window, std::string_view webview,
    const Origin& origin) const {
  auto grants = resolveAccess(key, window, webview, origin);
  if (!grants) return std::unexpected(aclRefusalText(key));
  return std::move(*grants);
}

ApplicableScopes PermissionAuthority::scopesFor(std::string_view plugin,
                                                std::span<const CommandGrant* const> grants) const {
  ApplicableScopes scopes;
  for (const CommandGrant* grant : grants) {
    if (!grant->scopeId) continue;
    const auto found = resolved_.commandScopes.find(*grant->scopeId);
    if (found == resolved_.commandScopes.end()) continue;
    // Compares addresses, so two grants that both carry scope id 7 add its scope once, at the
    // place of the first.
    if (std::find(scopes.command.begin(), scopes.command.end(), &found->second) == scopes.command.end()) {
      scopes.command.push_back(&found->second);
    }
  }
  if (const auto global = resolved_.globalScopes.find(plugin); global != resolved_.globalScopes.end()) {
    scopes.global = &global->second;
  }
  return scopes;
}

PermissionAuthority createPermissionAuthority(ManifestMap manifests, ResolvedPermissions resolved) {
  return PermissionAuthority(std::move(manifests), std::move(resolved));
}

std::string commandKey(std::string_view plugin, std::string_view command) {
  std::string key = "plugin:";
  key += plugin;
  key += '|';
  key += command;
  return key;
}

// For "plugin:http|fetch" the 7-character prefix is dropped, the bar is found at 4 and "http"
// remains. The result is a view into the caller's key and is valid only as long as that text.
std::string_view pluginOfCommandKey(std::string_view key) noexcept {
  constexpr std::string_view prefix = "plugin:";
  if (!key.starts_with(prefix)) return {};
  key.remove_prefix(prefix.size());
  const std::size_t bar = key.find('|');
  if (bar == std::string_view::npos) return {};
  return key.substr(0, bar);
}

std::string aclRefusalText(std::string_view key) {
  return "Command " + std::string(key) + " not allowed by ACL";
}

std::string commandNotFoundText(std::string_view key) {
  return "Command " + std::string(key) + " not found";
}

}  // namespace zuvo::acl
