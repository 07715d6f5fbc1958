#pragma once
// The GTK 3 / WebKitGTK 4.1 back end of the framework's runtime.

#include <expected>
#include <memory>
#include <string>

#include "zuvo/app/runtime.hpp"

namespace zuvo::gtk {

// An `app::RuntimeFactory`; fails when no display can be opened.
std::expected<std::unique_ptr<app::Runtime>, std::string> createRuntime(const app::RuntimeOptions& options);

}  // namespace zuvo::gtk
