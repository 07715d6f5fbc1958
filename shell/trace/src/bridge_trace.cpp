/*
 * Adds up handler and reply times and prints their means once per 100 messages, if the environment
 * asks for it. A reply has to be reported before its message is, or its time falls into the next
 * block when that message completes one. The shared block has no lock.
 */
#include "zuvo/trace/bridge_trace.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zuvo::trace {
namespace {

bool enabledFromEnvironment() {
  const char* flag = std::getenv("ZUVO_BRIDGE_TRACE");
  return flag != nullptr && *flag != '\0' && std::string_view(flag) != "0";
}

BridgeBlock& block() {
  static BridgeBlock* made = new BridgeBlock(100);  // never destroyed: a message may come at exit
  return *made;
}

}  // namespace

bool bridgeTraceEnabled() noexcept {
  // Read once, at the first call; later changes to the environment have no effect.
  static const bool enabled = enabledFromEnvironment();
  return enabled;
}

std::string_view BridgeBlock::handled(double micros, char* buffer, std::size_t size) noexcept {
  handlerMicros_ += micros;
  if (++count_ < size_) return {};
  const double n = static_cast<double>(count_);
  const int written = std::snprintf(buffer, size, "[bridge] messages %zu-%zu: %.1f µs in the handler on average, %.1f µs of it in WebKit's reply\n",
                                    first_, first_ + count_ - 1, handlerMicros_ / n, replyMicros_ / n);
  first_ += count_;
  count_ = 0;
  handlerMicros_ = replyMicros_ = 0;
  if (written < 0) return {};
  // snprintf returns the length the whole line would have had, so a cut line is limited to the
  // size - 1 characters actually stored.
  return std::string_view(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), size - 1));
}

void bridgeMessageHandled(double micros) noexcept {
  if (!bridgeTraceEnabled()) return;
  char line[160];
  const auto text = block().handled(micros, line, sizeof line);
  if (!text.empty()) (void)!::write(STDERR_FILENO, text.data(), text.size());
}

void bridgeReplyReturned(double micros) noexcept {
  if (bridgeTraceEnabled()) block().replied(micros);
}

}  // namespace zuvo::trace
