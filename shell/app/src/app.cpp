/*
 * Turns a program's context, plugins and setup hook into a running application. Building starts
 * the assets, makes the services on the runtime, makes and initialises the plugins in registration
 * order, fills one command table, and joins it with the task pool and main thread in the bridge.
 * Running opens the configured windows, calls the setup hook, enters the event loop and cleans up
 * after it. A page's calls go from its window's IPC handler to the bridge, its files through the
 * scheme handler. Callbacks keep raw pointers into the heap-held state, which must outlive them
 * and stay at one address.
 */
#include "zuvo/app/app.hpp"

#include <iostream>
#include <optional>
#include <thread>

#include "zuvo/assets/server.hpp"
#include "zuvo/app/origin.hpp"
#include "zuvo/bridge/bridge.hpp"
#include "zuvo/bridge/invoke_key.hpp"
#include "zuvo/bridge/page_scripts.hpp"
#include "zuvo/bridge/task_pool.hpp"
#include "zuvo/core/core.hpp"
#include "zuvo/fatal/hook.hpp"
#include "zuvo/trace/startup_trace.hpp"

namespace zuvo::app {

// Destroyed bottom up: the pool first (its running tasks finish while the plugins they call
// still exist), then the plugins, then the services they were given.
struct App::State {
  std::unique_ptr<Services> services;
  std::vector<std::unique_ptr<Plugin>> plugins;
  bridge::CommandTable commands;
  std::optional<bridge::TaskPool> pool;
  std::optional<bridge::Bridge> bridge;
  SetupHook setup;
  // Made once per build and given both to the bridge and to each window's init script, so the two
  // sides hold the same key.
  std::string invokeKey;
  bool started = false;
};

namespace {

// hardware_concurrency may answer 0 for unknown, which gives 2 workers; otherwise the count is
// capped at 4, so 1 core gives 1 and 16 give 4.
std::size_t poolWorkers() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 2 : std::min<std::size_t>(n, 4);
}

// Answers one scheme request. A missing asset becomes 404 and any other asset error 500, both with
// a short plain text body; the policy header is set just when the served asset carries one.
SchemeResponse serve(const assets::AssetProvider& provider, const std::string& policy, std::string_view path) {
  auto served = assets::serveAsset(provider, path, policy);
  SchemeResponse response;
  if (!served) {
    const bool missing = served.error() == assets::AssetError::notFound;
    response.status = missing ? 404 : 500;
    response.mimeType = "text/plain";
    const std::string text = missing ? "not found" : "asset could not be read";
    response.body.assign(text.begin(), text.end());
    return response;
  }
  response.mimeType = served->mimeType;
  response.body = std::move(served->body);
  if (served->contentSecurityPolicy) response.headers["Content-Security-Policy"] = *served->contentSecurityPolicy;
  return response;
}

}  // namespace

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::registerPlugin(std::unique_ptr<Plugin> plugin) {
  // PluginFactory is a std::function, which needs a copyable callable, so the move-only plugin
  // sits behind a shared_ptr. The plugin is moved out on the first call; a second call would yield
  // null.
  factories_.push_back([made = std::make_shared<std::unique_ptr<Plugin>>(std::move(plugin))](Services&) {
    return std::move(*made);
  });
  return *this;
}

