#pragma once
// The outcome of an operation that yields nothing: done, or the text of why not.

#include <expected>
#include <string>

namespace zuvo::app {

using Status = std::expected<void, std::string>;

}  // namespace zuvo::app
