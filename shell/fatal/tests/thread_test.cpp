/*
 * Checks threads started with a chosen stack size and name: the result comes back through join, an
 * exception inside becomes an empty result, and a failed start is returned as an error.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "zuvo/fatal/hook.hpp"
#include "zuvo/fatal/thread.hpp"

namespace zuvo::fatal {
namespace {

constexpr std::size_t eightMiB = 8u * 1024u * 1024u;

TEST(NamedThread, ReturnsTheClosureResultWithTheRequestedStackAndName) {
  auto handle = spawnNamedThread("zuvo-shell: app context creation", eightMiB, [] {
    pthread_attr_t attr;
    std::size_t size = 0;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return std::make_pair(size, currentThreadName());
  });
  ASSERT_TRUE(handle.has_value());
  auto result = handle->join();
  ASSERT_TRUE(result.has_value());
  EXPECT_GE(result->first, eightMiB);
  // The full 32 characters come back, although the kernel's copy stops after 15, at "zuvo-shell:
  // app".
  EXPECT_EQ(result->second, "zuvo-shell: app context creation");
}

TEST(NamedThread, FatalErrorInsideIsReportedAsPanickedAfterTheChain) {
  Hook saved = takePanicHook();
  int calls = 0;
  installPanicHook([&](const FatalInfo&) { ++calls; });
  // The explicit int is needed: a body that only throws would otherwise be deduced as void.
  auto failing = spawnNamedThread("t1", eightMiB, []() -> int { fatal("inside"); });
  auto throwing = spawnNamedThread("t2", eightMiB, []() -> int { throw std::logic_error("thrown"); });
  ASSERT_TRUE(failing && throwing);
  EXPECT_FALSE(failing->join().has_value());
  EXPECT_FALSE(throwing->join().has_value());
  EXPECT_EQ(calls, 2);
  installPanicHook(std::move(saved));
}

TEST(NamedThread, SpawnFailureIsAnErrorNotACrash) {
  // The shift asks for 64 TiB of stack, expected to be more than can be mapped.
  auto handle = spawnNamedThread("huge", std::size_t{1} << 46, [] { return 0; });
  ASSERT_FALSE(handle.has_value());
  EXPECT_FALSE(handle.error().empty());
}

}  // namespace
}  // namespace zuvo::fatal
