#include "zuvo/app/app.hpp"
#include "zuvo/assets/embedded.hpp"
#include "zuvo/gtk/runtime.hpp"
#include "zuvo/plugins/deep_link.hpp"
#include "zuvo/plugins/http.hpp"
#include "zuvo/plugins/notification.hpp"
#include "zuvo/plugins/opener.hpp"
#include "zuvo/plugins/process.hpp"
#include "zuvo/plugins/single_instance.hpp"
#include "zuvo/plugins/store.hpp"
#include "zuvo/plugins/updater.hpp"
#include "zuvo/program/program.hpp"
#include "zuvo/trace/startup_trace.hpp"

#ifndef ZUVO_SENTRY_NATIVE_DSN
#error "ZUVO_SENTRY_NATIVE_DSN must be set by the build"
#endif

namespace zuvo::program {
namespace {

plugins::http::HttpSettings httpSettings() {
  plugins::http::HttpSettings settings;
#ifdef ZUVO_HTTP_EXTRA_CA_FILE
  settings.extraCaFile = ZUVO_HTTP_EXTRA_CA_FILE;  // the local configuration's stand-in CA
#endif
  return settings;
}

plugins::updater::UpdaterOptions updaterOptions(const context::ApplicationConfig& config,
                                                const app::ProcessControls& process) {
  plugins::updater::UpdaterOptions options{config.version, process.executablePath(), std::nullopt};
#ifdef ZUVO_HTTP_EXTRA_CA_FILE
  options.caFile = ZUVO_HTTP_EXTRA_CA_FILE;  // the local configuration's stand-in CA, and nothing else
#endif
  return options;
}

std::vector<app::AllowedCertificate> allowedCertificates() {
#ifdef ZUVO_STANDIN_SERVER_CERT
  return {app::AllowedCertificate{ZUVO_STANDIN_SERVER_CERT, ZUVO_STANDIN_HOST}};  // the local configuration
#else
  return {};
#endif
}

}  // namespace

void startApplication() {
  // Crash reporting first, so everything after it is reported; our panic line before its report.
  crash::CrashGuard guard = crash::initCrashReporter(ZUVO_SENTRY_NATIVE_DSN, crashReporterSettings());
  crash::configureCrashScope(tagCrashScope);
  installOnPanic();
  trace::startupMark("crash reporting ready");

  // The builder, the plugins in their fixed order, and the setup hook that installs the menu.
  app::AppBuilder builder;
  // Each plugin is made from the services its factory names, and sees those alone.
  builder.registerPlugin([](const context::ApplicationConfig& config, app::ProcessControls& process,
                            app::MainThread& mainThread, app::WindowRegistry& windows) {
    return plugins::single_instance::createSingleInstancePlugin(
        config, process, mainThread, [&windows](std::vector<std::string> arguments, std::string cwd) {
          onSecondInstance(windows, std::move(arguments), std::move(cwd));
        });
  });
  // The updater: endpoints and public key from its settings; it replaces the installed executable.
  builder.registerPlugin([](const context::ApplicationConfig& config, app::ResourceTable& resources,
                            app::WindowRegistry& windows, app::ProcessControls& process) {
    return plugins::updater::createUpdaterPlugin(resources, windows, updaterOptions(config, process));
  });
  builder.registerPlugin([](app::ProcessControls& process, app::EventHub& events) {
    return plugins::deep_link::createDeepLinkPlugin(process, events);
  });
  builder.registerPlugin([](app::ProcessControls& process) { return plugins::process::createProcessPlugin(process); });
  builder.registerPlugin([](const context::ApplicationConfig& config, app::ResourceTable& resources,
                            app::MainThread& mainThread, app::EventHub& events) {
    // Where the session's tokens are kept reaches the page as an event, from whichever thread
    // the keyring answered on.
    auto report = [main = mainThread.weak_from_this(), &events](const plugins::store::Protection& protection) {
      const auto thread = main.lock();
      if (!thread) return;
      thread->post([&events, payload = app::Json{{"path", protection.path},
                                                  {"state", protection.state},
                                                  {"reason", protection.reason}}] {
        events.emit(plugins::store::kProtectionEvent, payload);
      });
    };
    return plugins::store::buildStorePlugin(plugins::store::newStoreBuilder().onProtection(std::move(report)), config,
                                            resources);
  });
  builder.registerPlugin([](const context::ApplicationConfig& config) {
    return plugins::opener::createOpenerPlugin(config, true);
  });
  builder.registerPlugin([](app::ResourceTable& resources) {
    return plugins::http::createHttpPlugin(resources, httpSettings());
  });
  builder.registerPlugin(plugins::notification::createNotificationPlugin());
  builder.setSetupHook([](app::Services& services) { return installAppMenu(services.menus()); });

  // The application context, built on its own thread from the compiled-in asset table.
  context::ApplicationContext context = buildContextOnThread(
      [table = assets::embeddedAssetTable()] { return context::buildApplicationContext(table); });
  trace::startupMark("application context built");

  // Build (window runtime, core command families, plugins in order), then run the event loop.
  auto arguments = processArguments();
  bool automation = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) automation = automation || arguments[i] == "--automation";
  builder.setOptions(app::BuildOptions{automation, std::move(arguments), allowedCertificates()});
  auto application = builder.build(std::move(context), gtk::createRuntime);
  if (!application) fatal::fatal("error while running zuvo-shell application: " + application.error());
  trace::startupMark("application built");
  application->run();

  // Only reached if the event loop ever returns: the crash reporter ends last.
  crash::closeCrashReporter(guard);
}

void programEntry() { startApplication(); }

}  // namespace zuvo::program
