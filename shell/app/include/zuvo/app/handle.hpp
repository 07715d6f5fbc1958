#pragma once
// What plugins and commands hold: the application handle, windows by label, menus, events to the
// page, resources. No windowing type appears here; the back end sits behind `Runtime`.

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "zuvo/app/runtime.hpp"
#include "zuvo/bridge/command.hpp"
#include "zuvo/bridge/task_pool.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

using bridge::Command;
using bridge::TaskPool;

inline constexpr std::string_view kScheme = "zuvo";
inline constexpr std::string_view kAppOrigin = "zuvo://localhost";
// The framework's own name and version, as the page may ask for them.
inline constexpr std::string_view kFrameworkName = "zuvo-shell";
inline constexpr std::string_view kFrameworkVersion = "1.0.0";

class AppHandle;

class Plugin {
 public:
  virtual ~Plugin() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  // Called once, in registration order, before any window exists. `settings` is the plugin's
  // entry of the configuration, or null.
  virtual Status initialize(AppHandle& app, const Json& settings) {
    (void)app;
    (void)settings;
    return {};
  }
  [[nodiscard]] virtual std::vector<Command> commands() { return {}; }
  // A script added to every window's page at document start (main frame), after the internals.
  [[nodiscard]] virtual std::string pageScript() const { return {}; }
  // Application exit, in registration order.
  virtual void onExit(AppHandle& app) { (void)app; }
};

// The framework's menus carry no items; the application-wide menu is one of these.
struct Menu {
  std::uint64_t id = 0;
};

// A window with its web view, reached by label. Operations run on the main thread: at once when
// called there, otherwise posted, and the caller waits for their outcome.
class WindowHandle {
 public:
  WindowHandle(std::weak_ptr<AppHandle> app, std::string label) : app_(std::move(app)), label_(std::move(label)) {}
  [[nodiscard]] const std::string& label() const { return label_; }
  Status sendWindowMessage(std::function<Status(RuntimeWindow&)> operation) const;
  Status unminimize() const;
  Status show() const;
  Status setFocus() const;

 private:
  std::weak_ptr<AppHandle> app_;
  std::string label_;
};

// What plugins and commands hold. Shared; lives as long as the application.
class AppHandle : public std::enable_shared_from_this<AppHandle> {
 public:
  AppHandle(context::ApplicationContext context, std::unique_ptr<Runtime> runtime, std::size_t poolWorkers);
  ~AppHandle();

  [[nodiscard]] const context::ApplicationContext& context() const { return context_; }
  [[nodiscard]] const context::ApplicationConfig& config() const { return context_.config; }
  [[nodiscard]] Runtime& runtime() { return *runtime_; }
  [[nodiscard]] TaskPool& pool() { return pool_; }

  // Thread-safe: runs `task` on the main thread (directly when called there).
  void runOnMain(std::function<void()> task);

  // The window with that label that holds a web view of the same label, or nothing.
  [[nodiscard]] std::optional<WindowHandle> getWebviewWindow(std::string_view label);
  // Main thread only.
  [[nodiscard]] RuntimeWindow* runtimeWindow(std::string_view label);
  [[nodiscard]] std::vector<std::string> windowLabels() const;

  // Menus.
  std::expected<Menu, std::string> createMenu();
  std::expected<std::optional<Menu>, std::string> setAppMenu(Menu menu);
  [[nodiscard]] std::optional<Menu> appMenu() const;

  // Events to the page. `target` is the page's target object ({kind, label}).
  std::uint64_t listen(std::string event, Json target, std::string webviewLabel, std::uint64_t handler);
  void unlisten(std::string_view event, std::uint64_t eventId);
  // Delivers to every listener whose target matches (main thread).
  void emit(std::string_view event, const Json& payload, const std::optional<Json>& target = std::nullopt);

  // Resources the page refers to by id (closed with "plugin:resources|close").
  template <typename T>
  std::uint64_t addResource(std::shared_ptr<T> resource) {
    return addResourceErased(std::move(resource), typeid(T));
  }
  // Nothing when the id is unknown or names a resource of another type.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> resource(std::uint64_t rid) const {
    return std::static_pointer_cast<T>(resourceErased(rid, typeid(T)));
  }
  Status closeResource(std::uint64_t rid);

  // Ends the process after the plugins' exit handlers ran (main thread).
  [[noreturn]] void exit(int code);
  // Runs the exit handlers, then replaces the process with a new copy of itself.
  Status restart();
  // The exit handlers alone (the second copy's clean-up before it ends).
  void cleanupBeforeExit();

  // Framework internals used by App.
  void setPlugins(std::vector<std::unique_ptr<Plugin>>* plugins) { plugins_ = plugins; }
  void addWindow(std::unique_ptr<RuntimeWindow> window, bool usesAppMenu);
  void removeWindow(std::string_view label);
  void setArguments(std::vector<std::string> argv) { argv_ = std::move(argv); }
  [[nodiscard]] const std::vector<std::string>& arguments() const { return argv_; }

 private:
  struct Listener {
    std::uint64_t id;
    std::string event;
    Json target;
    std::string webviewLabel;
    std::uint64_t handler;
  };
  struct WindowEntry {
    std::unique_ptr<RuntimeWindow> window;
    bool usesAppMenu;
  };

  context::ApplicationContext context_;
  std::unique_ptr<Runtime> runtime_;
  TaskPool pool_;
  std::vector<std::unique_ptr<Plugin>>* plugins_ = nullptr;
  std::map<std::string, WindowEntry, std::less<>> windows_;
  mutable std::mutex menuMutex_;
  std::optional<Menu> appMenu_;
  std::atomic<std::uint64_t> nextMenuId_{1};
  std::vector<Listener> listeners_;
  std::uint64_t nextListenerId_ = 1;
  mutable std::mutex resourceMutex_;
  struct ResourceEntry {
    std::shared_ptr<void> object;
    std::type_index type;
  };
  std::uint64_t addResourceErased(std::shared_ptr<void> resource, std::type_index type);
  [[nodiscard]] std::shared_ptr<void> resourceErased(std::uint64_t rid, std::type_index type) const;
  std::map<std::uint64_t, ResourceEntry> resources_;
  std::uint64_t nextResourceId_ = 1;
  std::vector<std::string> argv_;
  bool exiting_ = false;
};

}  // namespace zuvo::app
