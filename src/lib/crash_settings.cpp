/*
 * Fills in fixed crash report settings; a build that defines ZUVO_CRASH_CA_FILE also sets the CA
 * file.
 */
#include "zuvo/program/program.hpp"

namespace zuvo::program {

crash::CrashReporterSettings crashReporterSettings() {
  crash::CrashReporterSettings settings;
  settings.release = "zuvo-terminal@1.1.23";
  settings.environment = "production";
  settings.serverName = "zuvo-desktop";
  settings.attachStacktrace = true;
#ifdef ZUVO_CRASH_CA_FILE
  settings.caFile = ZUVO_CRASH_CA_FILE;
#endif
  return settings;
}

}  // namespace zuvo::program
