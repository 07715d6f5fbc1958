/*
 * Keeps the application's windows by label and lets other threads act on them. The registry takes
 * no lock; a WindowHandle instead sends its operation to the main thread and holds only a weak
 * reference plus the label, so it never keeps the registry alive by itself.
 */
#include "zuvo/app/window_registry.hpp"

#include <future>

namespace zuvo::app {

Status WindowHandle::sendWindowMessage(std::function<Status(RuntimeWindow&)> operation) const {
  auto windows = windows_.lock();
  if (!windows) return std::unexpected(std::string("the application has ended"));
  // On the main thread the operation runs at once; posting it and then waiting here would block
  // the very thread that has to run it.
  if (windows->mainThread().isCurrent()) {
    RuntimeWindow* window = windows->window(label_);
    if (!window) return std::unexpected("window not found: " + label_);
    return operation(*window);
  }
  // From another thread: wait for the main thread's outcome, so success means it happened.
  auto outcome = std::make_shared<std::promise<Status>>();
  auto answer = outcome->get_future();
  // The window is looked up again when the task runs, since it may have been removed while the
  // task was queued.
  windows->mainThread().post([weak = windows_, label = label_, operation = std::move(operation), outcome] {
    auto alive = weak.lock();
    RuntimeWindow* window = alive ? alive->window(label) : nullptr;
    outcome->set_value(window ? operation(*window) : Status(std::unexpected("window not found: " + label)));
  });
  windows.reset();  // the main thread may end the application meanwhile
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

std::optional<WindowHandle> WindowRegistry::getWebviewWindow(std::string_view label) {
  const auto it = windows_.find(label);
  // A window whose web view carries a different label is treated as not found.
  if (it == windows_.end() || it->second.window->webviewLabel() != label) return std::nullopt;
  return WindowHandle(weak_from_this(), std::string(label));
}

// The registry keeps ownership; the pointer is good only until that window is removed or replaced.
RuntimeWindow* WindowRegistry::window(std::string_view label) {
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.window.get();
}

std::vector<std::string> WindowRegistry::labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, entry] : windows_) labels.push_back(label);
  return labels;
}

void WindowRegistry::forEachWithWebview(std::string_view webviewLabel,
                                        const std::function<void(RuntimeWindow&)>& visit) {
  // visit must not remove the window it is given, as that would invalidate the iterator of this
  // loop.
  for (auto& [label, entry] : windows_)
    if (entry.window->webviewLabel() == webviewLabel) visit(*entry.window);
}

void WindowRegistry::add(std::unique_ptr<RuntimeWindow> window, bool usesAppMenu) {
  // The label is copied before the window is moved into the map. Adding a label that is already
  // present destroys the earlier window.
  std::string label = window->label();
  windows_.insert_or_assign(std::move(label), Entry{std::move(window), usesAppMenu});
}

void WindowRegistry::remove(std::string_view label) {
  if (const auto it = windows_.find(label); it != windows_.end()) windows_.erase(it);
}

}  // namespace zuvo::app
