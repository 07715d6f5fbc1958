// Start-up: name the main thread for our own reports, route std::terminate through the fatal hook chain, then the
// program's entry routine. A fatal error that reaches here ends the process with code 101.
#include <cstdlib>

#include "zuvo/fatal/hook.hpp"
#include "zuvo/program/program.hpp"
#include "zuvo/trace/startup_trace.hpp"

int main() {
  zuvo::trace::startupMark("main");
  // Only the name the fatal-error line and crash reports use: the kernel's name of the main
  // thread is the process's own, which stays "zuvo-terminal" in ps, top and system monitors.
  zuvo::fatal::setCurrentThreadName("main");
  zuvo::fatal::installTerminateHandler();
  try {
    zuvo::program::programEntry();
  } catch (...) {
    zuvo::fatal::chainCurrentException();
    std::_Exit(101);
  }
  return 0;
}
