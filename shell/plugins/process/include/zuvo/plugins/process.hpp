#pragma once
// The process plugin: "exit" (with a code) and "restart" (a fresh copy of the program after the
// plugins' exit handlers ran).

#include <memory>

#include "zuvo/app/handle.hpp"

namespace zuvo::plugins::process {

std::unique_ptr<app::Plugin> createProcessPlugin();

}  // namespace zuvo::plugins::process
