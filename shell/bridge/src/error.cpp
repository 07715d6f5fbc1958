/*
 * Turns command errors into text, using category names that replyText also puts into its JSON, and
 * builds the error for an unknown resource id.
 */
#include "zuvo/bridge/error.hpp"

#include <ostream>

namespace zuvo::bridge {

std::string_view categoryName(ErrorCategory category) {
  switch (category) {
    case ErrorCategory::denied: return "denied";
    case ErrorCategory::notFound: return "notFound";
    case ErrorCategory::invalidInput: return "invalidInput";
    case ErrorCategory::unavailable: return "unavailable";
    case ErrorCategory::cancelled: return "cancelled";
    case ErrorCategory::internal: return "internal";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "internal";
}

std::ostream& operator<<(std::ostream& out, const CommandError& error) {
  return out << categoryName(error.category) << ": " << error.message;
}

CommandError invalidResource(std::uint64_t rid) {
  return {ErrorCategory::notFound, "resource id " + std::to_string(rid) + " is invalid"};
}

}  // namespace zuvo::bridge
