#pragma once
// One fatal-error path for the whole native side. A fatal error is an uncaught exception, a failed
// expectation (`fatal`) or `std::terminate`; each runs the installed hook chain exactly once.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace zuvo::fatal {

struct Location {
  std::string file;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// What every hook receives. The payload is dynamically typed: a `const char*` (a literal), a
// `std::string` (an owned text) or anything else.
struct FatalInfo {
  const std::any& payload;
  const Location& location;
};

using Hook = std::function<void(const FatalInfo&)>;

// Thrown after the chain has run, so the failing thread unwinds to its boundary (thread start or
// `programEntry`) without running the chain a second time. Deliberately not a std::exception.
struct Unwind {};

// The payload's text when it is one of the two string kinds.
std::optional<std::string_view> payloadText(const std::any& payload);

// The runtime's default printer: "thread '<name>' panicked at file:line:column:\n<message>\n".
void defaultPrinter(const FatalInfo& info);

// Takes the installed hook out (the default printer stays installed in its place).
Hook takePanicHook();
// Installs a hook; it replaces (and drops) whatever is installed.
void installPanicHook(Hook hook);

// Runs the chain for one fatal error, unchanged payload and location.
void runHooks(const std::any& payload, const Location& location);

// Raise a fatal error: runs the chain, then throws `Unwind`.
[[noreturn]] void raise(std::any payload, std::source_location where = std::source_location::current());
[[noreturn]] void fatal(std::string message, std::source_location where = std::source_location::current());

// `std::terminate` runs the chain (unless the error already went through it) and then aborts.
void installTerminateHandler();

// Turns whatever is being caught into a fatal error: `Unwind` passes through untouched, any other
// exception runs the chain first with its text (or without one). Call only inside a catch block.
void chainCurrentException(std::source_location where = std::source_location::current());

// Name used by the default printer for the calling thread ("main" for the program's main thread).
void setCurrentThreadName(std::string name);
std::string currentThreadName();

Location toLocation(const std::source_location& where);

}  // namespace zuvo::fatal
