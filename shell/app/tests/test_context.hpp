/*
 * Supplies the fixed inputs from which the tests build an App. testContext() puts the window
 * settings, the permissions and the assets together into one context, which then owns them. Many
 * expected values in the tests, such as the title, the 1440 by 900 size and the version, come from
 * here and have to change together with it.
 */
#pragma once
// A small application context: the window "main" as configured, a two-file asset table in
// memory and a permission set with a handful of keys.

#include <map>
#include <string>

#include "zuvo/context/context.hpp"

namespace zuvo::app::testing {

class MemoryAssets final : public assets::AssetProvider {
 public:
  // The transparent comparator lets find() take a string_view without building a string. The nonce
  // placeholder in the page is there for the scheme handler to replace.
  std::map<std::string, std::string, std::less<>> files{
      {"/index.html", "<!doctype html><title>t</title><script nonce=\"__ZUVO_SCRIPT_NONCE__\">1</script>"},
      {"/assets/app.js", "console.log(1)"}};
  // Lets a test check how often the assets were prepared.
  int setups = 0;
  void setup() override { ++setups; }
  // Returns a copy of the bytes. A path that is not in the map gives notFound, as "/portfolio"
  // does.
  std::expected<std::vector<std::uint8_t>, assets::AssetError> get(std::string_view path) const override {
    const auto it = files.find(path);
    if (it == files.end()) return std::unexpected(assets::AssetError::notFound);
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  }
  void iterate(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const override {
    // Visits in path order; the spans point into the stored text and own nothing.
    for (const auto& [path, text] : files)
      visit(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  std::vector<assets::CspHash> scriptHashes(std::string_view) const override { return {}; }
};

inline context::WindowSettings mainWindowSettings() {
  context::WindowSettings w{};
  w.label = "main";
  w.create = true;
  w.url = {context::WindowUrl::Kind::app, "index.html"};
  w.width = 1440;
  w.height = 900;
  w.minWidth = 1024;
  w.minHeight = 600;
  w.resizable = w.maximizable = w.minimizable = w.closable = true;
  w.title = "Zuvo Terminal";
  w.focus = w.focusable = w.visible = w.decorations = true;
  w.shadow = true;
  w.allowLinkPreview = true;
  return w;
}

// Grants each listed command to the window "main" alone. Tests rely on the gaps as well:
// plugin:process|ping and plugin:process|exit are left out so that they are denied, while
// plugin:store|load is listed although no test registers a plugin that provides it.
inline acl::PermissionAuthority testAuthority() {
  acl::ResolvedPermissions resolved;
  for (const char* key : {"plugin:app|version", "plugin:app|name", "plugin:app|identifier", "plugin:event|listen",
                          "plugin:event|unlisten", "plugin:event|emit", "plugin:event|emit_to", "plugin:window|title",
                          "plugin:window|inner_size", "plugin:window|maximize", "plugin:window|unmaximize",
                          "plugin:window|is_maximized", "plugin:window|internal_toggle_maximize",
                          "plugin:window|set_focus", "plugin:resources|close", "plugin:process|restart",
                          "plugin:path|join", "plugin:path|basename", "plugin:path|resolve_directory",
                          "plugin:store|load", "plugin:menu|new", "plugin:menu|set_as_app_menu"}) {
    acl::CommandGrant grant;
    // The pattern is a plain literal, so the compile result is dereferenced without a check.
    grant.windows.push_back(*acl::GlobPattern::compile("main"));
    resolved.allowed[key].push_back(std::move(grant));
  }
  return acl::createPermissionAuthority({}, std::move(resolved));
}

inline context::ApplicationContext testContext(MemoryAssets** assetsOut = nullptr) {
  context::ApplicationConfig config{};
  config.productName = "Zuvo Terminal";
  config.binaryName = "zuvo-terminal";
  config.version = "1.1.23";
  config.identifier = "com.zuvo.terminal";
  config.app.windows.push_back(mainWindowSettings());
  config.app.security.contentSecurityPolicy = "default-src 'self'; script-src 'self'";
  config.app.security.modifyServedPolicy = true;
  // The only plugin with settings; every other plugin is initialised with null.
  config.plugins["updater"] = {{"endpoints", {"https://localhost/updater/latest"}}};
  auto assets = std::make_unique<MemoryAssets>();
  // The pointer is taken before the assets move into the context. Moving a unique_ptr leaves the
  // object where it is, so the pointer stays valid for as long as the context's assets exist.
  if (assetsOut) *assetsOut = assets.get();
  context::PackageInfo package{"Zuvo Terminal", *context::SemVer::parse("1.1.23"), "MOLTRIX LLC", "d", "zuvo-terminal"};
  return context::ApplicationContext{std::move(config), std::move(package), std::nullopt, std::nullopt,
                                     testAuthority(), std::move(assets), std::nullopt};
}

}  // namespace zuvo::app::testing
