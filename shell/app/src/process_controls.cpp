#include "zuvo/app/process_controls.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zuvo::app {

namespace {

// Read now: once the file is replaced, the running image's link names the deleted old one.
std::string runningExecutable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace

ProcessControls::ProcessControls(std::vector<std::string> arguments, std::function<void()> exitHandlers)
    : arguments_(std::move(arguments)), executablePath_(runningExecutable()), exitHandlers_(std::move(exitHandlers)) {}

void ProcessControls::cleanupBeforeExit() {
  if (exiting_) return;
  exiting_ = true;
  if (exitHandlers_) exitHandlers_();
}

void ProcessControls::exit(int code) {
  cleanupBeforeExit();
  std::fflush(nullptr);
  // Threads of the pool and the back end are still running: skip static destructors.
  std::_Exit(code);
}

Status ProcessControls::restart() {
  if (arguments_.empty()) return std::unexpected(std::string("restart: the program's arguments are unknown"));
  if (executablePath_.empty()) return std::unexpected(std::string("restart: the program's path is unknown"));
  cleanupBeforeExit();
  std::vector<std::string> copy = arguments_;
  std::vector<char*> argv;
  for (auto& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(executablePath_.c_str(), argv.data());
  const int error = errno;
  exiting_ = false;
  return std::unexpected("restart failed: " + std::string(std::strerror(error)));
}

}  // namespace zuvo::app
