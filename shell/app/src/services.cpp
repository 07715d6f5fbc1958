/*
 * Builds the application's services and wires them together, so that they share one runtime and
 * one window registry.
 */
#include "zuvo/app/services.hpp"

namespace zuvo::app {

// Members are initialised in their declaration order, so the class must declare runtime_ before
// mainThread_, and that before windows_.
Services::Services(context::ApplicationContext context, std::unique_ptr<Runtime> runtime,
                   std::vector<std::string> arguments, std::function<void()> exitHandlers)
    : context_(std::move(context)),
      runtime_(std::move(runtime)),
      mainThread_(std::make_shared<MainThread>(*runtime_)),
      windows_(std::make_shared<WindowRegistry>(*mainThread_)),
      events_(std::make_unique<EventHub>(*windows_)),
      resources_(std::make_shared<ResourceTable>()),
      process_(std::make_unique<ProcessControls>(std::move(arguments), std::move(exitHandlers))),
      menus_(std::make_unique<Menus>()) {}

Services::~Services() = default;

}  // namespace zuvo::app
