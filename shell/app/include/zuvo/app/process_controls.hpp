#pragma once
// The process's own controls: its arguments, exit and restart, each after the plugins' exit
// handlers ran. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "zuvo/app/status.hpp"

namespace zuvo::app {

class ProcessControls {
 public:
  // `exitHandlers` runs the plugins' exit handlers in registration order.
  ProcessControls(std::vector<std::string> arguments, std::function<void()> exitHandlers)
      : arguments_(std::move(arguments)), exitHandlers_(std::move(exitHandlers)) {}

  // The process's arguments, program first.
  [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }
  // Ends the process after the exit handlers ran.
  [[noreturn]] void exit(int code);
  // Runs the exit handlers, then replaces the process with a new copy of itself.
  Status restart();
  // The exit handlers alone, once (the second copy's clean-up before it ends).
  void cleanupBeforeExit();

 private:
  std::vector<std::string> arguments_;
  std::function<void()> exitHandlers_;
  bool exiting_ = false;
};

}  // namespace zuvo::app
