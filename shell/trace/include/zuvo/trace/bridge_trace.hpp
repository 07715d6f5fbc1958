#pragma once
// How long the native side holds the page's calls: with ZUVO_BRIDGE_TRACE set in the environment,
// every 100 script messages print
//   [bridge] messages <first>-<last>: <mean> µs in the handler on average, <mean> µs of it in WebKit's reply
// to standard error; without it, timing a message costs one load of a flag. Main thread only.

#include <cstddef>
#include <string_view>

namespace zuvo::trace {

[[nodiscard]] bool bridgeTraceEnabled() noexcept;
// One script message's whole time in its handler, its reply included when it was answered at once.
void bridgeMessageHandled(double micros) noexcept;
// The time WebKit took to take one reply (serialising it and sending it to the page).
void bridgeReplyReturned(double micros) noexcept;

// The figures of consecutive blocks of messages.
class BridgeBlock {
 public:
  explicit BridgeBlock(std::size_t size) noexcept : size_(size) {}
  void replied(double micros) noexcept { replyMicros_ += micros; }
  // The block's line in `buffer` when this message completes it, else empty.
  std::string_view handled(double micros, char* buffer, std::size_t size) noexcept;

 private:
  std::size_t size_;
  std::size_t first_ = 1;
  std::size_t count_ = 0;
  double handlerMicros_ = 0;
  double replyMicros_ = 0;
};

}  // namespace zuvo::trace
