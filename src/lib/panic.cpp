#include <unistd.h>

#include "zuvo/program/program.hpp"

namespace zuvo::program {

std::string panicLine(const fatal::FatalInfo& info) {
  std::string line = "[zuvo-";
  line += kNativeLayer;
  line += "-panic] at ";
  line += info.location.file;
  line += ':';
  line += std::to_string(info.location.line);
  line += ": ";
  line += fatal::payloadText(info.payload).value_or(kNonStringPayload);
  line += '\n';
  return line;
}

void onPanic(const fatal::Hook& previous, const fatal::FatalInfo& info) {
  const std::string line = panicLine(info);
  // One write, so lines of fatal errors on several threads never interleave; with no standard
  // error attached the write just fails.
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  if (previous) previous(info);
}

void tagCrashScope(crash::Scope& scope) {
  scope.setScopeTag("distribution_channel", "direct");
  scope.setScopeTag("layer", std::string(kNativeLayer));
}

void installOnPanic() {
  fatal::installPanicHook([previous = fatal::takePanicHook()](const fatal::FatalInfo& info) { onPanic(previous, info); });
}

}  // namespace zuvo::program
