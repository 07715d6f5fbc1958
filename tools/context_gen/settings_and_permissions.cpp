/*
 * Turns JSON build inputs into checked in-memory data: build settings, permission manifests and
 * the grants that one capability gives. loadSettings reads and completes the settings, and
 * substituteSettings then fills {{NAME}} placeholders in a JSON tree from them. loadManifests
 * reads a folder of manifests and checks that their sets resolve; resolveCapability takes that
 * result and flattens its references into grants per command, with scopes kept beside them. Both
 * go through resolveInto, which walks nested sets down to single permissions. A failed check comes
 * back as text in std::expected, and the first one ends the work.
 */
#include <algorithm>
#include <set>

#include "../common/write_file.hpp"
#include "context_gen.hpp"
#include "zuvo/acl/url.hpp"

namespace zuvo::tools {
namespace {

// Parse exceptions become an error text with the file's path in front, so callers need no handler
// for malformed JSON.
std::expected<Json, std::string> readJson(const std::filesystem::path& file) {
  auto text = readText(file);
  if (!text) return std::unexpected(text.error());
  try {
    return Json::parse(*text);
  } catch (const Json::exception& e) {
    return std::unexpected(file.string() + ": " + e.what());
  }
}

// Commands are spelled with underscores and permission identifiers with hyphens: do_it gives
// do-it, from which loadManifests builds allow-do-it and deny-do-it.
std::string hyphenForm(std::string_view command) {
  std::string out(command);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// One item that is not a string refuses the whole list, so a partial list never gets out. An empty
// array is valid. `what` only names the place in the error text.
std::expected<std::vector<std::string>, std::string> textList(const Json& value, std::string_view what) {
  if (!value.is_array()) return std::unexpected(std::string(what) + " is not a list");
  std::vector<std::string> out;
  for (const Json& item : value) {
    if (!item.is_string()) return std::unexpected(std::string(what) + " holds a non-text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Shared by defaultSet and the permissionSets entries. Members stay unresolved text here, since
// they may name manifests that are not loaded yet; a missing description becomes empty.
std::expected<SourceSet, std::string> readSet(const Json& value, std::string_view where) {
  if (!value.is_object() || !value.contains("identifier") || !value.contains("permissions")) {
    return std::unexpected(std::string(where) + ": a set needs identifier and permissions");
  }
  auto members = textList(value["permissions"], std::string(where) + " permissions");
  if (!members) return std::unexpected(members.error());
  return SourceSet{value["identifier"].get<std::string>(), value.value("description", std::string()),
                   std::move(*members)};
}

// (manifest key, identifier) of a reference "key:identifier".
std::pair<std::string, std::string> splitReference(std::string_view reference) {
  // Splits at the last colon because a manifest key may hold one itself: core:a:default gives
  // (core:a, default). Without a colon the key comes back empty.
  const std::size_t colon = reference.rfind(':');
  if (colon == std::string_view::npos) return {std::string(), std::string(reference)};
  return {std::string(reference.substr(0, colon)), std::string(reference.substr(colon + 1))};
}

// Keeps the key of the manifest the permission was found in, which can differ from the one
// referenced when a set reaches into another manifest. The pointer refers into the SourceManifests
// map, so it is valid only while that map lives and its entries stay in place.
struct ResolvedPermission {
  std::string manifest;
  const SourcePermission* permission;
};

// Walks depth-first and appends single permissions to `out` in the order the members are listed.
// Duplicates are kept, so a permission reached through two sets appears twice. On an error `out`
// may already hold earlier finds, so callers must not use it then.
std::expected<void, std::string> resolveInto(const SourceManifests& manifests, const std::string& manifestKey,
                                             const std::string& identifier,
                                             std::vector<ResolvedPermission>& out, int depth) {
  // Callers start at depth 0 and each nesting adds 1, so depth 17 is refused. Sets that contain
  // each other therefore end in an error instead of endless recursion.
  if (depth > 16) return std::unexpected("permission sets nest too deep at " + manifestKey + ":" + identifier);
  const auto manifest = manifests.find(manifestKey);
  if (manifest == manifests.end()) return std::unexpected("no manifest " + manifestKey);
  const SourceSet* set = nullptr;
  // Sets are looked up before permissions, so a set hides a permission with the same identifier.
  // The name default means defaultSet if there is one, and is an ordinary identifier otherwise.
  if (identifier == "default" && manifest->second.defaultSet) {
    set = &*manifest->second.defaultSet;
  } else if (const auto s = manifest->second.permissionSets.find(identifier);
             s != manifest->second.permissionSets.end()) {
    set = &s->second;
  }
  if (set != nullptr) {
    for (const std::string& member : set->permissions) {
      // A member without a colon belongs to the manifest that holds the set: allow-do-it inside
      // core:a means core:a:allow-do-it.
      auto [key, id] = member.find(':') == std::string::npos ? std::pair{manifestKey, member}
                                                              : splitReference(member);
      if (auto r = resolveInto(manifests, key, id, out, depth + 1); !r) return r;
    }
    return {};
  }
  const auto permission = manifest->second.permissions.find(identifier);
  if (permission == manifest->second.permissions.end()) {
    return std::unexpected("no permission " + manifestKey + ":" + identifier);
  }
  out.push_back({manifestKey, &permission->second});
  return {};
}

// Drops the five characters of the core: prefix, so core:a gives a; the bare key core has no colon
// and stays as it is.
std::string pluginName(const std::string& manifestKey) {
  return manifestKey.starts_with("core:") ? manifestKey.substr(5) : manifestKey;
}

}  // namespace

std::expected<BuildSettings, std::string> loadSettings(const std::filesystem::path& file,
                                                       std::optional<std::string> updaterPubkey) {
  auto json = readJson(file);
  if (!json) return std::unexpected(json.error());
  if (!json->is_object()) return std::unexpected(file.string() + " is not an object");
  BuildSettings settings{std::move(*json)};
  Json& v = settings.values;
  if (!v.contains("API_URL") || !v["API_URL"].is_string()) return std::unexpected("API_URL is missing");
  auto api = acl::Url::parse(v["API_URL"].get<std::string>());
  if (!api || api->scheme != "https" || api->host.empty()) {
    return std::unexpected("API_URL is not an https URL: " + v["API_URL"].dump());
  }
  // The port is added only when the parsed URL has one: host localhost with port 47443 gives
  // localhost:47443, and without a port the bare host remains. A path in API_URL does not get into
  // the authority or the origin.
  const std::string authority = api->host + (api->port.empty() ? "" : ":" + api->port);
  v["API_AUTHORITY"] = authority;
  v["API_ORIGIN"] = "https://" + authority;
  // A key in the settings file wins over the argument, which fills only a missing or null entry.
  if (!v.contains("UPDATER_PUBKEY") || v["UPDATER_PUBKEY"].is_null()) {
    if (!updaterPubkey) return std::unexpected("UPDATER_PUBKEY is null and no public-key file was given");
    v["UPDATER_PUBKEY"] = *updaterPubkey;
  }
  return settings;
}

// Builds a new tree and leaves the input untouched. Arrays and objects recurse, while numbers,
// booleans and null come back as they are. Object keys are copied without substitution.
std::expected<Json, std::string> substituteSettings(const Json& value, const BuildSettings& settings) {
  const auto lookup = [&](std::string_view name) -> std::expected<const Json*, std::string> {
    const auto found = settings.values.find(std::string(name));
    // Null counts as having no value, so a setting left unfilled stops the build step instead of
    // being written out.
    if (found == settings.values.end() || found->is_null()) {
      return std::unexpected("build setting " + std::string(name) + " has no value");
    }
    return &*found;
  };
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::string out;
    std::size_t at = 0;
    for (;;) {
      const std::size_t open = text.find("{{", at);
      if (open == std::string::npos) break;
      const std::size_t close = text.find("}}", open);
      if (close == std::string::npos) return std::unexpected("unclosed {{ in " + text);
      out += text.substr(at, open - at);
      auto setting = lookup(std::string_view(text).substr(open + 2, close - open - 2));
      if (!setting) return std::unexpected(setting.error());
      if ((*setting)->is_string()) {
        out += (*setting)->get<std::string>();
      } else if ((*setting)->is_number()) {
        // Numbers go in as their JSON form, so 443 becomes those three characters. Lists, objects
        // and booleans cannot be part of a text and are refused.
        out += (*setting)->dump();
      } else {
        return std::unexpected("build setting in " + text + " is not a text");
      }
      // The search resumes behind the closing braces, so a {{ inside an inserted value is not
      // expanded again.
      at = close + 2;
    }
    out += text.substr(at);
    return Json(out);
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) {
      if (item.is_string()) {
        const std::string text = item.get<std::string>();
        // An item that is nothing but one placeholder may stand for a whole list. The search from
        // position 2 rules out items such as {{A}}-{{B}}, which also start and end with braces but
        // would give the name A}}-{{B.
        if (text.starts_with("{{") && text.ends_with("}}") && text.find("{{", 2) == std::string::npos) {
          auto setting = lookup(std::string_view(text).substr(2, text.size() - 4));
          // With LIST holding a and b, the array 0, {{LIST}}, z becomes 0, a, b, z; the elements
          // are copied without substitution. A missing or non-list setting falls through to the
          // recursive call, which reports the error or inserts the single value.
          if (setting && (*setting)->is_array()) {
            for (const Json& element : **setting) out.push_back(element);
            continue;
          }
        }
      }
      auto substituted = substituteSettings(item, settings);
      if (!substituted) return std::unexpected(substituted.error());
      out.push_back(std::move(*substituted));
    }
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [key, item] : value.items()) {
      if (key.starts_with('$')) continue;  // "$comment" and the like are for readers only
      auto substituted = substituteSettings(item, settings);
      if (!substituted) return std::unexpected(substituted.error());
      out[key] = std::move(*substituted);
    }
    return out;
  }
  return value;
}

std::expected<SourceManifests, std::string> loadManifests(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A folder that cannot be opened yields an end iterator, so the loop body is skipped and the
  // failure shows only in `ec`.
  if (ec) return std::unexpected("cannot list " + folder.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes the load order, and with it the first error
  // reported, the same on each run.
  std::sort(files.begin(), files.end());

  SourceManifests manifests;
  for (const auto& file : files) {
    auto json = readJson(file);
    if (!json) return std::unexpected(json.error());
    const std::string where = file.filename().string();
    if (!json->is_object() || !json->contains("key") || !json->contains("commands")) {
      return std::unexpected(where + ": a manifest needs key and commands");
    }
    SourceManifest m;
    m.key = (*json)["key"].get<std::string>();
    auto commands = textList((*json)["commands"], where + " commands");
    if (!commands) return std::unexpected(commands.error());
    m.commands = std::move(*commands);
    if (std::set<std::string>(m.commands.begin(), m.commands.end()).size() != m.commands.size()) {
      return std::unexpected(where + ": a command is listed twice");
    }
    // Two commands give four permissions. Only the identifier is hyphenated; the command lists
    // keep the manifest's own spelling, which later goes into the grant keys.
    for (const std::string& command : m.commands) {
      const std::string name = hyphenForm(command);
      m.permissions["allow-" + name] = SourcePermission{"allow-" + name, {command}, {}, std::nullopt, std::nullopt};
      m.permissions["deny-" + name] = SourcePermission{"deny-" + name, {}, {command}, std::nullopt, std::nullopt};
    }
    for (const Json& extra : json->value("permissions", Json::array())) {
      if (!extra.is_object() || !extra.contains("identifier")) {
        return std::unexpected(where + ": a permission needs an identifier");
      }
      SourcePermission p{extra["identifier"].get<std::string>(), {}, {}, std::nullopt, std::nullopt};
      if (extra.contains("commands")) {
        auto allow = textList(extra["commands"].value("allow", Json::array()), where + " commands.allow");
        auto deny = textList(extra["commands"].value("deny", Json::array()), where + " commands.deny");
        if (!allow || !deny) return std::unexpected(allow ? deny.error() : allow.error());
        p.allowCommands = std::move(*allow);
        p.denyCommands = std::move(*deny);
      }
      // The scope lists stay unset when the manifest does not give them, because resolveCapability
      // treats an unset scope differently from an empty one.
      if (extra.contains("scope")) {
        const Json& scope = extra["scope"];
        if (scope.contains("allow")) p.scopeAllow = scope["allow"].get<std::vector<Json>>();
        if (scope.contains("deny")) p.scopeDeny = scope["deny"].get<std::vector<Json>>();
      }
      // The generated allow- and deny- permissions are already in the map, so a hand-written one
      // cannot replace them unnoticed.
      if (m.permissions.contains(p.identifier)) {
        return std::unexpected(where + ": permission " + p.identifier + " exists twice");
      }
      m.permissions[p.identifier] = std::move(p);
    }
    if (json->contains("defaultSet")) {
      auto set = readSet((*json)["defaultSet"], where + " defaultSet");
      if (!set) return std::unexpected(set.error());
      m.defaultSet = std::move(*set);
    }
    for (const Json& set : json->value("permissionSets", Json::array())) {
      auto parsed = readSet(set, where + " permissionSets");
      if (!parsed) return std::unexpected(parsed.error());
      m.permissionSets[parsed->identifier] = std::move(*parsed);
    }
    if (manifests.contains(m.key)) return std::unexpected(where + ": manifest " + m.key + " exists twice");
    // The map gets its own copy of the key, as `m` is moved in the same call and keeps its `key`
    // field.
    std::string key = m.key;
    manifests.emplace(std::move(key), std::move(m));
  }

  // Every set member must resolve.
  for (const auto& [key, m] : manifests) {
    // This waits until all files are read, since a set may name a permission of another manifest.
    // Only success matters here, so the resolved list is dropped.
    std::vector<ResolvedPermission> ignored;
    if (m.defaultSet) {
      if (auto r = resolveInto(manifests, key, "default", ignored, 0); !r) {
        return std::unexpected(key + " default set: " + r.error());
      }
    }
    for (const auto& [id, set] : m.permissionSets) {
      if (auto r = resolveInto(manifests, key, id, ignored, 0); !r) {
        return std::unexpected(key + " set " + id + ": " + r.error());
      }
    }
  }
  return manifests;
}

std::expected<Resolved, std::string> resolveCapability(const Json& capability,
                                                       const SourceManifests& manifests) {
  if (!capability.is_object()) return std::unexpected(std::string("capability is not an object"));
  auto windows = textList(capability.value("windows", Json::array()), "capability windows");
  auto webviews = textList(capability.value("webviews", Json::array()), "capability webviews");
  if (!windows || !webviews) return std::unexpected(windows ? webviews.error() : windows.error());
  // A missing origin reads as empty text and is refused like a foreign one.
  if (capability.value("origin", std::string()) != "local") {
    return std::unexpected(std::string("only capabilities of the local origin are supported"));
  }
  if (!capability.contains("permissions") || !capability["permissions"].is_array()) {
    return std::unexpected(std::string("capability has no permission list"));
  }

  Resolved resolved;
  // Ids start at 1 and rise by one for each command permission that has a scope, so they follow
  // the order of the capability's entries.
  std::uint64_t nextScopeId = 1;
  for (const Json& entry : capability["permissions"]) {
    std::string reference;
    std::optional<Scope> entryScope;
    if (entry.is_string()) {
      reference = entry.get<std::string>();
    } else if (entry.is_object() && entry.contains("identifier")) {
      reference = entry["identifier"].get<std::string>();
      // The object form always sets entryScope, even with both lists absent, so its command
      // permissions get a scope id.
      entryScope = Scope{entry.value("allow", std::vector<Json>()), entry.value("deny", std::vector<Json>())};
    } else {
      return std::unexpected("capability entry is neither a reference nor a scoped reference: " + entry.dump());
    }
    const auto [manifestKey, identifier] = splitReference(reference);
    std::vector<ResolvedPermission> permissions;
    if (auto r = resolveInto(manifests, manifestKey, identifier, permissions, 0); !r) {
      return std::unexpected(reference + ": " + r.error());
    }
    for (const ResolvedPermission& rp : permissions) {
      const SourcePermission& p = *rp.permission;
      const std::string plugin = pluginName(rp.manifest);
      const bool hasCommands = !p.allowCommands.empty() || !p.denyCommands.empty();
      const bool ownScope = p.scopeAllow.has_value() || p.scopeDeny.has_value();
      // Without commands there is no grant to hang a scope on, so the permission's lists and the
      // entry's lists are added to what the plugin's global scope already holds.
      if (!hasCommands) {
        // A scope-only permission: the global scope of its plugin.
        if (ownScope || entryScope) {
          Scope& global = resolved.globalScopes[plugin];
          for (const Json& v : p.scopeAllow.value_or(std::vector<Json>())) global.allow.push_back(v);
          for (const Json& v : p.scopeDeny.value_or(std::vector<Json>())) global.deny.push_back(v);
          if (entryScope) {
            global.allow.insert(global.allow.end(), entryScope->allow.begin(), entryScope->allow.end());
            global.deny.insert(global.deny.end(), entryScope->deny.begin(), entryScope->deny.end());
          }
        }
        continue;
      }
      std::optional<std::uint64_t> scopeId;
      // The permission's own lists come first and the entry's are appended. When the entry names a
      // set, each command permission in it gets a separate scope with a copy of the entry's lists.
      if (ownScope || entryScope) {
        Scope scope;
        for (const Json& v : p.scopeAllow.value_or(std::vector<Json>())) scope.allow.push_back(v);
        for (const Json& v : p.scopeDeny.value_or(std::vector<Json>())) scope.deny.push_back(v);
        if (entryScope) {
          scope.allow.insert(scope.allow.end(), entryScope->allow.begin(), entryScope->allow.end());
          scope.deny.insert(scope.deny.end(), entryScope->deny.begin(), entryScope->deny.end());
        }
        scopeId = nextScopeId++;
        resolved.commandScopes[*scopeId] = std::move(scope);
      }
      // All commands of this permission share the one grant and so the same scope id. No scope id
      // means that neither the permission nor the entry set a scope.
      const Grant grant{scopeId, *windows, *webviews};
      for (const std::string& command : p.allowCommands) {
        // Manifest core:a and command do_it give the key plugin:a|do_it. Grants add up when
        // several entries reach the same command, and denials are kept in a map of their own
        // without cancelling anything here.
        resolved.allowed["plugin:" + plugin + "|" + command].push_back(grant);
      }
      for (const std::string& command : p.denyCommands) {
        resolved.denied["plugin:" + plugin + "|" + command].push_back(grant);
      }
    }
  }
  return resolved;
}

}  // namespace zuvo::tools
