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
  // 1–3: crash reporting first, so everything after it is reported; our line before its report.
  crash::CrashGuard guard = crash::initCrashReporter(ZUVO_SENTRY_NATIVE_DSN, crashReporterSettings());
  crash::configureCrashScope(tagCrashScope);
  installOnPanic();

  // 4–6: the builder, the plugins in their fixed order, the setup hook.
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

  // 7: the context, built on its own thread from the compiled-in asset table.
  context::ApplicationContext context = buildContextOnThread(
      [table = assets::embeddedAssetTable()] { return context::buildApplicationContext(table); });

  // 8–10: build (window runtime, core families, plugins in order), then run.
  auto arguments = processArguments();
  bool automation = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) automation = automation || arguments[i] == "--automation";
  builder.setOptions(app::BuildOptions{automation, std::move(arguments)});
  auto application = builder.build(std::move(context));
  if (!application) fatal::fatal("error while running zuvo-shell application: " + application.error());
  application->run();

  // 11: only if the event loop ever returns.
  crash::closeCrashReporter(guard);
}

void programEntry() { startApplication(); }

}  // namespace zuvo::program
