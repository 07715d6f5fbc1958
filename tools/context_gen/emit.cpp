#include <functional>
#include <set>
#include <sstream>

#include "../common/write_file.hpp"
#include "context_gen.hpp"
#include "zuvo/context/window_fields.hpp"

namespace zuvo::tools {
namespace {

std::string lit(std::string_view text) { return cppStringLiteral(text, 1000); }

using Emit = std::expected<std::string, std::string>;

Emit fail(std::string_view field, std::string_view why) {
  return std::unexpected("window field " + std::string(field) + ": " + std::string(why));
}

std::string number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  std::string out = s.str();
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string jsonExpr(const Json& value) { return "json(" + lit(value.dump()) + ")"; }

// One emitter per field type of the window settings.
using FieldEmitter = std::function<Emit(std::string_view name, const Json& value)>;

Emit text(std::string_view n, const Json& v) {
  if (!v.is_string()) return fail(n, "not a text");
  return lit(v.get<std::string>());
}
Emit optText(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  auto t = text(n, v);
  if (!t) return t;
  return "std::string(" + *t + ")";
}
Emit boolean(std::string_view n, const Json& v) {
  if (!v.is_boolean()) return fail(n, "not true or false");
  return std::string(v.get<bool>() ? "true" : "false");
}
Emit optBoolean(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  auto b = boolean(n, v);
  if (!b) return b;
  return "std::optional<bool>(" + *b + ")";
}
Emit num(std::string_view n, const Json& v) {
  if (!v.is_number()) return fail(n, "not a number");
  return number(v.get<double>());
}
Emit optNum(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  auto d = num(n, v);
  if (!d) return d;
  return "std::optional<double>(" + *d + ")";
}
FieldEmitter oneOf(std::string type, std::vector<std::pair<std::string, std::string>> values, bool optional) {
  return [type, values, optional](std::string_view n, const Json& v) -> Emit {
    if (v.is_null()) {
      if (optional) return std::string("std::nullopt");
      return fail(n, "must be set");
    }
    if (!v.is_string()) return fail(n, "not a text");
    for (const auto& [word, enumerator] : values) {
      if (v.get<std::string>() == word) return type + "::" + enumerator;
    }
    return fail(n, "unknown value " + v.dump());
  };
}
Emit windowUrl(std::string_view n, const Json& v) {
  if (!v.is_string()) return fail(n, "not a text");
  const std::string url = v.get<std::string>();
  const bool external = url.starts_with("http://") || url.starts_with("https://");
  return std::string("WindowUrl{.kind = WindowUrl::Kind::") + (external ? "external" : "app") +
         ", .value = " + lit(url) + "}";
}
Emit optPosition(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  if (!v.is_object() || !v.contains("x") || !v.contains("y")) return fail(n, "needs x and y");
  return "LogicalPosition{.x = " + number(v["x"].get<double>()) + ", .y = " + number(v["y"].get<double>()) + "}";
}
Emit optJsonValue(std::string_view, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  return "std::optional<Json>(" + jsonExpr(v) + ")";
}
Emit optColor(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  if (!v.is_array() || v.size() != 4) return fail(n, "needs [r, g, b, a]");
  std::string out = "Color{";
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number_unsigned() || v[i].get<unsigned>() > 255) return fail(n, "channel out of range");
    out += (i ? ", " : "") + std::to_string(v[i].get<unsigned>());
  }
  return out + "}";
}
Emit optUuid(std::string_view n, const Json& v) {
  if (v.is_null()) return std::string("std::nullopt");
  if (!v.is_array() || v.size() != 16) return fail(n, "needs 16 bytes");
  std::string out = "std::array<std::uint8_t, 16>{";
  for (std::size_t i = 0; i < 16; ++i) {
    if (!v[i].is_number_unsigned() || v[i].get<unsigned>() > 255) return fail(n, "byte out of range");
    out += (i ? ", " : "") + std::to_string(v[i].get<unsigned>());
  }
  return out + "}";
}

const FieldEmitter optTheme = oneOf("Theme", {{"light", "light"}, {"dark", "dark"}}, true);
const FieldEmitter titleBarStyle =
    oneOf("TitleBarStyle", {{"visible", "visible"}, {"transparent", "transparent"}, {"overlay", "overlay"}}, false);
const FieldEmitter optThrottling =
    oneOf("BackgroundThrottling", {{"disabled", "disabled"}, {"suspend", "suspend"}, {"throttle", "throttle"}}, true);
const FieldEmitter scrollBarStyle =
    oneOf("ScrollBarStyle", {{"default", "defaultStyle"}, {"fluentOverlay", "fluentOverlay"}}, false);

