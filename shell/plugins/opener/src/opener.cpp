/*
 * Two page commands end in GIO or in the file manager's D-Bus service once their checks have
 * passed. A URL is first matched against the scopes of the invocation and then given to the
 * launcher; a path is made canonical and must lie in one of three folders, worked out from the
 * environment on each call, before the revealer sees it. Launcher and revealer are plain functions
 * held by the plugin, so the checks stay the same whichever pair the factory is given. Clicks
 * caught by the page script come back as the same URL command and meet the same scope check.
 */
#include "zuvo/plugins/opener.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "zuvo/acl/scopes.hpp"
#include "zuvo/bridge/args.hpp"
#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"

namespace zuvo::plugins::opener {
namespace {

using bridge::CommandResult;
using bridge::fail;
using bridge::Invocation;
using enum bridge::ErrorCategory;
using bridge::Json;

app::Status launchDefault(const std::string& uri) {
  glib::ErrorSlot error;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out()))
    return std::unexpected(error.text("Failed to open " + uri, "no handler"));
  return {};
}

// Tries the file manager's bus service first, which can select the item. The fallback launches the
// parent folder only, so the item itself is not passed on.
app::Status revealInFileManager(const std::string& path) {
  // g_filename_to_uri gives null for a relative path; reveal() hands over a canonical one.
  glib::GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return std::unexpected("invalid path " + path);
  glib::ErrorSlot error;  // either way the folder is opened instead
  // Only a session bus that exists: asking GIO without one would start a bus of its own.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  glib::GObjectPtr<GDBusConnection> bus(address && *address ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out())
                                                             : nullptr);
  if (bus) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri.get());
    // g_variant_new consumes the builder and the call takes the floating tuple, so neither is
    // freed here. A service that does not answer within 5000 ms counts as a failure, and the
    // folder is opened.
    glib::GVariantPtr reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, error.out()));
    if (reply) return {};
  }
  // No file manager service: open the folder that holds it.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  glib::GCharPtr folderUri(g_filename_to_uri(folder.c_str(), nullptr, nullptr));
  if (!folderUri) return std::unexpected("invalid path " + path);
  return launchDefault(folderUri.get());
}

// An unset, empty or relative HOME counts as missing, so the result is absolute in either case.
std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? home : "/";
}

// GLib returns null when no such folder is configured; the fallback name then goes below the home
// folder, as in /home/u/Downloads. GLib owns the string, so it is copied and not freed.
std::filesystem::path userFolder(GUserDirectory which, const char* fallback) {
  const char* folder = g_get_user_special_dir(which);
  return folder && *folder == '/' ? std::filesystem::path(folder) : homeFolder() / fallback;
}

// The folders whose items the page may show: the program's own data, downloads and documents.
std::vector<std::filesystem::path> revealRoots(const std::string& identifier) {
  const char* data = std::getenv("XDG_DATA_HOME");
  // With HOME=/home/u and XDG_DATA_HOME unset or relative, the data folder is
  // /home/u/.local/share.
  const std::filesystem::path dataHome = data && *data == '/' ? std::filesystem::path(data) : homeFolder() / ".local/share";
  return {dataHome / identifier, userFolder(G_USER_DIRECTORY_DOWNLOAD, "Downloads"),
          userFolder(G_USER_DIRECTORY_DOCUMENTS, "Documents")};
}

// Inside `root` once links are resolved on both sides, so a link out of a root does not count.
bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  std::error_code ec;
  // canonical fails for a root that does not exist, so an absent folder admits nothing.
  const auto base = std::filesystem::canonical(root, ec);
  if (ec) return false;
  // Compares whole path components, not text: for the base /home/u/Documents, the path
  // /home/u/Documents2/a differs at the last name of the base and is refused. The caller must pass
  // a canonical `path`, since a ".." in it would be compared like a name. The root itself counts
  // as inside.
  const auto [end, rest] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
  return end == base.end();
}

class OpenerPlugin final : public app::Plugin {
 public:
  OpenerPlugin(std::string identifier, bool intercept, UriLauncher launch, ItemRevealer reveal)
      : identifier_(std::move(identifier)), intercept_(intercept), launch_(std::move(launch)), reveal_(std::move(reveal)) {}
  std::string_view name() const override { return "opener"; }
  std::string pageScript() const override { return intercept_ ? linkInterceptionScript() : std::string(); }

