/*
 * Stands in for the platform's windows and event loop. Each window's state is held both by the
 * FakeWindow, which the application owns, and by Shared, which the test keeps, so a test can read
 * it or switch on failures at any time. No thread runs tasks by itself: they are executed by
 * run(), drain() or runPosted() on the thread that calls them. The mutex guards only the task
 * queue, so everything else must not be touched by two threads at once.
 */
#pragma once
// A back end without a display: windows record what was done to them, posted tasks wait in a
// queue until the test drains it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zuvo/app/runtime.hpp"

namespace zuvo::app::testing {

struct FakeWindowState {
  std::string label;
  WindowOptions options;
  // Names of the requested operations in call order, including one that went on to fail.
  std::vector<std::string> operations;
  std::vector<std::string> scripts;
  bool maximized = false;
  bool minimized = false;
  bool visible = true;
  // The two fail flags are switched on by a test to make the matching call report a failure.
  bool failUnminimize = false;
  bool failScripts = false;
};

// Answers queries from the window's settings and recorded state, or with fixed values. The
// settings are dereferenced without a check, so a window has to be created with them.
class FakeWindow final : public RuntimeWindow {
 public:
  explicit FakeWindow(std::shared_ptr<FakeWindowState> state) : state_(std::move(state)) {}
  const std::string& label() const override { return state_->label; }
  // The same as the window label, which WindowRegistry::getWebviewWindow requires before it
  // returns a handle.
  const std::string& webviewLabel() const override { return state_->label; }
  std::string title() const override { return state_->options.settings->title; }
  PhysicalSize innerSize() const override {
    // Always the configured size; maximizing changes the flag but not these numbers.
    return {static_cast<std::uint32_t>(state_->options.settings->width), static_cast<std::uint32_t>(state_->options.settings->height)};
  }
  PhysicalSize outerSize() const override { return innerSize(); }
  PhysicalPosition innerPosition() const override { return {}; }
  PhysicalPosition outerPosition() const override { return {}; }
  double scaleFactor() const override { return 1; }
  bool isMaximized() const override { return state_->maximized; }
  bool isMinimized() const override { return state_->minimized; }
  bool isFullscreen() const override { return false; }
  bool isFocused() const override { return true; }
  bool isDecorated() const override { return state_->options.settings->decorations; }
  bool isResizable() const override { return state_->options.settings->resizable; }
  bool isMaximizable() const override { return state_->options.settings->maximizable; }
  bool isMinimizable() const override { return state_->options.settings->minimizable; }
  bool isClosable() const override { return state_->options.settings->closable; }
  bool isVisible() const override { return state_->visible; }
  bool isEnabled() const override { return true; }
  bool isAlwaysOnTop() const override { return false; }
  std::optional<std::string> theme() const override { return std::string("light"); }
  std::optional<Monitor> currentMonitor() const override { return Monitor{}; }
  std::optional<Monitor> primaryMonitor() const override { return Monitor{}; }
  std::vector<Monitor> availableMonitors() const override { return {Monitor{}}; }
  std::optional<Monitor> monitorFromPoint(double, double) const override { return std::nullopt; }
  std::expected<PhysicalPosition, std::string> cursorPosition() const override { return PhysicalPosition{3, 4}; }
  Status maximize() override { return record("maximize", [&] { state_->maximized = true; }); }
  Status unmaximize() override { return record("unmaximize", [&] { state_->maximized = false; }); }
  Status minimize() override { return record("minimize", [&] { state_->minimized = true; }); }
  // Written out instead of using record(), because it can fail, and then the minimized flag must
  // stay as it was.
  Status unminimize() override {
    state_->operations.push_back("unminimize");
    if (state_->failUnminimize) return std::unexpected(std::string("cannot unminimize"));
    state_->minimized = false;
    return {};
  }
  Status show() override { return record("show", [&] { state_->visible = true; }); }
  Status hide() override { return record("hide", [&] { state_->visible = false; }); }
  Status setFocus() override { return record("set_focus", [] {}); }
  Status startDragging() override { return record("start_dragging", [] {}); }
  Status startResizeDragging(ResizeDirection) override { return record("start_resize_dragging", [] {}); }
  Status close() override { return record("close", [] {}); }
  // The script is kept even when delivery is made to fail, so `scripts` shows what was attempted,
  // not what arrived.
  void evaluateScript(std::string script, std::function<void(std::string)> undelivered) override {
    state_->scripts.push_back(std::move(script));
    if (state_->failScripts && undelivered) undelivered("the page has no receiver");
  }
  bool showsMenuBar() const override { return false; }

 private:
  // Logs the name, applies the change and reports success, so it fits only operations that cannot
  // fail here.
  template <typename F>
  Status record(const char* name, F&& f) {
    state_->operations.push_back(name);
    f();
    return {};
  }
  std::shared_ptr<FakeWindowState> state_;
};

class FakeRuntime final : public Runtime {
 public:
  struct Shared {
    std::mutex mutex;  // posting is thread-safe, as the real loop's is
    std::condition_variable wake;
    std::deque<std::function<void()>> posted;
    // Keyed by label. An entry stays after its FakeWindow is destroyed, and a second window with
    // the same label takes its place.
    std::map<std::string, std::shared_ptr<FakeWindowState>> windows;
    SchemeHandler scheme;
    std::vector<std::string> events;  // "window main" as windows are created
  };
  explicit FakeRuntime(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  void post(std::function<void()> task) override {
    std::lock_guard lock(shared_->mutex);
    shared_->posted.push_back(std::move(task));
    shared_->wake.notify_all();
  }
  bool onMainThread() const override { return std::this_thread::get_id() == main_; }
  void registerScheme(SchemeHandler handler) override { shared_->scheme = std::move(handler); }
  std::expected<std::unique_ptr<RuntimeWindow>, std::string> createWindow(WindowOptions options) override {
    auto state = std::make_shared<FakeWindowState>();
    // The label has to be read before the next line moves the options away.
    state->label = options.settings->label;
    state->options = std::move(options);
    shared_->windows[state->label] = state;
    shared_->events.push_back("window " + state->label);
    return std::make_unique<FakeWindow>(state);
  }
  // Returns once the queue is empty instead of waiting for more work, so a test never hangs here
  // on an idle loop.
  int run() override {
    drain();
    return 0;
  }
  void quit(int) override {}
  // An empty function from take() ends the loop. Tasks posted by a running task are executed too.
  void drain() {
    while (auto task = take(false)) task();
  }
  // Runs `count` tasks, waiting for each to be posted (from another thread).
  void runPosted(std::size_t count) {
    // Waits without a time limit, so `count` must not exceed the number of tasks that will really
    // be posted.
    for (std::size_t i = 0; i < count; ++i) take(true)();
  }

 private:
  // Removes the oldest task and returns it. The lock is released before the caller runs it, so a
  // task may itself call post() without deadlocking. With `wait` false, an empty queue gives an
  // empty function.
  std::function<void()> take(bool wait) {
    std::unique_lock lock(shared_->mutex);
    if (wait) shared_->wake.wait(lock, [&] { return !shared_->posted.empty(); });
    if (shared_->posted.empty()) return {};
    auto task = std::move(shared_->posted.front());
    shared_->posted.pop_front();
    return task;
  }
  std::shared_ptr<Shared> shared_;
  // The thread that constructs the runtime counts as the main thread, which in these tests is the
  // one running the test body.
  std::thread::id main_ = std::this_thread::get_id();
};

}  // namespace zuvo::app::testing
