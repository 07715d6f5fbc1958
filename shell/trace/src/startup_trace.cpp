#include "zuvo/trace/startup_trace.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace zuvo::trace {
namespace {

double monotonicMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The process's start on the boot-time clock, from the kernel's record (clock-tick precision),
// so the first mark also counts what ran before main (loading, static set-up).
double processStartMs() {
  std::ifstream in("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');
  if (close == std::string::npos) return monotonicMs(CLOCK_BOOTTIME);
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  // Fields after the name start at the 3rd; the start time is the 22nd.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return monotonicMs(CLOCK_BOOTTIME);
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct State {
  bool enabled = false;
  double startMs = 0;
  double previousMs = 0;
  std::mutex mutex;
};

State& state() {
  static State* s = [] {
    auto* made = new State;  // never destroyed: marks may come from threads at exit
    const char* flag = std::getenv("ZUVO_STARTUP_TRACE");
    made->enabled = flag != nullptr && *flag != '\0' && std::string_view(flag) != "0";
    if (made->enabled) made->startMs = made->previousMs = processStartMs();
    return made;
  }();
  return *s;
}

}  // namespace

bool startupTraceEnabled() noexcept { return state().enabled; }

std::string_view formatStartupLine(char* buffer, std::size_t size, double sinceStartMs, double sincePreviousMs,
                                   std::string_view what) noexcept {
  const int n = std::snprintf(buffer, size, "[startup] %8.1f ms (+%6.1f) %.*s\n", sinceStartMs, sincePreviousMs,
                              static_cast<int>(what.size()), what.data());
  if (n < 0) return {};
  return std::string_view(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), size - 1));
}

void startupMark(std::string_view what) noexcept {
  State& s = state();
  if (!s.enabled) return;
  std::lock_guard lock(s.mutex);
  const double now = monotonicMs(CLOCK_BOOTTIME);
  char line[256];
  const auto text = formatStartupLine(line, sizeof line, now - s.startMs, now - s.previousMs, what);
  s.previousMs = now;
  (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace zuvo::trace
