#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/acl/glob.hpp"
#include "zuvo/acl/url_pattern.hpp"

namespace zuvo::acl {

using Json = nlohmann::json;

// ---- manifests: the catalogue the granted set was resolved from -------------------------

struct PermissionCommands {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct PermissionScopes {
  std::optional<std::vector<Json>> allow;
  std::optional<std::vector<Json>> deny;
};

struct Permission {
  std::string identifier;
  std::optional<std::uint64_t> version;
  std::optional<std::string> description;
  PermissionCommands commands;
  PermissionScopes scope;
  std::optional<std::vector<std::string>> platforms;
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;  // "allow-fetch" or "core:window:default"
};

struct PermissionManifest {
  std::optional<PermissionSet> defaultSet;
  std::map<std::string, Permission, std::less<>> permissions;
  std::map<std::string, PermissionSet, std::less<>> permissionSets;
  std::optional<Json> globalScopeSchema;
};

using ManifestMap = std::map<std::string, PermissionManifest, std::less<>>;

// ---- the resolved set that decides each request ------------------------------------------

// Where the calling page came from.
class Origin {
 public:
  [[nodiscard]] static Origin local() { return Origin{}; }
  [[nodiscard]] static Origin remote(std::string url) { return Origin{std::move(url)}; }

  [[nodiscard]] bool isLocal() const noexcept { return !url_.has_value(); }
  [[nodiscard]] const std::string& url() const { return *url_; }  // remote only

 private:
  Origin() = default;
  explicit Origin(std::string url) : url_(std::move(url)) {}
  std::optional<std::string> url_;
};

// The origin a grant admits: local pages, or remote pages matching one of the patterns.
struct GrantOrigin {
  enum class Kind : std::uint8_t { local, remote };
  Kind kind = Kind::local;
  std::vector<UrlPattern> urls;  // remote only

  [[nodiscard]] bool matches(const Origin& origin) const;
};

struct CommandGrant {
  std::optional<std::uint64_t> scopeId;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
  GrantOrigin origin;
};

// Scope entries are JSON objects; HTTP and opener entries carry "url".
struct CommandScope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct ResolvedPermissions {
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
  std::map<std::uint64_t, CommandScope> commandScopes;
  std::map<std::string, CommandScope, std::less<>> globalScopes;
};

}  // namespace zuvo::acl