AppBuilder& AppBuilder::setSetupHook(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::setOptions(BuildOptions options) {
  options_ = std::move(options);
  return *this;
}

std::expected<App, std::string> AppBuilder::build(context::ApplicationContext context,
                                                  const RuntimeFactory& createRuntime) {
  // First, so whatever the assets prepare in the background overlaps the runtime's start.
  context.assets->setup();
  RuntimeOptions options;
  options.automation = options_.automation;
  options.applicationName = context.config.productName;
  options.applicationVersion = context.config.version;
  options.applicationId = context.config.identifier;
  options.allowedCertificates = options_.allowedCertificates;
  auto runtime = createRuntime(options);
  if (!runtime) return std::unexpected(runtime.error());
  trace::startupMark("window runtime created");
  return buildOn(std::move(context), std::move(*runtime));
}

std::expected<App, std::string> AppBuilder::build(context::ApplicationContext context,
                                                  std::unique_ptr<Runtime> runtime) {
  // buildOn does not start the assets, so this overload must do it too, even though the runtime
  // already exists.
  context.assets->setup();
  return buildOn(std::move(context), std::move(runtime));
}

std::expected<App, std::string> AppBuilder::buildOn(context::ApplicationContext context,
                                                    std::unique_ptr<Runtime> runtime) {
  // The web-view runtime folder is fixed only when the bundle settings name one; this back end
  // has no such folder, so nothing to set.
  auto state = std::make_unique<App::State>();
  state->setup = std::move(setup_);
  state->invokeKey = bridge::newInvokeKey();
  App::State* raw = state.get();
  // The plugins do not exist yet; the raw pointer lets the handler find them at exit. It stays
  // valid when App is moved, as only the unique_ptr moves and State keeps its address.
  state->services = std::make_unique<Services>(std::move(context), std::move(runtime), options_.arguments, [raw] {
    for (auto& plugin : raw->plugins) plugin->onExit();
  });
  Services& services = *state->services;

  for (auto& family : core::coreFamilies(services))
    for (auto& command : family.commands)
      if (!state->commands.add(family.name, std::move(command)))
        return std::unexpected("duplicate command in core family " + family.name);
  // Streamed results travel on channels (app/channel.hpp) that a command makes from the page's
  // callback id; byte results travel as ArrayBuffer replies.

  for (auto& make : factories_) state->plugins.push_back(make(services));
  factories_.clear();
  for (auto& plugin : state->plugins) {
    const auto& settings = services.context().config.plugins;
    const auto entry = settings.find(plugin->name());
    static const Json none;
    // A plugin with no settings entry for its name gets the empty Json. Its commands are collected
    // only after it has initialised, so commands() may build on what initialize set up.
    auto initialised = plugin->initialize(entry == settings.end() ? none : entry->second);
    if (!initialised)
      return std::unexpected("plugin " + std::string(plugin->name()) + " failed to initialize: " + initialised.error());
    if (trace::startupTraceEnabled()) trace::startupMark("plugin " + std::string(plugin->name()) + " set up");
    for (auto& command : plugin->commands())
      if (!state->commands.add(plugin->name(), std::move(command)))
        return std::unexpected("plugin " + std::string(plugin->name()) + " registers a command twice");
  }

  state->pool.emplace(poolWorkers());
  std::weak_ptr<MainThread> mainThread = services.mainThread().weak_from_this();
  bridge::TaskPool* pool = &*state->pool;
  state->bridge.emplace(bridge::BridgeDeps{
      &services.context().authority,
      &state->commands,
      [pool](std::function<void()> task) { pool->submit(std::move(task)); },
      [mainThread](std::function<void()> task) {
        if (auto main = mainThread.lock()) main->post(std::move(task));
      },
      state->invokeKey,
      std::string(kAppOrigin),
  });

  // The handler keeps a raw pointer to the provider: Services holds it through the context, which
  // is declared before the runtime and so destroyed after it.
  const auto* provider = services.context().assets.get();
  std::string policy = services.context().config.app.security.contentSecurityPolicy;
  services.runtime().registerScheme(
      [provider, policy](std::string_view path) { return serve(*provider, policy, path); });
  return App(std::move(state));
}

App::App(std::unique_ptr<State> state) : state_(std::move(state)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

Services& App::services() const { return *state_->services; }

Status App::start() {
  if (state_->started) return {};
  // Set before the work, so run() after an explicit start() opens no second set of windows.
  state_->started = true;
  Services& services = *state_->services;
  for (const auto& settings : services.context().config.app.windows) {
    if (!settings.create) continue;
    WindowOptions options;
    options.settings = &settings;
    options.icon = services.context().defaultWindowIcon;
    options.startUrl = settings.url.kind == context::WindowUrl::Kind::app
                        ? std::string(kAppOrigin) + "/" + settings.url.value
                        : settings.url.value;
    options.trustedOrigin = std::string(kAppOrigin);
    options.initScript = bridge::internalsScript(state_->invokeKey, settings.label, settings.label);
    // The semicolon keeps a script with no final one from running on into the next, as when two
    // adjacent parenthesised functions are read as a call.
    for (const auto& plugin : state_->plugins)
      if (auto script = plugin->pageScript(); !script.empty()) options.initScript += ";\n" + script;
    options.bridgeScript = bridge::bridgeWorldScript();
    const bridge::Bridge* bridgePtr = &*state_->bridge;
    options.onIpc = [bridgePtr](IpcCall call, IpcReply reply) { bridgePtr->handle(std::move(call), std::move(reply)); };
    // An outward link followed in the view goes to the opener, through its checked command, as
    // if the page had asked for it.
    options.onOutwardNavigation = [bridgePtr, key = state_->invokeKey, label = settings.label](std::string url) {
      Json message{{"cmd", "plugin:opener|open_url"}, {"key", key}, {"args", {{"url", url}}}};
      bridgePtr->handle(IpcCall{label, label, std::string(kAppOrigin) + "/", std::move(message)},
                        [url](bridge::CommandResult result) {
                          if (!result) std::cerr << "[navigation] not opened: " << url << ": " << result.error().message << '\n';
                        });
    };
    std::weak_ptr<WindowRegistry> windows = services.windows().weak_from_this();
    // Order matters: the listeners go first, then the window, and only then can an empty label
    // list show that the last one closed, which ends the process with code 0. The weak pointer
    // also guards `services`: during teardown the registry goes before the runtime, so a close
    // reported then returns early.
    options.onClosed = [windows, &services, label = settings.label] {
      auto alive = windows.lock();
      if (!alive) return;
      services.events().forgetWebview(label);
      alive->remove(label);
      if (alive->labels().empty()) services.process().exit(0);
    };
    auto window = services.runtime().createWindow(std::move(options));
    if (!window) return std::unexpected("window " + settings.label + ": " + window.error());
    // A window of the configuration has no menu of its own: it shows the application-wide one.
    services.windows().add(std::move(*window), true);
    if (trace::startupTraceEnabled()) trace::startupMark("window " + settings.label + " created");
  }
  // Runs after the configured windows exist, so the hook can look them up, and before run() enters
  // the event loop. A failing hook goes to fatal here, whereas a window that could not be created
  // is returned to the caller.
  if (state_->setup) {
    auto done = state_->setup(services);
    if (!done) fatal::fatal("Failed to setup app: " + done.error());
    trace::startupMark("setup hook done");
  }
  return {};
}

int App::run() {
  if (auto started = start(); !started) fatal::fatal("error while running zuvo-shell application: " + started.error());
  if (trace::startupTraceEnabled()) state_->services->mainThread().post([] { trace::startupMark("event loop running"); });
  const int code = state_->services->runtime().run();
  state_->services->process().cleanupBeforeExit();
  return code;
}

}  // namespace zuvo::app
