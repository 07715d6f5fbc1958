// Start-up: name the main thread, route std::terminate through the fatal hook chain, then the
// program's entry routine. A fatal error that reaches here ends the process with code 101.
#include <pthread.h>

#include <cstdlib>

#include "zuvo/fatal/hook.hpp"
#include "zuvo/program/program.hpp"

int main() {
  zuvo::fatal::setCurrentThreadName("main");
  pthread_setname_np(pthread_self(), "main");
  zuvo::fatal::installTerminateHandler();
  try {
    zuvo::program::programEntry();
  } catch (...) {
    zuvo::fatal::chainCurrentException();
    std::_Exit(101);
  }
  return 0;
}
