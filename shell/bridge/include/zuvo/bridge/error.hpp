#pragma once
// Why a command failed: a category the page can branch on and the text it shows.

#include <cstdint>
#include <expected>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace zuvo::bridge {

enum class ErrorCategory : std::uint8_t {
  denied,        // the invoke key, the permission set or a scope refused the call
  notFound,      // the command, window, resource or path the call names is not there
  invalidInput,  // the call's message or arguments are not what the command reads
  unavailable,   // the outside resource failed: a file, the network, the desktop, the keyring
  cancelled,     // the work was cancelled before it finished
  internal,      // a fault of the shell itself
};

// Every failure names its category: there is no conversion from a bare text.
struct CommandError {
  ErrorCategory category = ErrorCategory::internal;
  std::string message;

  friend bool operator==(const CommandError&, const CommandError&) = default;
};

// The name the page's rejection carries ("denied", "notFound", …).
[[nodiscard]] std::string_view categoryName(ErrorCategory category);
// "<category>: <message>", for logs and test failures.
std::ostream& operator<<(std::ostream& out, const CommandError& error);

[[nodiscard]] inline std::unexpected<CommandError> fail(ErrorCategory category, std::string message) {
  return std::unexpected(CommandError{category, std::move(message)});
}

// A resource id the table does not hold (the page drops its handle on this text).
[[nodiscard]] CommandError invalidResource(std::uint64_t rid);

}  // namespace zuvo::bridge
