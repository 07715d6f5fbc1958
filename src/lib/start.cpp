#include "zuvo/app/app.hpp"
#include "zuvo/assets/embedded.hpp"
#include "zuvo/plugins/http.hpp"
#include "zuvo/plugins/notification.hpp"
#include "zuvo/plugins/opener.hpp"
#include "zuvo/plugins/process.hpp"
#include "zuvo/plugins/single_instance.hpp"
#include "zuvo/plugins/store.hpp"
#include "zuvo/program/program.hpp"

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

}  // namespace

void startApplication() {
  // Crash reporting first, so everything after it is reported; our panic line before its report.
  crash::CrashGuard guard = crash::initCrashReporter(ZUVO_SENTRY_NATIVE_DSN, crashReporterSettings());
  crash::configureCrashScope(tagCrashScope);
  installOnPanic();

  // The builder, the plugins in their fixed order, and the setup hook that installs the menu.
  app::AppBuilder builder;
  builder.registerPlugin(plugins::single_instance::createSingleInstancePlugin(onSecondInstance));
  // The updater plugin (endpoints, public key and install mode from its settings) registers here.
  // The deep-link plugin (schemes from its settings) registers here.
  builder.registerPlugin(plugins::process::createProcessPlugin());
  builder.registerPlugin(plugins::store::buildStorePlugin(plugins::store::newStoreBuilder()));
  builder.registerPlugin(plugins::opener::createOpenerPlugin(true));
  builder.registerPlugin(plugins::http::createHttpPlugin(httpSettings()));
  builder.registerPlugin(plugins::notification::createNotificationPlugin());
  builder.setSetupHook(installAppMenu);

  // The application context, built on its own thread from the compiled-in asset table.
  context::ApplicationContext context = buildContextOnThread(
      [table = assets::embeddedAssetTable()] { return context::buildApplicationContext(table); });

  // Build (window runtime, core command families, plugins in order), then run the event loop.
  auto arguments = processArguments();
  bool automation = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) automation = automation || arguments[i] == "--automation";
  builder.setOptions(app::BuildOptions{automation, std::move(arguments)});
  auto application = builder.build(std::move(context));
  if (!application) fatal::fatal("error while running zuvo-shell application: " + application.error());
  application->run();

  // Only reached if the event loop ever returns: the crash reporter ends last.
  crash::closeCrashReporter(guard);
}

void programEntry() { startApplication(); }

}  // namespace zuvo::program
