#pragma once
// The framework's own command families, registered before any plugin: app, event, window,
// resources, menu, path. Each is made from the services it uses, as a plugin is.

#include <string>
#include <vector>

#include "zuvo/app/services.hpp"
#include "zuvo/bridge/command.hpp"

namespace zuvo::core {

struct Family {
  std::string name;  // the plugin part of the command keys ("window" → "plugin:window|…")
  std::vector<bridge::Command> commands;
};

// Every family, in the framework's registration order.
std::vector<Family> coreFamilies(app::Services& services);

Family appFamily(const context::ApplicationContext& context);
Family eventFamily(app::EventHub& events);
Family windowFamily(app::WindowRegistry& windows);
Family resourcesFamily(app::ResourceTable& resources);
Family menuFamily(app::Menus& menus, app::ResourceTable& resources);
Family pathFamily(const context::ApplicationConfig& config);

}  // namespace zuvo::core
