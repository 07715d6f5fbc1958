/*
 * Checks the layout and truncation of a start-up line, and that a mark prints nothing when tracing
 * is off.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuvo/trace/startup_trace.hpp"

namespace zuvo::trace {
namespace {

TEST(StartupTrace, ALineNamesTheMarkWithBothTimes) {
  char buffer[256];
  // 812.25 is exact in binary, so the tie rounds to the even digit, 812.2. The padding comes from
  // field widths 8 and 6.
  EXPECT_EQ(formatStartupLine(buffer, sizeof buffer, 812.25, 3.5, "window shown"),
            "[startup]    812.2 ms (+   3.5) window shown\n");
}

TEST(StartupTrace, ALongMarkIsCutToTheBuffer) {
  char buffer[32];
  const std::string what(100, 'x');
  const auto line = formatStartupLine(buffer, sizeof buffer, 1, 1, what);
  // The 100-character mark overflows the buffer, leaving 31 characters and the null.
  EXPECT_EQ(line.size(), sizeof buffer - 1);
  EXPECT_TRUE(line.starts_with("[startup]"));
}

TEST(StartupTrace, OffUnlessTheEnvironmentAsks) {
  // The test runner does not set ZUVO_STARTUP_TRACE; a mark then prints nothing.
  if (startupTraceEnabled()) GTEST_SKIP() << "ZUVO_STARTUP_TRACE is set for this run";
  ::testing::internal::CaptureStderr();
  startupMark("nothing to see");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zuvo::trace
