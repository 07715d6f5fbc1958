#pragma once
// A plugin: a name, its commands, an optional page script and exit handler. What else it may
// touch (windows, events, resources, the process, the main thread) it is given when it is made:
// see services.hpp.

#include <string>
#include <string_view>
#include <vector>

#include "zuvo/app/status.hpp"
#include "zuvo/bridge/command.hpp"

namespace zuvo::app {

using bridge::Command;
using bridge::Json;

class Plugin {
 public:
  virtual ~Plugin() = default;
  [[nodiscard]] virtual std::string_view name() const = 0;
  // Called once, in registration order, before any window exists. `settings` is the plugin's
  // entry of the configuration, or null.
  virtual Status initialize(const Json& settings) {
    (void)settings;
    return {};
  }
  [[nodiscard]] virtual std::vector<Command> commands() { return {}; }
  // A script added to every window's page at document start (main frame), after the internals.
  [[nodiscard]] virtual std::string pageScript() const { return {}; }
  // Application exit, in registration order.
  virtual void onExit() {}
};

}  // namespace zuvo::app
