#pragma once
// What a command answers: JSON, or bytes (which reach the page as an ArrayBuffer), or the error
// the page's promise rejects with.

#include <cstdint>
#include <expected>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/bridge/error.hpp"

namespace zuvo::bridge {

using Json = nlohmann::json;

struct Bytes {
  std::vector<std::uint8_t> data;
};
using CommandValue = std::variant<Json, Bytes>;
using CommandResult = std::expected<CommandValue, CommandError>;

}  // namespace zuvo::bridge
