#pragma once
// The framework's services, each small and on its own: a plugin is made by a factory whose
// parameters name the ones it uses, and gets those alone:
//
//   builder.registerPlugin([](app::ResourceTable& resources) { return makeThing(resources); });
//
// The setup hook, the program's own, sees them all.

#include <functional>
#include <memory>
#include <type_traits>

#include "zuvo/app/event_hub.hpp"
#include "zuvo/app/main_thread.hpp"
#include "zuvo/app/menus.hpp"
#include "zuvo/app/plugin.hpp"
#include "zuvo/app/process_controls.hpp"
#include "zuvo/app/resource_table.hpp"
#include "zuvo/app/window_registry.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

class Services {
 public:
  Services(context::ApplicationContext context, std::unique_ptr<Runtime> runtime, std::vector<std::string> arguments,
           std::function<void()> exitHandlers);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services();

  [[nodiscard]] const context::ApplicationContext& context() const { return context_; }
  [[nodiscard]] Runtime& runtime() { return *runtime_; }
  [[nodiscard]] MainThread& mainThread() { return *mainThread_; }
  [[nodiscard]] WindowRegistry& windows() { return *windows_; }
  [[nodiscard]] EventHub& events() { return *events_; }
  [[nodiscard]] ResourceTable& resources() { return *resources_; }
  [[nodiscard]] ProcessControls& process() { return *process_; }
  [[nodiscard]] Menus& menus() { return *menus_; }

  // The service of that type (what a plugin factory's parameter names); the context is read-only.
  template <typename T>
  [[nodiscard]] T& get() {
    using S = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<S, context::ApplicationContext> || std::is_same_v<S, context::ApplicationConfig>) {
      static_assert(std::is_const_v<T>, "the application's context is given read-only");
      if constexpr (std::is_same_v<S, context::ApplicationContext>) return context_;
      else return context_.config;
    } else if constexpr (std::is_same_v<S, MainThread>) return *mainThread_;
    else if constexpr (std::is_same_v<S, WindowRegistry>) return *windows_;
    else if constexpr (std::is_same_v<S, EventHub>) return *events_;
    else if constexpr (std::is_same_v<S, ResourceTable>) return *resources_;
    else if constexpr (std::is_same_v<S, ProcessControls>) return *process_;
    else if constexpr (std::is_same_v<S, Menus>) return *menus_;
    else static_assert(sizeof(S) == 0, "not a service a plugin can be given");
  }

 private:
  context::ApplicationContext context_;
  std::unique_ptr<Runtime> runtime_;  // destroyed after every service that reaches it
  std::shared_ptr<MainThread> mainThread_;
  std::shared_ptr<WindowRegistry> windows_;
  std::unique_ptr<EventHub> events_;
  std::shared_ptr<ResourceTable> resources_;
  std::unique_ptr<ProcessControls> process_;
  std::unique_ptr<Menus> menus_;
};

// Makes a plugin from the services it names.
using PluginFactory = std::function<std::unique_ptr<Plugin>(Services&)>;

namespace detail {
template <typename Make, typename Result, typename... Needs>
PluginFactory factoryFor(Make make, std::function<Result(Needs...)>*) {
  static_assert((std::is_lvalue_reference_v<Needs> && ...), "a plugin factory takes its services by reference");
  return [make = std::move(make)](Services& services) -> std::unique_ptr<Plugin> {
    return make(services.get<std::remove_reference_t<Needs>>()...);
  };
}
}  // namespace detail

// `make` is a callable (not a template) whose parameters are service references.
template <typename Make>
PluginFactory pluginFactory(Make make) {
  using Signature = decltype(std::function(make));
  return detail::factoryFor(std::move(make), static_cast<Signature*>(nullptr));
}

}  // namespace zuvo::app
