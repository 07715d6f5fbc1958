#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo::tools {

using Json = nlohmann::json;

// The build settings of one configuration with the values derived from them.
struct BuildSettings {
  Json values;  // config/settings/<configuration>.json, plus API_ORIGIN and API_AUTHORITY
};

// Reads the settings file; `updaterPubkey` (the base64 of a minisign public-key file) fills
// UPDATER_PUBKEY when the file leaves it null.
std::expected<BuildSettings, std::string> loadSettings(const std::filesystem::path& file,
                                                       std::optional<std::string> updaterPubkey);

// Replaces every "{{NAME}}" in the texts of `value` by the setting NAME. A list element that is
// exactly "{{NAME}}" of a list setting is replaced by the list's elements.
std::expected<Json, std::string> substituteSettings(const Json& value, const BuildSettings& settings);

// ---- permissions -----------------------------------------------------------------------

struct SourcePermission {
  std::string identifier;
  std::vector<std::string> allowCommands;
  std::vector<std::string> denyCommands;
  std::optional<std::vector<Json>> scopeAllow;
  std::optional<std::vector<Json>> scopeDeny;
};

struct SourceSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;
};

struct SourceManifest {
  std::string key;
  std::vector<std::string> commands;
  std::map<std::string, SourcePermission> permissions;  // by identifier
  std::optional<SourceSet> defaultSet;
  std::map<std::string, SourceSet> permissionSets;
};

using SourceManifests = std::map<std::string, SourceManifest>;  // by key, byte order

// Every *.json of the folder; two permissions per command ("allow-"/"deny-" + hyphen form)
// plus the ones the file lists; every set member must resolve.
std::expected<SourceManifests, std::string> loadManifests(const std::filesystem::path& folder);

struct Grant {
  std::optional<std::uint64_t> scopeId;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
};

struct Scope {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct Resolved {
  std::map<std::string, std::vector<Grant>> allowed;
  std::map<std::string, std::vector<Grant>> denied;
  std::map<std::uint64_t, Scope> commandScopes;
  std::map<std::string, Scope> globalScopes;
};

// Resolves a capability (already substituted) against the manifests.
std::expected<Resolved, std::string> resolveCapability(const Json& capability,
                                                       const SourceManifests& manifests);

// ---- icon ------------------------------------------------------------------------------

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// The 256 × 256 image of an ICO file (a 32-bit bitmap or a PNG entry), as top-down RGBA.
std::expected<RgbaImage, std::string> readIco256(const std::filesystem::path& file);

// ---- output ----------------------------------------------------------------------------

struct ContextSources {
  std::string applicationContext;  // defines buildApplicationContext
  std::string defaultWindowIcon;   // defines defaultWindowIcon
};

std::expected<ContextSources, std::string> contextSources(const Json& app, const SourceManifests& manifests,
                                                          const Resolved& resolved, const RgbaImage& icon);

}  // namespace zuvo::tools
