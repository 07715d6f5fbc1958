#pragma once
// The process plugin: "exit" (with a code) and "restart" (a fresh copy of the program after the
// plugins' exit handlers ran).

#include <memory>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/process_controls.hpp"

namespace zuvo::plugins::process {

std::unique_ptr<app::Plugin> createProcessPlugin(app::ProcessControls& process);

}  // namespace zuvo::plugins::process
