#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/acl/permissions.hpp"

namespace zuvo::acl {

// The scopes that apply to one allowed call: the command scopes its matching grants name,
// in grant order, and the global scope of the command's plugin (if it has one).
struct ApplicableScopes {
  std::vector<const CommandScope*> command;
  const CommandScope* global = nullptr;
};

// Decides every command request of the page from the resolved set; immutable once built.
class PermissionAuthority {
 public:
  PermissionAuthority(ManifestMap manifests, ResolvedPermissions resolved);

  // Grants of `commandKey` that match the caller, in stored order; nullopt when the key is
  // denied, absent, or no grant matches. A grant matches when its origin matches and one of
  // its web-view patterns matches `webview` or one of its window patterns matches `window`.
  [[nodiscard]] std::optional<std::vector<const CommandGrant*>> resolveAccess(
      std::string_view commandKey, std::string_view window, std::string_view webview,
      const Origin& origin) const;

  // resolveAccess with the refusal text as the error.
  [[nodiscard]] std::expected<std::vector<const CommandGrant*>, std::string> authorize(
      std::string_view commandKey, std::string_view window, std::string_view webview,
      const Origin& origin) const;

  // `plugin` is the plugin name of the command key ("http", "opener").
  [[nodiscard]] ApplicableScopes scopesFor(std::string_view plugin,
                                           std::span<const CommandGrant* const> grants) const;

  [[nodiscard]] const ManifestMap& manifests() const noexcept { return manifests_; }
  [[nodiscard]] const ResolvedPermissions& resolved() const noexcept { return resolved_; }

 private:
  ManifestMap manifests_;
  ResolvedPermissions resolved_;
};

[[nodiscard]] PermissionAuthority createPermissionAuthority(ManifestMap manifests,
                                                            ResolvedPermissions resolved);

// "plugin:" + plugin + "|" + command.
[[nodiscard]] std::string commandKey(std::string_view plugin, std::string_view command);
// The plugin part of a command key ("http" for "plugin:http|fetch"), empty if malformed.
[[nodiscard]] std::string_view pluginOfCommandKey(std::string_view key) noexcept;

// "Command " + key + " not allowed by ACL"
[[nodiscard]] std::string aclRefusalText(std::string_view commandKey);
// "Command " + key + " not found"
[[nodiscard]] std::string commandNotFoundText(std::string_view commandKey);

}  // namespace zuvo::acl
