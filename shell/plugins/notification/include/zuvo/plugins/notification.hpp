#pragma once
// The notification plugin: desktop notifications through the freedesktop notification service on
// the session bus. Every call is asynchronous with a bounded reply time; the main loop never waits
// on the bus. Linux has no per-program permission: it is granted whenever a notification server
// answers. Commands of the plugin's set that Linux has no counterpart for answer so.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "zuvo/app/plugin.hpp"

namespace zuvo::plugins::notification {

inline constexpr std::string_view kUnsupportedText = "not supported on this platform";

struct NotificationSettings {
  // The name the server shows for the program.
  std::string appName = "Zuvo Terminal";
  // The longest a command waits for the bus and the server, in all.
  std::chrono::milliseconds replyTimeout{5000};
};

std::unique_ptr<app::Plugin> createNotificationPlugin();
std::unique_ptr<app::Plugin> createNotificationPlugin(NotificationSettings settings);

// The body as a server that reads markup shows it as typed: `&`, `<` and `>` escaped.
[[nodiscard]] std::string escapeBodyMarkup(std::string_view body);

}  // namespace zuvo::plugins::notification
