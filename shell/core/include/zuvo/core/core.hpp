#pragma once
// The framework's own command families, registered before any plugin: app, event, window,
// resources, menu, path.

#include <string>
#include <vector>

#include "zuvo/bridge/command.hpp"

namespace zuvo::core {

struct Family {
  std::string name;  // the plugin part of the command keys ("window" → "plugin:window|…")
  std::vector<bridge::Command> commands;
};

std::vector<Family> coreFamilies();

Family appFamily();
Family eventFamily();
Family windowFamily();
Family resourcesFamily();
Family menuFamily();
Family pathFamily();

}  // namespace zuvo::core
