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
  ProcessControls(std::vector<std::string> arguments, std::function<void()> exitHandlers);

  // The process's arguments, program first.
  [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }
  // The installed executable's path as it was at start (an update replaces the file there).
  [[nodiscard]] const std::string& executablePath() const { return executablePath_; }
  // Ends the process after the exit handlers ran.
  [[noreturn]] void exit(int code);
  // Runs the exit handlers, then replaces the process with a fresh run of the installed
  // executable (a replaced file starts its new version, never the image still running).
  Status restart();
  // The exit handlers alone, once (the second copy's clean-up before it ends).
  void cleanupBeforeExit();

 private:
  std::vector<std::string> arguments_;
  std::string executablePath_;
  std::function<void()> exitHandlers_;
  bool exiting_ = false;
};

}  // namespace zuvo::app
