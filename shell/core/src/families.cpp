/*
 * Builds the command families that let the page drive the application. A family is a name with a
 * list of commands, and each command is a closure over the service it works on, run on the main
 * thread with the arguments and labels of one call. The closures read and check arguments first,
 * then call the service, and turn its result into JSON or a categorized error. They hold
 * references, so the services must outlive the families.
 */
#include <filesystem>

#include "zuvo/app/origin.hpp"
#include "zuvo/bridge/args.hpp"
#include "zuvo/core/core.hpp"

namespace zuvo::core {
namespace {

using bridge::Command;
using bridge::CommandError;
using bridge::CommandResult;
using bridge::fail;
using enum bridge::ErrorCategory;
using bridge::Execution;
using bridge::Invocation;
using bridge::Json;

// Every command in these families is made here, so all of them run on the main thread; a callback
// that blocks holds up that thread.
Command sync(std::string name, std::function<CommandResult(Invocation&)> run) {
  return Command{.name = std::move(name), .execution = Execution::mainThread, .run = std::move(run)};
}

// Gives a callback without a declared return type the type CommandResult, and answers null when
// there is nothing to report.
CommandResult ok(Json value = nullptr) { return value; }

// Keeps only success or failure: a value inside the status is dropped and the page gets null. The
// error text passes through unchanged under the category the caller picks.
template <typename T>
CommandResult fromStatus(const std::expected<T, std::string>& status, bridge::ErrorCategory category) {
  if (!status) return fail(category, status.error());
  return ok();
}

Json sizeJson(const app::PhysicalSize& s) { return Json{{"width", s.width}, {"height", s.height}}; }
Json positionJson(const app::PhysicalPosition& p) { return Json{{"x", p.x}, {"y", p.y}}; }
Json monitorJson(const std::optional<app::Monitor>& m) {
  // No monitor becomes null instead of an object with empty fields. A monitor without a name is
  // still reported, with a null name.
  if (!m) return nullptr;
  return Json{{"name", m->name ? Json(*m->name) : Json(nullptr)},
              {"size", sizeJson(m->size)},
              {"position", positionJson(m->position)},
              {"scaleFactor", m->scaleFactor},
              {"workArea", {{"position", positionJson(m->workAreaPosition)}, {"size", sizeJson(m->workAreaSize)}}}};
}

// The window a window command acts on: the one named by `label`, else the caller's.
std::expected<app::RuntimeWindow*, CommandError> targetWindow(app::WindowRegistry& windows, Invocation& inv) {
  // A missing label, or one that is not a string, falls back to the calling window. A string that
  // names no window is an error and does not fall back, so a mistyped label never acts on the
  // caller. On success the pointer is not null.
  std::string label = inv.windowLabel;
  if (const auto it = inv.args.find("label"); it != inv.args.end() && it->is_string()) label = it->get<std::string>();
  app::RuntimeWindow* window = windows.window(label);
  if (!window) return fail(notFound, "window not found: " + label);
  return window;
}

// For reads that cannot fail: the callback returns plain JSON and has no way to report an error.
// The window is looked up on each call, not when the command is made, so the family can be built
// before any window exists.
Command windowQuery(app::WindowRegistry& windows, std::string name, std::function<Json(app::RuntimeWindow&)> query) {
  return sync(std::move(name), [&windows, query = std::move(query)](Invocation& inv) -> CommandResult {
    auto window = targetWindow(windows, inv);
    if (!window) return std::unexpected(window.error());
    // The first star unwraps the expected value, the second follows the window pointer.
    return query(**window);
  });
}

// The counterpart for calls that change a window. The page gets null on success; a failed action
// is reported as unavailable, which keeps it apart from the notFound of a missing window.
Command windowAction(app::WindowRegistry& windows, std::string name,
                     std::function<app::Status(app::RuntimeWindow&)> action) {
  return sync(std::move(name), [&windows, action = std::move(action)](Invocation& inv) -> CommandResult {
    auto window = targetWindow(windows, inv);
    if (!window) return std::unexpected(window.error());
    return fromStatus(action(**window), unavailable);
  });
}

}  // namespace

// Registration follows the order of this vector, so moving a line changes it. The menu family also
// takes the resource table, because its menus are handed to the page as resource ids.
std::vector<Family> coreFamilies(app::Services& services) {
  std::vector<Family> families;
  // In the framework's registration order; the webview and image families will be added here
  // with the commands that need them.
  families.push_back(pathFamily(services.context().config));
  families.push_back(eventFamily(services.events()));
  families.push_back(windowFamily(services.windows()));
  families.push_back(appFamily(services.context()));
  families.push_back(resourcesFamily(services.resources()));
  families.push_back(menuFamily(services.menus(), services.resources()));
  return families;
}

// The callbacks read the context on each call through a reference, so it must live as long as the
// commands. The version text is written from the parsed version, not copied from the
// configuration.
Family appFamily(const context::ApplicationContext& context) {
  Family f{"app", {}};
  f.commands.push_back(sync("version", [&context](Invocation&) { return ok(context.packageInfo.version.toString()); }));
  f.commands.push_back(sync("name", [&context](Invocation&) { return ok(context.packageInfo.name); }));
  f.commands.push_back(sync("identifier", [&context](Invocation&) { return ok(context.config.identifier); }));
  f.commands.push_back(sync("framework_version", [](Invocation&) { return ok(std::string(app::kFrameworkVersion)); }));
  // This build is not installed from a bundle format the page distinguishes.
  f.commands.push_back(sync("bundle_type", [](Invocation&) { return ok(nullptr); }));
  return f;
}

// Arguments are checked before the hub is called, so a refused call changes no listeners and sends
// nothing. If several are wrong, the error for the event name is the one returned.
Family eventFamily(app::EventHub& events) {
  Family f{"event", {}};
  f.commands.push_back(sync("listen", [&events](Invocation& inv) -> CommandResult {
    auto event = bridge::stringArg(inv.args, "event");
    auto handler = bridge::unsignedArg(inv.args, "handler");
    if (!event) return std::unexpected(event.error());
    if (!handler) return std::unexpected(handler.error());
    // The default applies only when the key is absent; a target that is present is passed on as it
    // is, without a check of its form.
    Json target = inv.args.value("target", Json{{"kind", "Any"}});
    // The listener is recorded with the label of the calling web view and the handler number that
    // the page sent.
    return ok(events.listen(*event, std::move(target), inv.webviewLabel, *handler));
  }));
  f.commands.push_back(sync("unlisten", [&events](Invocation& inv) -> CommandResult {
    auto event = bridge::stringArg(inv.args, "event");
    auto id = bridge::unsignedArg(inv.args, "eventId");
    if (!event) return std::unexpected(event.error());
    if (!id) return std::unexpected(id.error());
    // Nothing is read back from the hub, so once both arguments are valid the answer is null.
    events.unlisten(*event, *id);
    return ok();
  }));
  f.commands.push_back(sync("emit", [&events](Invocation& inv) -> CommandResult {
    auto event = bridge::stringArg(inv.args, "event");
    if (!event) return std::unexpected(event.error());
    // An event sent without a payload carries null.
    events.emit(*event, inv.args.value("payload", Json(nullptr)));
    return ok();
  }));
  f.commands.push_back(sync("emit_to", [&events](Invocation& inv) -> CommandResult {
    auto event = bridge::stringArg(inv.args, "event");
    if (!event) return std::unexpected(event.error());
    const auto target = inv.args.find("target");
    // Here the target is required and must be an object, unlike in "listen", where leaving it out
    // means any. Falling back would send an event meant for one receiver to others.
    if (target == inv.args.end() || !target->is_object()) return fail(invalidInput, "invalid args `target`");
    events.emit(*event, inv.args.value("payload", Json(nullptr)), *target);
    return ok();
  }));
  return f;
}

// Commands that need only the window go through the two local shorthands. Those that take further
// arguments or can fail while reading are written out with sync and find their window themselves.
Family windowFamily(app::WindowRegistry& windows) {
  using W = app::RuntimeWindow;
  Family f{"window", {}};
  auto& c = f.commands;
  const auto windowQuery = [&windows](std::string name, std::function<Json(W&)> query) {
    // The core:: prefix is needed because the local name hides the function. The finished command
    // refers to the registry and not to this lambda, so it stays valid after the function returns.
    return core::windowQuery(windows, std::move(name), std::move(query));
  };
  const auto windowAction = [&windows](std::string name, std::function<app::Status(W&)> action) {
    return core::windowAction(windows, std::move(name), std::move(action));
  };
  c.push_back(windowQuery("title", [](W& w) { return Json(w.title()); }));
  c.push_back(windowQuery("inner_size", [](W& w) { return sizeJson(w.innerSize()); }));
  c.push_back(windowQuery("outer_size", [](W& w) { return sizeJson(w.outerSize()); }));
  c.push_back(windowQuery("inner_position", [](W& w) { return positionJson(w.innerPosition()); }));
  c.push_back(windowQuery("outer_position", [](W& w) { return positionJson(w.outerPosition()); }));
  c.push_back(windowQuery("scale_factor", [](W& w) { return Json(w.scaleFactor()); }));
  c.push_back(windowQuery("is_maximized", [](W& w) { return Json(w.isMaximized()); }));
  c.push_back(windowQuery("is_minimized", [](W& w) { return Json(w.isMinimized()); }));
  c.push_back(windowQuery("is_fullscreen", [](W& w) { return Json(w.isFullscreen()); }));
  c.push_back(windowQuery("is_focused", [](W& w) { return Json(w.isFocused()); }));
  c.push_back(windowQuery("is_decorated", [](W& w) { return Json(w.isDecorated()); }));
  c.push_back(windowQuery("is_resizable", [](W& w) { return Json(w.isResizable()); }));
  c.push_back(windowQuery("is_maximizable", [](W& w) { return Json(w.isMaximizable()); }));
  c.push_back(windowQuery("is_minimizable", [](W& w) { return Json(w.isMinimizable()); }));
  c.push_back(windowQuery("is_closable", [](W& w) { return Json(w.isClosable()); }));
  c.push_back(windowQuery("is_visible", [](W& w) { return Json(w.isVisible()); }));
  c.push_back(windowQuery("is_enabled", [](W& w) { return Json(w.isEnabled()); }));
  c.push_back(windowQuery("is_always_on_top", [](W& w) { return Json(w.isAlwaysOnTop()); }));
  // Null means that the window reports no theme; the page has to handle it beside the named ones.
  c.push_back(windowQuery("theme", [](W& w) { return w.theme() ? Json(*w.theme()) : Json(nullptr); }));
  c.push_back(windowQuery("current_monitor", [](W& w) { return monitorJson(w.currentMonitor()); }));
  c.push_back(windowQuery("primary_monitor", [](W& w) { return monitorJson(w.primaryMonitor()); }));
  c.push_back(windowQuery("available_monitors", [](W& w) {
    // Starts as an array so that a system with no monitors gives [] and not null.
    Json list = Json::array();
    for (const auto& m : w.availableMonitors()) list.push_back(monitorJson(m));
    return list;
  }));
  // The lookup is a method of a window, so a valid window is needed even though the answer is
  // about a point.
  c.push_back(sync("monitor_from_point", [&windows](Invocation& inv) -> CommandResult {
    auto window = targetWindow(windows, inv);
    if (!window) return std::unexpected(window.error());
    const auto x = inv.args.find("x");
    const auto y = inv.args.find("y");
    // Both coordinates must be JSON numbers; text such as "10" is refused. Whole numbers are
    // accepted and read as doubles.
    if (x == inv.args.end() || y == inv.args.end() || !x->is_number() || !y->is_number())
      return fail(invalidInput, "invalid args `x`, `y`: expected numbers");
    return monitorJson((*window)->monitorFromPoint(x->get<double>(), y->get<double>()));
  }));
  c.push_back(sync("cursor_position", [&windows](Invocation& inv) -> CommandResult {
    auto window = targetWindow(windows, inv);
    if (!window) return std::unexpected(window.error());
    auto position = (*window)->cursorPosition();
    // Reading the position can fail, which windowQuery has no way to express, so the error is
    // passed on here.
    if (!position) return fail(unavailable, position.error());
    return positionJson(*position);
  }));
  // Answers for the whole registry, so no window is looked up and a `label` argument has no
  // effect.
  c.push_back(sync("get_all_windows", [&windows](Invocation&) { return ok(windows.labels()); }));
  c.push_back(windowAction("maximize", [](W& w) { return w.maximize(); }));
  c.push_back(windowAction("unmaximize", [](W& w) { return w.unmaximize(); }));
  c.push_back(windowAction("minimize", [](W& w) { return w.minimize(); }));
  c.push_back(windowAction("unminimize", [](W& w) { return w.unminimize(); }));
  c.push_back(windowAction("show", [](W& w) { return w.show(); }));
  c.push_back(windowAction("hide", [](W& w) { return w.hide(); }));
  c.push_back(windowAction("set_focus", [](W& w) { return w.setFocus(); }));
  c.push_back(windowAction("close", [](W& w) { return w.close(); }));
  c.push_back(windowAction("start_dragging", [](W& w) { return w.startDragging(); }));
  c.push_back(sync("start_resize_dragging", [&windows](Invocation& inv) -> CommandResult {
    // Built once and shared by all calls. The names are matched exactly: "NorthEast" is found,
    // while "northeast" runs through the table and ends in the invalidInput error.
    static const std::pair<const char*, app::ResizeDirection> directions[] = {
        {"East", app::ResizeDirection::east},           {"North", app::ResizeDirection::north},
        {"NorthEast", app::ResizeDirection::northEast}, {"NorthWest", app::ResizeDirection::northWest},
        {"South", app::ResizeDirection::south},         {"SouthEast", app::ResizeDirection::southEast},
        {"SouthWest", app::ResizeDirection::southWest}, {"West", app::ResizeDirection::west}};
    // The window is checked before the direction, so a call with both wrong reports the missing
    // window.
    auto window = targetWindow(windows, inv);
    if (!window) return std::unexpected(window.error());
    auto value = bridge::stringArg(inv.args, "value");
    if (!value) return std::unexpected(value.error());
    for (const auto& [name, direction] : directions)
      if (*value == name) return fromStatus((*window)->startResizeDragging(direction), unavailable);
    return fail(invalidInput, "invalid resize direction: " + *value);
  }));
  // The drag-region double click: maximise or restore, when the window may change size.
  c.push_back(windowAction("internal_toggle_maximize", [](W& w) -> app::Status {
    // An empty status is a success, so the page gets null and no error when it double-clicks in a
    // window of fixed size.
    if (!w.isResizable() || !w.isMaximizable()) return {};
    // The state is read at the time of the call, so the page need not track it and two calls in a
    // row undo each other once the window has followed the first.
    return w.isMaximized() ? w.unmaximize() : w.maximize();
  }));
  return f;
}

Family resourcesFamily(app::ResourceTable& resources) {
  Family f{"resources", {}};
  f.commands.push_back(sync("close", [&resources](Invocation& inv) -> CommandResult {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    // A failure to close is reported as notFound with the table's own text.
    return fromStatus(resources.close(*rid), notFound);
  }));
  return f;
}

// Menus live in the resource table and the page knows them by number: "new" stores one and returns
// its id, which "set_as_app_menu" takes as `rid`.
Family menuFamily(app::Menus& menus, app::ResourceTable& resources) {
  // Menus here carry no items; the family offers what such a menu supports.
  Family f{"menu", {}};
  f.commands.push_back(sync("new", [&menus, &resources](Invocation& inv) -> CommandResult {
    const auto options = inv.args.find("options");
    if (options != inv.args.end() && options->is_object()) {
      const auto items = options->find("items");
      // Only a non-empty item list is refused; missing options, missing items and an empty list
      // all pass. The check comes before create, so a refused call leaves no menu behind.
      if (items != options->end() && items->is_array() && !items->empty())
        return fail(invalidInput, "menu items are not supported");
    }
    auto menu = menus.create();
    if (!menu) return fail(unavailable, menu.error());
    // The table gets its own shared copy of the menu, which the page later refers to by this
    // number.
    const auto rid = resources.add(std::make_shared<app::Menu>(*menu));
    // The answer is a pair with the resource id as a number and the menu's own id as text, for
    // example [7, "3"]. Only the first is accepted as `rid`.
    return Json::array({rid, std::to_string(menu->id)});
  }));
  f.commands.push_back(sync("set_as_app_menu", [&menus, &resources](Invocation& inv) -> CommandResult {
    auto rid = bridge::unsignedArg(inv.args, "rid");
    if (!rid) return std::unexpected(rid.error());
    auto menu = resources.get<app::Menu>(*rid);
    // An id that yields no menu stops here, before the current application menu is touched.
    if (!menu) return std::unexpected(bridge::invalidResource(*rid));
    auto previous = menus.setAppMenu(*menu);
    // The result is tested only for failure; the menu that was replaced is not sent to the page.
    if (!previous) return fail(unavailable, previous.error());
    return ok();
  }));
  return f;
}

}  // namespace zuvo::core
