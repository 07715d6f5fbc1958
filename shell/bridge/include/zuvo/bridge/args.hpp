#pragma once
// Readers of a command's arguments; each failure is the invalid-input error the page is answered with.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

std::expected<std::string, CommandError> stringArg(const Json& args, std::string_view name);
std::expected<std::uint64_t, CommandError> unsignedArg(const Json& args, std::string_view name);

}  // namespace zuvo::bridge