// The window settings in declaration order, from the one list the struct is declared from:
// every key must be written in the source.
const std::vector<std::pair<std::string, FieldEmitter>>& windowFields() {
  static const std::vector<std::pair<std::string, FieldEmitter>> fields{
#define ZUVO_WINDOW_FIELD_READER(name, type, reader) {#name, reader},
      ZUVO_WINDOW_SETTINGS(ZUVO_WINDOW_FIELD_READER)
#undef ZUVO_WINDOW_FIELD_READER
  };
  return fields;
}

Emit windowSettings(const Json& window) {
  if (!window.is_object()) return std::unexpected(std::string("a window is not an object"));
  std::set<std::string> known;
  std::string out = "WindowSettings{\n";
  for (const auto& [name, emit] : windowFields()) {
    known.insert(name);
    if (!window.contains(name)) return fail(name, "missing (every window key is written out)");
    auto value = emit(name, window[name]);
    if (!value) return value;
    out += "          ." + name + " = " + *value + ",\n";
  }
  for (const auto& [key, value] : window.items()) {
    if (!known.contains(key)) return fail(key, "unknown");
  }
  return out + "      }";
}

std::string textVector(const std::vector<std::string>& items) {
  std::string out = "{";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + lit(items[i]);
  return out + "}";
}

std::string jsonVector(const std::vector<Json>& items) {
  std::string out = "{";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + jsonExpr(items[i]);
  return out + "}";
}

std::string optJsonVector(const std::optional<std::vector<Json>>& items) {
  if (!items) return "std::nullopt";
  return "std::optional<std::vector<Json>>(std::vector<Json>" + jsonVector(*items) + ")";
}

std::string identifierOf(std::string key) {
  for (char& c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
  }
  return key;
}

std::string setExpr(const SourceSet& set) {
  return "acl::PermissionSet{.identifier = " + lit(set.identifier) + ", .description = " + lit(set.description) +
         ", .permissions = " + textVector(set.permissions) + "}";
}

std::string manifestFunction(const SourceManifest& m) {
  std::string out = "acl::PermissionManifest manifest_" + identifierOf(m.key) + "() {\n";
  out += "  acl::PermissionManifest m;\n";
  out += m.defaultSet ? "  m.defaultSet = " + setExpr(*m.defaultSet) + ";\n" : "  m.defaultSet = std::nullopt;\n";
  for (const auto& [id, p] : m.permissions) {
    out += "  m.permissions.emplace(" + lit(id) + ", acl::Permission{.identifier = " + lit(p.identifier) +
           ", .version = std::nullopt, .description = std::nullopt, .commands = {.allow = " +
           textVector(p.allowCommands) + ", .deny = " + textVector(p.denyCommands) + "}, .scope = {.allow = " +
           optJsonVector(p.scopeAllow) + ", .deny = " + optJsonVector(p.scopeDeny) + "}, .platforms = std::nullopt});\n";
  }
  for (const auto& [id, set] : m.permissionSets) {
    out += "  m.permissionSets.emplace(" + lit(id) + ", " + setExpr(set) + ");\n";
  }
  out += "  m.globalScopeSchema = std::nullopt;\n  return m;\n}\n\n";
  return out;
}

std::string grantsExpr(const std::vector<Grant>& grants) {
  std::string out = "std::vector<acl::CommandGrant>{";
  for (std::size_t i = 0; i < grants.size(); ++i) {
    const Grant& g = grants[i];
    out += i ? ", " : "";
    out += "grant(" + (g.scopeId ? "std::optional<std::uint64_t>(" + std::to_string(*g.scopeId) + "u)" : "std::nullopt") +
           ", " + textVector(g.windows) + ", " + textVector(g.webviews) + ")";
  }
  return out + "}";
}

std::string scopeExpr(const Scope& scope) {
  return "acl::CommandScope{.allow = std::vector<Json>" + jsonVector(scope.allow) +
         ", .deny = std::vector<Json>" + jsonVector(scope.deny) + "}";
}

std::expected<std::string, std::string> policyText(const Json& directives) {
  if (!directives.is_array()) return std::unexpected(std::string("contentSecurityPolicy is not a list"));
  std::string out;
  for (const Json& d : directives) {
    if (!d.is_array() || d.empty()) return std::unexpected(std::string("a policy directive is not a list"));
    std::string directive;
    for (const Json& word : d) {
      if (!word.is_string()) return std::unexpected("a policy source is not a text: " + word.dump());
      directive += (directive.empty() ? "" : " ") + word.get<std::string>();
    }
    out += (out.empty() ? "" : "; ") + directive;
  }
  return out;
}

const Json& member(const Json& object, const char* key) {
  static const Json null;
  const auto found = object.find(key);
  return found == object.end() ? null : *found;
}

}  // namespace

