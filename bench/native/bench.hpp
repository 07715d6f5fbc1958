#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zuvo::bench {

// Allocations made by this process (operator new is counted in main.cpp).
std::size_t allocationCount() noexcept;

// Keeps a value alive for the optimiser.
template <class T>
inline void keep(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

// Best time per call over `rounds` runs of `calls` calls, in nanoseconds.
template <class Fn>
double nanosPerCall(std::size_t calls, Fn&& fn, int rounds = 7) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls; ++i) fn(i);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / static_cast<double>(calls));
  }
  return best;
}

// One measure of the benchmark table, printed in the format of bench/report.ts (and appended to
// the file ZUVO_BENCH_REPORT names, when set):
//   "<measure>: <ours> vs <baseline> (<what the baseline is>) — <ratio>× (goal <goal>)"
struct Measure {
  std::string name;
  double ours;
  double baseline;
  std::string unit;
  std::string baselineName;
  std::string goal;
  std::string note = {};
  int digits = 2;
};

inline void reportMeasure(const Measure& m) {
  const std::string note = m.note.empty() ? std::string() : "; " + m.note;
  char line[1024];
  std::snprintf(line, sizeof line, "%s: %.*f %s vs %.*f %s (%s) — %.2f× (goal %s%s)\n", m.name.c_str(),
                m.digits, m.ours, m.unit.c_str(), m.digits, m.baseline, m.unit.c_str(),
                m.baselineName.c_str(), m.ours / m.baseline, m.goal.c_str(), note.c_str());
  std::fputs(line, stdout);
  if (const char* file = std::getenv("ZUVO_BENCH_REPORT"); file != nullptr && *file != '\0') {
    if (std::FILE* f = std::fopen(file, "a")) {
      std::fputs(line, f);
      std::fclose(f);
    }
  }
}

// Best times per call of `ours` and `baseline`, their rounds alternating so that both meet the
// same machine load.
struct SideBySide {
  double ours;
  double baseline;
};
template <class Ours, class Baseline>
SideBySide sideBySide(std::size_t calls, Ours&& ours, Baseline&& baseline, int rounds = 15) {
  SideBySide best{1e300, 1e300};
  for (int r = 0; r < rounds; ++r) {
    best.ours = std::min(best.ours, nanosPerCall(calls, ours, 1));
    best.baseline = std::min(best.baseline, nanosPerCall(calls, baseline, 1));
  }
  return best;
}

void runAssetBenchmarks();

}  // namespace zuvo::bench
