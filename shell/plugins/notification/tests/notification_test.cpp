// The notification plugin against a notification server of the test's own on a private session
// bus (ctest runs this under dbus-run-session): what reaches the server, the escaping by its
// capabilities, and the clear errors when there is no bus, no server or no answer, while the main
// loop keeps running.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"
#include "zuvo/plugins/notification.hpp"

namespace zuvo::plugins::notification {
namespace {

using bridge::CommandError;
using bridge::CommandResult;
using bridge::Json;
using enum bridge::ErrorCategory;
namespace fs = std::filesystem;

// A fake server process; ended and waited for when it goes.
class FakeServer {
 public:
  // Returns only once the process has printed "ready", meaning it owns the bus name, so a test's
  // first call cannot run ahead of it. End of output or another line throws.
  FakeServer(const fs::path& record, const std::string& capabilities, const std::string& mode) {
    glib::ErrorSlot error;
    process_.reset(g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, error.out(), ZUVO_FAKE_NOTIFICATION_SERVER,
                                    "--record", record.c_str(), "--capabilities", capabilities.c_str(), "--mode",
                                    mode.c_str(), nullptr));
    if (!process_) throw std::runtime_error(error.message());
    glib::GObjectPtr<GDataInputStream> out(g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_.get())));
    glib::Owned<char, g_free> line(g_data_input_stream_read_line(out.get(), nullptr, nullptr, error.out()));
    if (!line || std::string(line.get()) != "ready") throw std::runtime_error("the fake server did not start");
  }
  ~FakeServer() {
    // Waiting after the kill makes sure the process is gone before a test deletes the record
    // folder or the next one starts its own server.
    g_subprocess_force_exit(process_.get());
    g_subprocess_wait(process_.get(), nullptr, nullptr);
  }
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

 private:
  glib::GObjectPtr<GSubprocess> process_;
};

// Each test gets a fresh plugin and an empty record; the fake server runs only in tests that call
// serve().
class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zuvo-notification-test-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::remove(record());
    make({});
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(folder_);
  }

  void make(NotificationSettings settings) {
    // The stored handlers point into the old plugin, so they are dropped before it is replaced.
    commands_.clear();
    plugin_ = createNotificationPlugin(std::move(settings));
    for (auto& command : plugin_->commands()) commands_.emplace(command.name, std::move(command));
  }
  void serve(const std::string& capabilities, const std::string& mode = "answer") {
    server_.emplace(record(), capabilities, mode);
  }
  fs::path record() const { return folder_ / "calls.jsonl"; }

  // A missing file reads as no calls, since the fake server creates it on the first one.
  std::vector<Json> calls() const {
    std::vector<Json> out;
    std::ifstream in(record());
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }

  // Runs a command to its completion on this thread's main loop; counts the loop's turns meanwhile.
  CommandResult call(const std::string& name, Json args = Json::object()) {
    const auto& command = commands_.at(name);
    bridge::Invocation inv;
    inv.args = std::move(args);
    if (command.execution != bridge::Execution::deferred) return command.run(inv);
    std::optional<CommandResult> result;
    command.start(inv, [&](CommandResult r) {
      if (!result) result = std::move(r);
    });
    // Read before the loop turns, so it is true only if start itself completed the command.
    settledAtOnce_ = result.has_value();
    ticks_ = 0;
    // Fires every 10 ms, which shows the loop is not blocked. It also wakes the blocking iteration
    // below, so the 20 second limit is checked even when nothing else happens.
    glib::Owned<GSource, g_source_unref> ticker(g_timeout_source_new(10));
    g_source_set_callback(
        ticker.get(),
        [](gpointer data) -> gboolean {
          ++*static_cast<int*>(data);
          return G_SOURCE_CONTINUE;
        },
        &ticks_, nullptr);
    g_source_attach(ticker.get(), nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!result && std::chrono::steady_clock::now() < give_up) g_main_context_iteration(nullptr, TRUE);
    // Without this the source would stay attached and keep writing to ticks_ through its pointer.
    g_source_destroy(ticker.get());
    if (!result) return bridge::fail(internal, "the command never settled");
    return *result;
  }

  // Only for a success that holds Json: std::get throws on another alternative, and an error has
  // nothing to dereference.
  static Json json(const CommandResult& result) { return std::get<Json>(*result); }

  fs::path folder_;
  std::unique_ptr<app::Plugin> plugin_;
  std::map<std::string, app::Command> commands_;
  std::optional<FakeServer> server_;
  bool settledAtOnce_ = false;
  int ticks_ = 0;
};

// Holds all three characters that get escaped plus a non-ASCII dash, so both the raw and the
// escaped form can be checked.
const Json kAlert = {{"options", {{"title", "AAPL alert"}, {"body", "Alert when AAPL < $180 — <b>buy</b> & hold"}}}};

TEST_F(NotificationTest, PostsExactlyTheTitleAndBodyAndAnswersTheServersId) {
  serve("body,actions");
  const auto first = call("notify", kAlert);
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(json(first), Json(1));
  EXPECT_EQ(json(call("notify", kAlert)), Json(2));
  const auto received = calls();
  // Each notify makes two calls, GetCapabilities and then Notify, so two notifications leave four
  // records, the Notify ones at indexes 1 and 3.
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0]["method"], "GetCapabilities");
  EXPECT_EQ(received[1], (Json{{"method", "Notify"},
                               {"appName", "Zuvo Terminal"},
                               {"replacesId", 0},
                               {"icon", ""},
                               {"summary", "AAPL alert"},
                               {"body", "Alert when AAPL < $180 — <b>buy</b> & hold"},
                               {"actions", Json::array()},
                               {"hints", 0},
                               {"expireTimeout", -1}}));
}

