/*
 * Holds the running application's state and lets its windows be reached by label. AppHandle owns
 * the runtime, windows, listeners and resources; WindowHandle has just a weak pointer to it and a
 * label, and looks the window up for each operation. Window operations run on the main thread,
 * directly or posted. Mutexes guard the app menu and the resource table, while windows and
 * listeners take no lock and so count on main-thread use. Exit and restart both run the plugins'
 * exit handlers first.
 */
#include "zuvo/app/handle.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <future>
#include <iostream>

#include "zuvo/bridge/bridge.hpp"

namespace zuvo::app {

// Runs the operation on the window and returns its outcome. On the main thread it must run
// directly: posting and then waiting there would block the very thread that has to run the task.
Status WindowHandle::sendWindowMessage(std::function<Status(RuntimeWindow&)> operation) const {
  auto app = app_.lock();
  if (!app) return std::unexpected(std::string("the application has ended"));
  if (app->runtime().onMainThread()) {
    RuntimeWindow* window = app->runtimeWindow(label_);
    if (!window) return std::unexpected("window not found: " + label_);
    return operation(*window);
  }
  // From another thread: wait for the main thread's outcome, so success means it happened.
  auto outcome = std::make_shared<std::promise<Status>>();
  auto answer = outcome->get_future();
  // The window is looked up again when the task runs, since it may have closed after the post. The
  // task holds the application weakly, so a queued operation does not keep it alive. A promise is
  // move-only; sharing it lets the task be copied.
  app->runtime().post([weak = app_, label = label_, operation = std::move(operation), outcome] {
    auto alive = weak.lock();
    RuntimeWindow* window = alive ? alive->runtimeWindow(label) : nullptr;
    outcome->set_value(window ? operation(*window) : Status(std::unexpected("window not found: " + label)));
  });
  app.reset();  // the main thread may end the application meanwhile
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return std::unexpected(std::string("the window operation was dropped: the event loop has ended"));
  }
}

Status WindowHandle::unminimize() const {
  return sendWindowMessage([](RuntimeWindow& w) { return w.unminimize(); });
}
Status WindowHandle::show() const {
  return sendWindowMessage([](RuntimeWindow& w) { return w.show(); });
}
Status WindowHandle::setFocus() const {
  return sendWindowMessage([](RuntimeWindow& w) { return w.setFocus(); });
}

AppHandle::AppHandle(context::ApplicationContext context, std::unique_ptr<Runtime> runtime, std::size_t poolWorkers)
    : context_(std::move(context)), runtime_(std::move(runtime)), pool_(poolWorkers) {}

AppHandle::~AppHandle() = default;

// On the main thread the task has run when this returns; from elsewhere it runs later, and nobody
// waits for it.
void AppHandle::runOnMain(std::function<void()> task) {
  if (runtime_->onMainThread()) return task();
  runtime_->post(std::move(task));
}

std::optional<WindowHandle> AppHandle::getWebviewWindow(std::string_view label) {
  const auto it = windows_.find(label);
  if (it == windows_.end() || it->second.window->webviewLabel() != label) return std::nullopt;
  // weak_from_this is empty unless a shared_ptr owns this object; each operation of the handle
  // would then report that the application has ended.
  return WindowHandle(weak_from_this(), std::string(label));
}

RuntimeWindow* AppHandle::runtimeWindow(std::string_view label) {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.window.get();
}

std::vector<std::string> AppHandle::windowLabels() const {
  std::vector<std::string> labels;
  for (const auto& [label, entry] : windows_) labels.push_back(label);
  return labels;
}

void AppHandle::addWindow(std::unique_ptr<RuntimeWindow> window, bool usesAppMenu) {
  std::string label = window->label();
  // A second window with the same label replaces the first, which is destroyed here. The label was
  // copied beforehand because the window is moved into the entry.
  windows_.insert_or_assign(std::move(label), WindowEntry{std::move(window), usesAppMenu});
}

void AppHandle::removeWindow(std::string_view label) {
  const auto it = windows_.find(label);
  if (it == windows_.end()) return;
  // Dropped with the window, so later events are not tried on a view that is gone.
  std::erase_if(listeners_, [&](const Listener& l) { return l.webviewLabel == label; });
  windows_.erase(it);
}

std::expected<Menu, std::string> AppHandle::createMenu() { return Menu{nextMenuId_++}; }

