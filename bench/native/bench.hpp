#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>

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

void runAssetBenchmarks();

}  // namespace zuvo::bench
