#pragma once
// The program: start-up routine, fatal-error hook, setup hook and second-start callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/app/menus.hpp"
#include "zuvo/app/status.hpp"
#include "zuvo/app/window_registry.hpp"
#include "zuvo/context/context.hpp"
#include "zuvo/crash/reporter.hpp"
#include "zuvo/fatal/hook.hpp"

namespace zuvo::program {

// The native layer's name: the crash scope tag `layer` and part of the fatal-error prefix.
inline constexpr std::string_view kNativeLayer = "native";
inline constexpr std::string_view kNonStringPayload = "<non-string panic payload>";
inline constexpr std::string_view kContextPanicLine = "the generated zuvo-shell context panicked at creation.\n";
inline constexpr std::string_view kContextThreadName = "zuvo-shell: app context creation";
inline constexpr std::size_t kContextThreadStack = 8u * 1024u * 1024u;

// The executable's entry routine: calls startApplication and nothing else.
void programEntry();

// Crash reporting, fatal hook, plugins, setup hook, the context on its own thread, then the
// framework's event loop. Returns only if the loop does.
void startApplication();

// The settings handed to the crash reporter.
crash::CrashReporterSettings crashReporterSettings();
void tagCrashScope(crash::Scope& scope);

// The fatal line for one error: "[zuvo-native-panic] at file:line: message\n".
std::string panicLine(const fatal::FatalInfo& info);
// Writes the line, then hands the error on to `previous` unchanged.
void onPanic(const fatal::Hook& previous, const fatal::FatalInfo& info);
// Puts onPanic in front of the installed hook, which it then owns.
void installOnPanic();

// Runs `build` on the context-construction thread (32-character name, 8 MiB stack) and waits
// for it. A fatal error inside: the context line on standard error and exit code 101.
context::ApplicationContext buildContextOnThread(std::function<context::ApplicationContext()> build);

// The setup hook: an empty application-wide menu.
app::Status installAppMenu(app::Menus& menus);

// The running copy's answer to a second start: unminimize, show and focus "main".
void onSecondInstance(app::WindowRegistry& windows, std::vector<std::string> arguments, std::string workingDirectory);

// The process's arguments, program first, as the system started it.
std::vector<std::string> processArguments();

}  // namespace zuvo::program