  // The handlers capture `this`, so the plugin has to outlive the commands it gives out.
  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    // Launching may wait on the desktop session: off the main thread.
    out.push_back({"open_url", bridge::Execution::taskPool, [this](Invocation& inv) { return openUrl(inv); }, {}});
    out.push_back({"reveal_item_in_dir", bridge::Execution::taskPool, [this](Invocation& inv) { return reveal(inv); }, {}});
    return out;
  }

 private:
  CommandResult openUrl(Invocation& inv) {
    auto url = bridge::stringArg(inv.args, "url");
    if (!url) return std::unexpected(url.error());
    std::optional<std::string> with;
    // A missing `with` and a null one both mean the default handler.
    if (auto w = inv.args.find("with"); w != inv.args.end() && !w->is_null()) {
      if (!w->is_string()) return fail(invalidInput, "invalid args `with`: expected a string");
      with = w->get<std::string>();
    }
    auto scope = acl::OpenerScope::compile(inv.scopes);
    // The page's arguments are not the cause of a scope that does not compile, hence internal and
    // not denied.
    if (!scope) return fail(internal, scope.error());
    // The program name takes part in the check, so a URL that is allowed alone can be denied when
    // `with` is given.
    if (auto allowed = scope->check(*url, with); !allowed) return fail(denied, allowed.error());
    // Only the default handler is offered; a scope that admits a named program still opens nothing else.
    if (with) return fail(invalidInput, "opening with `" + *with + "` is not supported");
    if (auto opened = launch_(*url); !opened) return fail(unavailable, opened.error());
    return Json(nullptr);
  }

  CommandResult reveal(Invocation& inv) {
    auto path = bridge::stringArg(inv.args, "path");
    if (!path) return std::unexpected(path.error());
    std::error_code ec;
    // exists follows links, so a dangling link is answered as absent, and so is a relative path.
    if (!std::filesystem::path(*path).is_absolute() || !std::filesystem::exists(*path, ec))
      return fail(notFound, "path does not exist: " + *path);
    // Resolves links and ".." before the roots are tested. If the item vanishes after the test
    // above, `ec` is set and the answer is a denial.
    const auto real = std::filesystem::canonical(*path, ec);
    const auto roots = revealRoots(identifier_);
    if (ec || std::none_of(roots.begin(), roots.end(), [&](const auto& root) { return inside(real, root); }))
      return fail(denied, acl::openerPathRefusalText(*path));
    // The revealer gets the resolved path that was tested, not the page's own text.
    if (auto shown = reveal_(real.string()); !shown) return fail(unavailable, shown.error());
    return Json(nullptr);
  }

  std::string identifier_;
  bool intercept_;
  UriLauncher launch_;
  ItemRevealer reveal_;
};

}  // namespace

// composedPath finds a link inside an open shadow tree, where event.target would name only the
// host element. A plain click on a link without target "_blank" keeps its normal effect, as do
// schemes outside the four listed. The default is cancelled before the command is sent, so a URL
// the scope refuses opens nowhere, and the rejection is dropped silently.
std::string linkInterceptionScript() {
  return R"JS((() => {
  const internals = window.__ZUVO_INTERNALS__;
  if (!internals) return;
  const schemes = new Set(["http:", "https:", "mailto:", "tel:"]);
  // On the window, bubbling: the page's own handlers ran first and may have cancelled the click.
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const path = typeof event.composedPath === "function" ? event.composedPath() : [event.target];
    const anchor = path.find((node) => node instanceof HTMLAnchorElement && node.hasAttribute("href"));
    if (!anchor) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href, window.location.href);
    } catch {
      return;
    }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    internals.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();)JS";
}

std::unique_ptr<app::Plugin> createOpenerPlugin(const context::ApplicationConfig& config, bool interceptLinkClicks) {
  return createOpenerPlugin(config, interceptLinkClicks, launchDefault, revealInFileManager);
}

std::unique_ptr<app::Plugin> createOpenerPlugin(const context::ApplicationConfig& config, bool interceptLinkClicks,
                                                UriLauncher launch, ItemRevealer reveal) {
  // The identifier is copied, so `config` need not outlive the plugin.
  return std::make_unique<OpenerPlugin>(config.identifier, interceptLinkClicks, std::move(launch), std::move(reveal));
}

}  // namespace zuvo::plugins::opener