TEST_F(NotificationTest, EscapesTheBodyOnlyForAServerThatReadsMarkup) {
  serve("body,body-markup");
  ASSERT_TRUE(call("notify", kAlert).has_value());
  const auto received = calls();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1]["body"], "Alert when AAPL &lt; $180 — &lt;b&gt;buy&lt;/b&gt; &amp; hold");
  EXPECT_EQ(received[1]["summary"], "AAPL alert");
}

TEST_F(NotificationTest, GrantsPermissionWhenAServerAnswers) {
  serve("body");
  EXPECT_EQ(json(call("is_permission_granted")), Json(true));
  EXPECT_EQ(json(call("request_permission")), Json("granted"));
  // The reply has to come through the main loop, so completing inside start would mean the call
  // blocked.
  EXPECT_FALSE(settledAtOnce_);
}

// With serve() never called, nobody owns the name and the bus itself reports the failure. The
// permission commands ignore the alert arguments.
TEST_F(NotificationTest, FailsClearlyWithoutAServer) {
  for (const char* command : {"is_permission_granted", "request_permission", "notify"}) {
    SCOPED_TRACE(command);
    const auto failed = call(command, kAlert);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), (CommandError{unavailable, "No desktop notification server is running"}));
  }
}

// The refusal already hits GetCapabilities, so Notify is never sent. The expected text shows that
// the "GDBus.Error:" prefix and error name are stripped.
TEST_F(NotificationTest, PassesOnAServersRefusal) {
  serve("body", "error");
  const auto failed = call("notify", kAlert);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (CommandError{unavailable, "The desktop notification server refused the call: refused by the test server"}));
}

TEST_F(NotificationTest, GivesUpOnASilentServerWhileTheMainLoopRunsOn) {
  make({.replyTimeout = std::chrono::milliseconds(300)});
  serve("body", "silent");
  const auto started = std::chrono::steady_clock::now();
  const auto failed = call("notify", kAlert);
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (CommandError{unavailable, "The desktop notification server did not answer within 300 ms"}));
  EXPECT_FALSE(settledAtOnce_);
  // At one tick per 10 ms about 30 fit in the 300 ms wait; one is enough to show the loop was
  // running.
  EXPECT_GT(ticks_, 0);
  // The budget holds for the whole command, not per call on the bus.
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(NotificationTest, FailsClearlyWithoutASessionBus) {
  // The values are copied into strings because changing the environment can invalidate what getenv
  // returned. An address that was unset is restored as empty, which the plugin treats the same.
  const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtimeDir = runtime ? runtime : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  // The test folder holds no socket named bus, so the fallback fails too. The environment is
  // restored before the assertions because a failed ASSERT returns from the test at once.
  const auto failed = call("is_permission_granted");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  if (runtime) ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (CommandError{unavailable, "No session bus: desktop notifications are unavailable"}));
}

TEST_F(NotificationTest, RefusesBadOptionsBeforeTheBus) {
  serve("body");
  // In order: no options, options that are no object, a missing title, a title that is a number,
  // and a body that is a number.
  for (const Json& args : {Json::object(), Json{{"options", "x"}}, Json{{"options", {{"body", "b"}}}},
                           Json{{"options", {{"title", 5}}}}, Json{{"options", {{"title", "t"}, {"body", 1}}}}}) {
    SCOPED_TRACE(args.dump());
    const auto refused = call("notify", args);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().category, invalidInput);
    EXPECT_TRUE(refused.error().message.starts_with("invalid args `options`")) << refused.error();
  }
  // The server is running, so an empty record proves that validation came before any bus call.
  EXPECT_TRUE(calls().empty());
}

TEST_F(NotificationTest, AnswersTheOtherCommandsOfItsSetAsUnsupported) {
  // Three working commands plus 13 unsupported ones. The map is keyed by name, so a duplicate name
  // would lower the count.
  EXPECT_EQ(commands_.size(), 16u);
  for (const char* command : {"show", "cancel", "get_active", "create_channel", "register_listener"}) {
    SCOPED_TRACE(command);
    const auto refused = call(command);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (CommandError{unavailable, "not supported on this platform"}));
  }
}

// The third case shows that an entity already in the text is escaped again, so the reader sees
// what was typed; quotes are left alone.
TEST(EscapeBodyMarkup, EscapesAmpersandAndAngleBracketsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain memo", "plain memo"},
      {"a < b > c", "a &lt; b &gt; c"},
      {"&amp; stays typed", "&amp;amp; stays typed"},
      {"<i>x</i> \"q\" 'a'", "&lt;i&gt;x&lt;/i&gt; \"q\" 'a'"},
      {"", ""},
  };
  for (const auto& [body, shown] : cases) EXPECT_EQ(escapeBodyMarkup(body), shown) << body;
}

}  // namespace
}  // namespace zuvo::plugins::notification
