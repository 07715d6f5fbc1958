#pragma once
// The application's own scheme and origin, and the framework's name and version as the page may
// ask for them.

#include <string_view>

namespace zuvo::app {

inline constexpr std::string_view kScheme = "zuvo";
inline constexpr std::string_view kAppOrigin = "zuvo://localhost";
inline constexpr std::string_view kFrameworkName = "zuvo-shell";
inline constexpr std::string_view kFrameworkVersion = "1.0.0";

}  // namespace zuvo::app
