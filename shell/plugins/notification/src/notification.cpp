/*
 * Turns bridge commands into calls on one shared NotificationServer and maps its answers back to
 * JSON or a CommandError. The permission commands and notify are deferred: each hands its
 * Completion to the server, which calls it once an answer, error or time-out is in. Options are
 * validated before the server is touched, so bad input is refused as invalidInput, while server
 * failures come back as unavailable. The remaining command names are registered too, but only to
 * answer a fixed error.
 */
#include "zuvo/plugins/notification.hpp"

#include <glib.h>

#include <array>
#include <utility>

#include "notification_server.hpp"

namespace zuvo::plugins::notification {
namespace {

using bridge::CommandError;
using bridge::CommandResult;
using bridge::Completion;
using bridge::fail;
using bridge::Invocation;
using bridge::Json;
using enum bridge::ErrorCategory;

// The rest of the plugin's command set: channels, actions, pending and active notifications have
// no freedesktop counterpart here.
constexpr std::array kUnsupportedCommands = {
    "batch",          "cancel",     "check_permissions",     "create_channel", "delete_channel",
    "get_active",     "get_pending", "list_channels",        "permission_state", "register_action_types",
    "register_listener", "remove_active", "show",
};

// A missing option and a JSON null are treated alike: an error if required, otherwise an empty
// string. A present but empty string passes even when required, so a title of "" is accepted.
std::expected<std::string, CommandError> textOption(const Json& options, const char* name, bool required) {
  const auto found = options.find(name);
  if (found == options.end() || found->is_null()) {
    if (required) return fail(invalidInput, std::string("invalid args `options`: `") + name + "` is required");
    return std::string();
  }
  if (!found->is_string()) return fail(invalidInput, std::string("invalid args `options`: `") + name + "` must be a string");
  auto text = found->get<std::string>();
  // The text later becomes a GVariant string built from c_str(), which must be valid UTF-8. Given
  // a length, GLib also rejects embedded NUL bytes, which would otherwise cut the text short.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return fail(invalidInput, std::string("invalid args `options`: `") + name + "` is not valid UTF-8");
  return text;
}

class NotificationPlugin final : public app::Plugin {
 public:
  explicit NotificationPlugin(NotificationSettings settings)
      : server_(std::make_shared<NotificationServer>(std::move(settings.appName), settings.replyTimeout)) {}

  std::string_view name() const override { return "notification"; }

  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    auto deferred = [&](const char* name, void (NotificationPlugin::*start)(Invocation&, Completion)) {
      // The handler keeps a bare this, so the commands must not be called once the plugin is gone.
      out.push_back({name, bridge::Execution::deferred, {},
                     [this, start](Invocation& inv, Completion done) { (this->*start)(inv, std::move(done)); }});
    };
    deferred("is_permission_granted", &NotificationPlugin::isPermissionGranted);
    deferred("request_permission", &NotificationPlugin::requestPermission);
    deferred("notify", &NotificationPlugin::notify);
    for (const char* command : kUnsupportedCommands) {
      out.push_back({command, bridge::Execution::mainThread,
                     [](Invocation&) -> CommandResult { return fail(unavailable, std::string(kUnsupportedText)); }, {}});
    }
    return out;
  }

 private:
  // No per-program permission on Linux: granted whenever a notification server answers.
  void whenServerAnswers(Completion done, Json granted) {
    // The capability list itself is ignored; only whether the server answered matters.
    server_->capabilities([done = std::move(done), granted = std::move(granted)](auto answer) {
      if (!answer) return done(fail(unavailable, answer.error()));
      done(granted);
    });
  }

  void isPermissionGranted(Invocation&, Completion done) { whenServerAnswers(std::move(done), Json(true)); }
  void requestPermission(Invocation&, Completion done) { whenServerAnswers(std::move(done), Json("granted")); }

  void notify(Invocation& inv, Completion done) {
    const auto options = inv.args.find("options");
    if (options == inv.args.end() || !options->is_object())
      return done(fail(invalidInput, "invalid args `options`: expected an object with a title"));
    auto title = textOption(*options, "title", true);
    if (!title) return done(std::unexpected(title.error()));
    auto body = textOption(*options, "body", false);
    if (!body) return done(std::unexpected(body.error()));
    server_->notify(std::move(*title), std::move(*body), [done = std::move(done)](Answer<std::uint32_t> id) {
      if (!id) return done(fail(unavailable, id.error()));
      done(Json(*id));
    });
  }

  // Held by shared_ptr because the server calls shared_from_this() to stay alive during pending
  // calls.
  std::shared_ptr<NotificationServer> server_;
};

}  // namespace

std::unique_ptr<app::Plugin> createNotificationPlugin() { return createNotificationPlugin(NotificationSettings{}); }

std::unique_ptr<app::Plugin> createNotificationPlugin(NotificationSettings settings) {
  return std::make_unique<NotificationPlugin>(std::move(settings));
}

}  // namespace zuvo::plugins::notification