std::expected<ContextSources, std::string> contextSources(const Json& app, const SourceManifests& manifests,
                                                          const Resolved& resolved, const RgbaImage& icon) {
  const auto need = [&](const Json& object, const char* key) -> std::expected<const Json*, std::string> {
    if (!object.is_object() || !object.contains(key)) return std::unexpected(std::string("configuration lacks ") + key);
    return &object[key];
  };
  const Json& appPart = member(app, "app");
  const Json& security = member(appPart, "security");
  const Json& build = member(app, "build");
  const Json& bundle = member(app, "bundle");
  const Json& plugins = member(app, "plugins");
  const Json& package = member(app, "package");
  for (const char* key : {"productName", "binaryName", "version", "identifier", "app", "build", "bundle", "plugins", "package"}) {
    if (auto r = need(app, key); !r) return std::unexpected(r.error());
  }
  for (const char* key : {"windows", "security", "trayIcon", "macOSPrivateApi", "withGlobalApi"}) {
    if (auto r = need(appPart, key); !r) return std::unexpected(r.error());
  }
  for (const char* key : {"contentSecurityPolicy", "devContentSecurityPolicy", "freezePrototype", "modifyServedPolicy",
                          "assetProtocol", "ipcPattern", "headers", "capabilities"}) {
    if (auto r = need(security, key); !r) return std::unexpected(r.error());
  }
  if (!appPart["trayIcon"].is_null()) return std::unexpected(std::string("a tray icon is not supported"));
  if (!security["headers"].is_null()) return std::unexpected(std::string("extra response headers are not supported"));
  if (!security["devContentSecurityPolicy"].is_null()) {
    return std::unexpected(std::string("a separate development policy is not supported"));
  }

  auto policy = policyText(security["contentSecurityPolicy"]);
  if (!policy) return std::unexpected(policy.error());

  std::ostringstream out;
  out << "// Generated by zuvo-context-gen from config/. Do not edit.\n"
      << "#include <array>\n#include <cstdint>\n#include <memory>\n#include <optional>\n#include <string>\n"
      << "#include <string_view>\n#include <vector>\n\n"
      << "#include \"context_support.hpp\"\n#include \"zuvo/context/context.hpp\"\n\n"
      << "namespace zuvo::context {\nnamespace {\n\nusing detail::grant;\nusing detail::json;\n\n"
      << "// Referenced, not copied: these stay in read-only data.\n"
      << "constexpr std::string_view kAuthors = " << lit(member(package, "authors").get<std::string>()) << ";\n"
      << "constexpr std::string_view kDescription = " << lit(member(package, "description").get<std::string>()) << ";\n"
      << "constexpr std::string_view kPackageName = " << lit(member(package, "packageName").get<std::string>())
      << ";\n\n";
  for (const auto& [key, m] : manifests) out << manifestFunction(m);
  out << "}  // namespace\n\n"
      << "ApplicationContext buildApplicationContext(assets::EmbeddedAssetTable table) {\n";

  // The configuration: windows, security, build, bundle and plugin settings.
  out << "  ApplicationConfig config{\n"
      << "      .productName = " << lit(app["productName"].get<std::string>()) << ",\n"
      << "      .binaryName = " << lit(app["binaryName"].get<std::string>()) << ",\n"
      << "      .version = " << lit(app["version"].get<std::string>()) << ",\n"
      << "      .identifier = " << lit(app["identifier"].get<std::string>()) << ",\n"
      << "      .app = AppSettings{\n          .windows = {\n";
  for (const Json& window : appPart["windows"]) {
    auto w = windowSettings(window);
    if (!w) return std::unexpected(w.error());
    out << "      " << *w << ",\n";
  }
  const Json& assetProtocol = security["assetProtocol"];
  std::vector<std::string> assetScope = member(assetProtocol, "scope").get<std::vector<std::string>>();
  const std::string ipc = security["ipcPattern"].get<std::string>();
  if (ipc != "direct" && ipc != "isolation") return std::unexpected("unknown ipcPattern " + ipc);
  out << "          },\n          .security = SecuritySettings{\n"
      << "              .contentSecurityPolicy = " << lit(*policy) << ",\n"
      << "              .devContentSecurityPolicy = std::nullopt,\n"
      << "              .freezePrototype = " << (security["freezePrototype"].get<bool>() ? "true" : "false") << ",\n"
      << "              .modifyServedPolicy = " << (security["modifyServedPolicy"].get<bool>() ? "true" : "false") << ",\n"
      << "              .assetProtocol = AssetProtocolSettings{.enable = "
      << (member(assetProtocol, "enable").get<bool>() ? "true" : "false") << ", .scope = " << textVector(assetScope)
      << "},\n"
      << "              .ipcPattern = IpcPattern::" << ipc << ",\n"
      << "              .headers = std::nullopt,\n"
      << "              .capabilities = std::vector<Json>" << jsonVector(security["capabilities"].get<std::vector<Json>>())
      << ",\n          },\n"
      << "          .trayIcon = std::nullopt,\n"
      << "          .macOSPrivateApi = " << (appPart["macOSPrivateApi"].get<bool>() ? "true" : "false") << ",\n"
      << "          .withGlobalApi = " << (appPart["withGlobalApi"].get<bool>() ? "true" : "false") << ",\n"
      << "      },\n"
      << "      .build = BuildSettings{.devServerUrl = detail::url(" << lit(member(build, "devServerUrl").get<std::string>())
      << "), .frontendDirectory = " << lit(member(build, "frontendDirectory").get<std::string>()) << "},\n"
      << "      .bundle = BundleSettings{.icon = " << textVector(member(bundle, "icon").get<std::vector<std::string>>())
      << ", .webviewFixedRuntimePath = "
      << (member(bundle, "webviewFixedRuntimePath").is_null()
              ? std::string("std::nullopt")
              : "std::string(" + lit(member(bundle, "webviewFixedRuntimePath").get<std::string>()) + ")")
      << "},\n      .plugins = PluginSettings{\n";
  for (const auto& [name, value] : plugins.items()) out << "          {" << lit(name) << ", " << jsonExpr(value) << "},\n";
  out << "      },\n  };\n\n";

  // The embedded assets the page is served from.
  out << "  auto assets = std::make_unique<assets::EmbeddedAssetProvider>(table);\n\n";

  // Package information.
  out << "  PackageInfo packageInfo{.name = " << lit(member(package, "name").get<std::string>())
      << ", .version = detail::semver(" << lit(app["version"].get<std::string>())
      << "), .authors = kAuthors, .description = kDescription, .packageName = kPackageName};\n\n";

  // The permission manifests, in key order.
  out << "  acl::ManifestMap manifests;\n";
  for (const auto& [key, m] : manifests) {
    out << "  manifests.emplace(" << lit(key) << ", manifest_" << identifierOf(key) << "());\n";
  }

  // The granted keys, command scopes, global scopes; nothing denied unless the capability says so.
  out << "\n  acl::ResolvedPermissions resolved;\n";
  for (const auto& [key, grants] : resolved.allowed) {
    out << "  resolved.allowed.emplace(" << lit(key) << ", " << grantsExpr(grants) << ");\n";
  }
  for (const auto& [key, grants] : resolved.denied) {
    out << "  resolved.denied.emplace(" << lit(key) << ", " << grantsExpr(grants) << ");\n";
  }
  for (const auto& [id, scope] : resolved.commandScopes) {
    out << "  resolved.commandScopes.emplace(" << id << "u, " << scopeExpr(scope) << ");\n";
  }
  for (const auto& [plugin, scope] : resolved.globalScopes) {
    out << "  resolved.globalScopes.emplace(" << lit(plugin) << ", " << scopeExpr(scope) << ");\n";
  }

  // The permission authority over manifests and grants, and the context that holds it all.
  out << "\n  acl::PermissionAuthority authority =\n"
      << "      acl::createPermissionAuthority(std::move(manifests), std::move(resolved));\n\n"
      << "  return ApplicationContext{\n"
      << "      .config = std::move(config),\n"
      << "      .packageInfo = std::move(packageInfo),\n"
      << "      .appIcon = std::nullopt,\n"
      << "      .defaultWindowIcon = defaultWindowIcon(),\n"
      << "      .authority = std::move(authority),\n"
      << "      .assets = std::move(assets),\n"
      << "      .pluginGlobalScripts = std::nullopt,\n"
      << "  };\n}\n\n}  // namespace zuvo::context\n";

  std::ostringstream iconOut;
  iconOut << "// Generated by zuvo-context-gen from the program's icon. Do not edit.\n"
          << "#include <cstdint>\n#include <span>\n\n#include \"zuvo/context/context.hpp\"\n\n"
          << "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
          << "namespace zuvo::context {\nnamespace {\n\n"
          << "constexpr unsigned char kRgba[" << icon.rgba.size() + 1 << "] =\n    "
          << cppStringLiteral(std::string_view(reinterpret_cast<const char*>(icon.rgba.data()), icon.rgba.size()))
          << ";\n\n}  // namespace\n\n"
          << "WindowIcon defaultWindowIcon() noexcept {\n"
          << "  return WindowIcon{.rgba = std::span<const std::uint8_t>(kRgba, " << icon.rgba.size() << "), .width = "
          << icon.width << ", .height = " << icon.height << "};\n}\n\n}  // namespace zuvo::context\n";
  return ContextSources{out.str(), iconOut.str()};
}

}  // namespace zuvo::tools