std::expected<std::optional<Menu>, std::string> AppHandle::setAppMenu(Menu menu) {
  std::lock_guard lock(menuMutex_);
  auto previous = std::exchange(appMenu_, menu);
  // Menus carry no items, so neither taking the old one off the windows that use the
  // application-wide menu nor giving them the new one changes what they show.
  return previous;
}

std::optional<Menu> AppHandle::appMenu() const {
  std::lock_guard lock(menuMutex_);
  return appMenu_;
}

std::uint64_t AppHandle::listen(std::string event, Json target, std::string webviewLabel, std::uint64_t handler) {
  const std::uint64_t id = nextListenerId_++;
  listeners_.push_back(Listener{id, std::move(event), std::move(target), std::move(webviewLabel), handler});
  return id;
}

void AppHandle::unlisten(std::string_view event, std::uint64_t eventId) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == eventId && l.event == event; });
}

namespace {

// Labels are compared just when both kinds are given and neither is Any; the kinds themselves are
// not compared.
bool targetMatches(const Json& listenerTarget, const std::optional<Json>& emitTarget) {
  if (!emitTarget) return true;
  const auto kind = [](const Json& t) { return t.is_object() ? t.value("kind", std::string("Any")) : std::string("Any"); };
  if (kind(listenerTarget) == "Any" || kind(*emitTarget) == "Any") return true;
  return listenerTarget.value("label", std::string()) == emitTarget->value("label", std::string());
}

}  // namespace

void AppHandle::emit(std::string_view event, const Json& payload, const std::optional<Json>& target) {
  // Copy first: a delivered script cannot change the list, but a closing window could.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    if (listener.event != event || !targetMatches(listener.target, target)) continue;
    const auto undelivered = [event = listener.event, webview = listener.webviewLabel](const std::string& why) {
      std::cerr << "[event] " << event << " not delivered to web view " << webview << ": " << why << '\n';
    };
    bool reached = false;
    for (auto& [label, entry] : windows_) {
      if (entry.window->webviewLabel() != listener.webviewLabel) continue;
      reached = true;
      entry.window->evaluateScript(
          bridge::runCallbackScript(listener.handler, Json{{"event", listener.event}, {"id", listener.id}, {"payload", payload}}),
          undelivered);
    }
    if (!reached) undelivered("no such web view");
  }
}

std::uint64_t AppHandle::addResourceErased(std::shared_ptr<void> resource, std::type_index type) {
  std::lock_guard lock(resourceMutex_);
  const std::uint64_t rid = nextResourceId_++;
  resources_.emplace(rid, ResourceEntry{std::move(resource), type});
  return rid;
}

std::shared_ptr<void> AppHandle::resourceErased(std::uint64_t rid, std::type_index type) const {
  std::lock_guard lock(resourceMutex_);
  const auto it = resources_.find(rid);
  // An id of another type gives null, just like an unknown one. The caller gets a share in the
  // object, which therefore survives a closeResource during its use.
  return it == resources_.end() || it->second.type != type ? nullptr : it->second.object;
}

Status AppHandle::closeResource(std::uint64_t rid) {
  std::lock_guard lock(resourceMutex_);
  if (resources_.erase(rid) == 0) return std::unexpected("resource id " + std::to_string(rid) + " is invalid");
  return {};
}

void AppHandle::cleanupBeforeExit() {
  if (exiting_) return;
  // Set before the handlers run, so a plugin that calls exit() from onExit does not start them
  // again.
  exiting_ = true;
  if (plugins_)
    for (auto& plugin : *plugins_) plugin->onExit(*this);
}

void AppHandle::exit(int code) {
  cleanupBeforeExit();
  std::fflush(nullptr);
  // Threads of the pool and the back end are still running: skip static destructors.
  std::_Exit(code);
}

Status AppHandle::restart() {
  if (argv_.empty()) return std::unexpected(std::string("restart: the program's arguments are unknown"));
  cleanupBeforeExit();
  std::vector<char*> argv;
  // The pointers refer to argv_'s own strings, which stay unchanged until the call; execv needs
  // the null at the end.
  for (auto& arg : argv_) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // A successful execv replaces the process image and loses unflushed stdio buffers, so they are
  // written first.
  std::fflush(nullptr);
  ::execv("/proc/self/exe", argv.data());
  // Reached only when execv failed; errno is saved before another call can change it.
  const int error = errno;
  // Lets a later exit or restart run the exit handlers again.
  exiting_ = false;
  return std::unexpected("restart failed: " + std::string(std::strerror(error)));
}

}  // namespace zuvo::app
