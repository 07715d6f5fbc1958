#pragma once
// The application: plugins in registration order, a setup hook, the windows of the
// configuration, the bridge. `AppBuilder::build` makes it; `App::run` runs the event loop on the
// main thread.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zuvo/app/handle.hpp"
#include "zuvo/app/runtime.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

using SetupHook = std::function<Status(AppHandle&)>;

class App;

struct BuildOptions {
  bool automation = false;           // WebDriver may drive the window
  std::vector<std::string> arguments;  // the process's arguments, program first
};

class AppBuilder {
 public:
  AppBuilder();
  AppBuilder& registerPlugin(std::unique_ptr<Plugin> plugin);
  AppBuilder& setSetupHook(SetupHook hook);
  AppBuilder& setOptions(BuildOptions options);
  // Creates the window runtime, registers the core families and initialises the plugins in
  // registration order.
  std::expected<App, std::string> build(context::ApplicationContext context);
  // The same over a given runtime (tests).
  std::expected<App, std::string> build(context::ApplicationContext context, std::unique_ptr<Runtime> runtime);

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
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
  [[nodiscard]] std::shared_ptr<AppHandle> handle() const;
  // Creates the configured windows and runs the setup hook without the loop (tests).
  Status start();

 private:
  friend class AppBuilder;
  struct State;
  explicit App(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace zuvo::app
