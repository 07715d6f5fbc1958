#pragma once
// The main thread's event loop as a service: what other threads use to reach it.

#include <functional>
#include <memory>

#include "zuvo/app/runtime.hpp"

namespace zuvo::app {

class MainThread : public std::enable_shared_from_this<MainThread> {
 public:
  explicit MainThread(Runtime& runtime) : runtime_(runtime) {}
  // Thread-safe: runs `task` on the main thread later (also when called there).
  void post(std::function<void()> task) { runtime_.post(std::move(task)); }
  // Thread-safe: runs `task` on the main thread, at once when called there.
  void run(std::function<void()> task) {
    if (runtime_.onMainThread()) return task();
    runtime_.post(std::move(task));
  }
  [[nodiscard]] bool isCurrent() const { return runtime_.onMainThread(); }

 private:
  Runtime& runtime_;
};

}  // namespace zuvo::app
