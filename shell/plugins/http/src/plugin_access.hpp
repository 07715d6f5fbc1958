#pragma once
// For tests: the network engine behind an HTTP plugin, once initialised.

#include <memory>

#include "engine.hpp"
#include "zuvo/app/plugin.hpp"

namespace zuvo::plugins::http {

[[nodiscard]] std::shared_ptr<Engine> engineOf(app::Plugin& plugin);
// Requests and bodies the page holds open (resources of this plugin).
[[nodiscard]] std::size_t openResources(app::Plugin& plugin);

}  // namespace zuvo::plugins::http
