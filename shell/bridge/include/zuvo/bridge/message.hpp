#pragma once
// The texts that cross between the page and the native side: a call's message, read within
// limits, and the reply the page's promise settles with.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

// Limits checked on the message text before it is parsed.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxMessageDepth = 256;

// A call's message from its text: refused when larger or nested deeper than the limits, before
// any parsing, or when it is not JSON.
[[nodiscard]] std::expected<Json, CommandError> parseIpcMessage(std::string_view text);
// The reply as the page's world reads it: {"ok": …}, {"okBytes": base64} or
// {"err": text, "category": name}; the one place a command's error becomes what the page reads.
[[nodiscard]] std::string replyText(const CommandResult& result);

}  // namespace zuvo::bridge
