/*
 * Drives BridgeBlock directly with small blocks to check its means, numbering and truncation, then
 * checks that the public function stays silent when tracing is off.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuvo/trace/bridge_trace.hpp"

namespace zuvo::trace {
namespace {

TEST(BridgeTrace, EachFullBlockPrintsItsMeans) {
  BridgeBlock block(3);
  char buffer[160];
  block.replied(1.5);
  EXPECT_EQ(block.handled(10, buffer, sizeof buffer), "");
  block.replied(1.5);
  EXPECT_EQ(block.handled(20, buffer, sizeof buffer), "");
  // Handler mean (10 + 20 + 33) / 3 = 21.0; reply mean (1.5 + 1.5) / 3 = 1.0, still divided by all
  // three messages.
  EXPECT_EQ(block.handled(33, buffer, sizeof buffer),
            "[bridge] messages 1-3: 21.0 µs in the handler on average, 1.0 µs of it in WebKit's reply\n");
  // The next block starts from nothing.
  EXPECT_EQ(block.handled(4, buffer, sizeof buffer), "");
  EXPECT_EQ(block.handled(4, buffer, sizeof buffer), "");
  EXPECT_EQ(block.handled(4, buffer, sizeof buffer),
            "[bridge] messages 4-6: 4.0 µs in the handler on average, 0.0 µs of it in WebKit's reply\n");
}

TEST(BridgeTrace, ALineIsCutToTheBuffer) {
  BridgeBlock block(1);
  char buffer[24];
  const auto line = block.handled(1, buffer, sizeof buffer);
  // One byte of the 24 goes to the terminating null, leaving 23 characters.
  EXPECT_EQ(line.size(), sizeof buffer - 1);
  EXPECT_TRUE(line.starts_with("[bridge]"));
}

TEST(BridgeTrace, OffUnlessTheEnvironmentAsks) {
  if (bridgeTraceEnabled()) GTEST_SKIP() << "ZUVO_BRIDGE_TRACE is set for this run";
  ::testing::internal::CaptureStderr();
  // 200 messages would fill two blocks, so tracing left on would show here.
  for (int i = 0; i < 200; ++i) bridgeMessageHandled(1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zuvo::trace
