// zuvo-bench: native speed goals, each as a ratio against a baseline of the same run.
#include <cstdlib>
#include <new>

#include "bench.hpp"

namespace {
std::atomic<std::size_t> gAllocations{0};
}

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zuvo::bench {
std::size_t allocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace zuvo::bench

int main() {
  zuvo::bench::runAssetBenchmarks();
  return 0;
}
