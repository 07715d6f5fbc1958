#pragma once
// The application: plugins in registration order, a setup hook, the windows of the
// configuration, the bridge. `AppBuilder::build` makes it; `App::run` runs the event loop on the
// main thread.

#include <concepts>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/runtime.hpp"
#include "zuvo/app/services.hpp"
#include "zuvo/app/status.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

using SetupHook = std::function<Status(Services&)>;

class App;

struct BuildOptions {
  bool automation = false;           // WebDriver may drive the window
  std::vector<std::string> arguments;  // the process's arguments, program first
  std::vector<AllowedCertificate> allowedCertificates;
};

class AppBuilder {
 public:
  AppBuilder();
  // A plugin that needs no service.
  AppBuilder& registerPlugin(std::unique_ptr<Plugin> plugin);
  // A plugin made at build time from the services its factory's parameters name.
  template <typename Make>
    requires(!std::convertible_to<Make, std::unique_ptr<Plugin>>)
  AppBuilder& registerPlugin(Make make) {
    factories_.push_back(pluginFactory(std::move(make)));
    return *this;
  }
  AppBuilder& setSetupHook(SetupHook hook);
  AppBuilder& setOptions(BuildOptions options);
  // Creates the window runtime with `createRuntime`, registers the core families and initialises
  // the plugins in registration order.
  std::expected<App, std::string> build(context::ApplicationContext context, const RuntimeFactory& createRuntime);
  // The same over a runtime already made (tests).
  std::expected<App, std::string> build(context::ApplicationContext context, std::unique_ptr<Runtime> runtime);

 private:
  std::expected<App, std::string> buildOn(context::ApplicationContext context, std::unique_ptr<Runtime> runtime);

  std::vector<PluginFactory> factories_;
  SetupHook setup_;
  BuildOptions options_;
};

class App {
 public:
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();
  // Creates the configured windows, runs the setup hook (a failure is fatal:
  // "Failed to setup app: …"), then the event loop. Returns only if the loop returns.
  int run();
  [[nodiscard]] Services& services() const;
  // Creates the configured windows and runs the setup hook without the loop (tests).
  Status start();

 private:
  friend class AppBuilder;
  struct State;
  explicit App(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace zuvo::app
