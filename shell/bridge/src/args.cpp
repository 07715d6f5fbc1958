/*
 * Reads one named argument from a call's JSON, answering invalidInput with its name when it is
 * missing or of the wrong type.
 */
#include "zuvo/bridge/args.hpp"

namespace zuvo::bridge {

std::expected<std::string, CommandError> stringArg(const Json& args, std::string_view name) {
  const auto it = args.find(name);
  if (it == args.end() || !it->is_string())
    return fail(ErrorCategory::invalidInput, "invalid args `" + std::string(name) + "`: expected a string");
  return it->get<std::string>();
}

std::expected<std::uint64_t, CommandError> unsignedArg(const Json& args, std::string_view name) {
  const auto it = args.find(name);
  // A signed integer passes when it is not negative; -1 and 5.0 are refused.
  const bool nonNegative = it != args.end() && (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0));
  if (!nonNegative) return fail(ErrorCategory::invalidInput, "invalid args `" + std::string(name) + "`: expected an unsigned integer");
  return it->get<std::uint64_t>();
}

}  // namespace zuvo::bridge
