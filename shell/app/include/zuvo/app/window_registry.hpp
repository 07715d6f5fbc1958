#pragma once
// The application's windows by label. Main thread only, except `WindowHandle`'s operations.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/app/main_thread.hpp"
#include "zuvo/app/runtime_window.hpp"
#include "zuvo/app/status.hpp"

namespace zuvo::app {

class WindowRegistry;

// A window with its web view, reached by label. Operations run on the main thread: at once when
// called there, otherwise posted, and the caller waits for their outcome.
class WindowHandle {
 public:
  WindowHandle(std::weak_ptr<WindowRegistry> windows, std::string label)
      : windows_(std::move(windows)), label_(std::move(label)) {}
  [[nodiscard]] const std::string& label() const { return label_; }
  Status sendWindowMessage(std::function<Status(RuntimeWindow&)> operation) const;
  Status unminimize() const;
  Status show() const;
  Status setFocus() const;

 private:
  std::weak_ptr<WindowRegistry> windows_;
  std::string label_;
};

class WindowRegistry : public std::enable_shared_from_this<WindowRegistry> {
 public:
  explicit WindowRegistry(MainThread& mainThread) : mainThread_(mainThread) {}

  // The window with that label that holds a web view of the same label, or nothing.
  [[nodiscard]] std::optional<WindowHandle> getWebviewWindow(std::string_view label);
  [[nodiscard]] RuntimeWindow* window(std::string_view label);
  [[nodiscard]] std::vector<std::string> labels() const;
  // Every window whose web view has that label.
  void forEachWithWebview(std::string_view webviewLabel, const std::function<void(RuntimeWindow&)>& visit);

  // The framework's: a created window comes in, a closed one goes.
  void add(std::unique_ptr<RuntimeWindow> window, bool usesAppMenu);
  void remove(std::string_view label);

  [[nodiscard]] MainThread& mainThread() { return mainThread_; }

 private:
  struct Entry {
    std::unique_ptr<RuntimeWindow> window;
    bool usesAppMenu;
  };
  MainThread& mainThread_;
  std::map<std::string, Entry, std::less<>> windows_;
};

}  // namespace zuvo::app
