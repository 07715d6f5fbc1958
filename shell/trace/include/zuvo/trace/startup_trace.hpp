#pragma once
// Where start-up time goes: with ZUVO_STARTUP_TRACE set in the environment, each mark prints
//   [startup] <ms since the process started> ms (+<ms since the previous mark>) <what>
// to standard error; without it a mark costs one load of a flag. Thread-safe.

#include <cstddef>
#include <string_view>

namespace zuvo::trace {

[[nodiscard]] bool startupTraceEnabled() noexcept;
void startupMark(std::string_view what) noexcept;

// The line of one mark (tests).
[[nodiscard]] std::string_view formatStartupLine(char* buffer, std::size_t size, double sinceStartMs, double sincePreviousMs,
                                                 std::string_view what) noexcept;

}  // namespace zuvo::trace
