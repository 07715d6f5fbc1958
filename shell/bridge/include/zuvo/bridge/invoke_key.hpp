#pragma once
// The per-process key every call of the page must carry.

#include <string>

namespace zuvo::bridge {

// Random, 32 bytes as hex.
[[nodiscard]] std::string newInvokeKey();

}  // namespace zuvo::bridge
