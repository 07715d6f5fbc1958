/*
 * Drives a whole App against a fake runtime and in-memory assets. A test fills an AppBuilder,
 * builds the App, and then acts either as the page, by sending IPC calls to the window's handler,
 * or as native code, through the services. Building runs the plugins, while start() creates the
 * window, so calls from the page need start() first. Results are read from the state that the
 * fixture shares with the fake runtime.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "fake_runtime.hpp"
#include "test_context.hpp"
#include "zuvo/app/app.hpp"
#include "zuvo/fatal/hook.hpp"

namespace zuvo::app {
namespace {

using bridge::CommandError;
using testing::FakeRuntime;
using enum bridge::ErrorCategory;

// Logs each initialize call together with the number of windows at that moment, so one list proves
// both the plugin order and that no window existed yet.
struct RecordingPlugin final : Plugin {
  std::string id;
  // Not owned: the log belongs to the fixture and must outlive the plugin.
  std::vector<std::string>* log;
  std::shared_ptr<FakeRuntime::Shared> shared;
  bool fail = false;
  RecordingPlugin(std::string n, std::vector<std::string>* l, std::shared_ptr<FakeRuntime::Shared> s, bool f = false)
      : id(std::move(n)), log(l), shared(std::move(s)), fail(f) {}
  std::string_view name() const override { return id; }
  Status initialize(const Json& settings) override {
    // With null settings and no window, a plugin named process logs "process null windows=0".
    log->push_back(id + (settings.is_null() ? " null" : " settings") + " windows=" + std::to_string(shared->windows.size()));
    if (fail) return std::unexpected(std::string("broken"));
    return {};
  }
  std::vector<Command> commands() override {
    // The bridge addresses this as plugin:<name>|ping, with the name taken from name().
    return {Command{.name = "ping", .execution = bridge::Execution::mainThread, .run = [](bridge::Invocation&) -> bridge::CommandResult { return Json("pong"); }}};
  }
};

// The App takes ownership of the runtime, so the fixture keeps the shared state to look at
// windows, the posted queue and the scheme handler afterwards.
struct AppFixture : ::testing::Test {
  std::shared_ptr<FakeRuntime::Shared> shared = std::make_shared<FakeRuntime::Shared>();
  // Set by build() and owned by the App's context, so it may be used only while that App is alive.
  testing::MemoryAssets* assets = nullptr;
  std::vector<std::string> log;

  std::expected<App, std::string> build(AppBuilder builder) {
    return builder.build(testing::testContext(&assets), std::make_unique<FakeRuntime>(shared));
  }

  // Sends one command as the page in "main" would and returns the answer, or an empty optional if
  // none came. The window must exist, otherwise at() throws. An empty key means the genuine one is
  // used.
  std::optional<bridge::CommandResult> invoke(std::string cmd, Json args = Json::object(), std::string key = {}) {
    auto& window = *shared->windows.at("main");
    if (key.empty()) {
      const auto& script = window.options.initScript;
      // The genuine key is read out of the init script. The searched text is 13 characters long,
      // so `at` lands on the first character of the key, and the substring stops before the
      // closing quote.
      const auto at = script.find("const key = \"") + 13;
      key = script.substr(at, script.find('"', at) - at);
    }
    std::optional<bridge::CommandResult> got;
    // The reply callback writes to a local, so this helper suits only commands that answer before
    // onIpc returns.
    window.options.onIpc(IpcCall{"main", "main", "zuvo://localhost/index.html",
                              Json{{"id", 1}, {"cmd", cmd}, {"key", key}, {"args", args}}},
                      [&](bridge::CommandResult r) { got = std::move(r); });
    return got;
  }
};

TEST_F(AppFixture, PluginsInitialiseInRegistrationOrderBeforeAnyWindowWithTheirSettings) {
  AppBuilder builder;
  builder.registerPlugin(std::make_unique<RecordingPlugin>("single-instance", &log, shared));
  builder.registerPlugin(std::make_unique<RecordingPlugin>("updater", &log, shared));
  builder.registerPlugin(std::make_unique<RecordingPlugin>("process", &log, shared));
  auto app = build(std::move(builder));
  ASSERT_TRUE(app.has_value()) << app.error();
  // Only updater has an entry in the test configuration, so the other two are given null settings.
  EXPECT_EQ(log, (std::vector<std::string>{"single-instance null windows=0", "updater settings windows=0",
                                           "process null windows=0"}));
  // Building the App prepares the assets exactly once.
  EXPECT_EQ(assets->setups, 1);
}

TEST_F(AppFixture, APluginIsMadeFromTheServicesItsFactoryNamesBeforeItInitialises) {
  ResourceTable* resources = nullptr;
  ProcessControls* process = nullptr;
  const context::ApplicationConfig* config = nullptr;
  AppBuilder builder;
  // The builder works out which services to pass from the parameter types of the factory, so their
  // order here is free to differ from the order in Services.
  builder.registerPlugin([&](ResourceTable& r, const context::ApplicationConfig& c, ProcessControls& p) {
    resources = &r;
    config = &c;
    process = &p;
    log.push_back("made");
    return std::make_unique<RecordingPlugin>("process", &log, shared);
  });
  auto app = build(std::move(builder));
  ASSERT_TRUE(app.has_value()) << app.error();
  // Addresses are compared, because an equal copy would not do: the plugin has to work on the
  // App's own objects.
  EXPECT_EQ(resources, &app->services().resources());
  EXPECT_EQ(process, &app->services().process());
  EXPECT_EQ(config, &app->services().context().config);
  // The factory runs first and initialize follows, both within build().
  EXPECT_EQ(log, (std::vector<std::string>{"made", "process null windows=0"}));
}

TEST_F(AppFixture, AFailingPluginFailsTheBuild) {
  AppBuilder builder;
  builder.registerPlugin(std::make_unique<RecordingPlugin>("store", &log, shared, true));
  auto app = build(std::move(builder));
  ASSERT_FALSE(app.has_value());
  // The plugin's own message, "broken", arrives behind a prefix that names the plugin.
  EXPECT_EQ(app.error(), "plugin store failed to initialize: broken");
}

TEST_F(AppFixture, StartCreatesMainFromItsSettingsThenRunsTheSetupHook) {
  AppBuilder builder;
  builder.setSetupHook([&](Services& services) -> Status {
    // Counts the windows from inside the hook; a result of 1 shows that "main" was created before
    // the hook ran.
    log.push_back("setup sees " + std::to_string(services.windows().labels().size()) + " window");
    return {};
  });
  auto app = build(std::move(builder));
  ASSERT_TRUE(app.has_value());
  ASSERT_TRUE(app->start().has_value());
  ASSERT_EQ(shared->windows.count("main"), 1u);
  const auto& options = shared->windows.at("main")->options;
  // The configured "index.html" has become a full address on the application's own scheme.
  EXPECT_EQ(options.startUrl, "zuvo://localhost/index.html");
  EXPECT_EQ(options.settings->title, "Zuvo Terminal");
  EXPECT_EQ(options.settings->width, 1440);
  EXPECT_NE(options.initScript.find("__ZUVO_INTERNALS__"), std::string::npos);
  EXPECT_EQ(log, std::vector<std::string>{"setup sees 1 window"});
}

// A plugin's failure comes back as an error from build(), but a failing setup hook goes through
// the fatal path: the panic hook is called and the stack is unwound with an exception.
TEST_F(AppFixture, AFailingSetupHookIsFatal) {
  AppBuilder builder;
  builder.setSetupHook([](Services&) -> Status { return std::unexpected(std::string("no menu today")); });
  auto app = build(std::move(builder));
  ASSERT_TRUE(app.has_value());
  // The panic hook outlives this test and the replacement refers to a local, so the earlier hook
  // is put back before the message is checked.
  fatal::Hook saved = fatal::takePanicHook();
  std::string message;
  fatal::installPanicHook([&](const fatal::FatalInfo& info) { message = std::string(*fatal::payloadText(info.payload)); });
  EXPECT_THROW((void)app->start(), fatal::Unwind);
  fatal::installPanicHook(std::move(saved));
  EXPECT_EQ(message, "Failed to setup app: no menu today");
}

// The scheme handler is already registered by build(), so pages can be requested without start().
TEST_F(AppFixture, TheSchemeServesPagesWithTheExtendedPolicyAndFallsBackToIndex) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app.has_value());
  auto page = shared->scheme("/index.html");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.mimeType, "text/html");
  ASSERT_EQ(page.headers.count("Content-Security-Policy"), 1u);
  // The configured policy contains no nonce, so finding one shows that the policy was extended for
  // this page.
  EXPECT_NE(page.headers["Content-Security-Policy"].find("'nonce-"), std::string::npos);
  const std::string body(page.body.begin(), page.body.end());
  // The placeholder in the stored page must have been replaced in the served body.
  EXPECT_EQ(body.find("__ZUVO_SCRIPT_NONCE__"), std::string::npos);
  auto script = shared->scheme("/assets/app.js");
  // A script is served unchanged and without a policy header, unlike the page.
  EXPECT_EQ(script.headers.count("Content-Security-Policy"), 0u);
  EXPECT_EQ(std::string(script.body.begin(), script.body.end()), "console.log(1)");
  // No asset has this path, so the index page answers with status 200; this lets the front end
  // handle its own routes.
  auto route = shared->scheme("/portfolio");
  EXPECT_EQ(route.status, 200);
  EXPECT_EQ(route.mimeType, "text/html");
}

TEST_F(AppFixture, TheBridgeAnswersCoreAndPluginCommandsAndRefusesTheRest) {
  AppBuilder builder;
  builder.registerPlugin(std::make_unique<RecordingPlugin>("process", &log, shared));
  auto app = build(std::move(builder));
  ASSERT_TRUE(app.has_value());
  ASSERT_TRUE(app->start().has_value());
  auto version = invoke("plugin:app|version");
  ASSERT_TRUE(version && version->has_value());
  EXPECT_EQ(std::get<Json>(**version), "1.1.23");
  EXPECT_EQ(std::get<Json>(**invoke("plugin:app|identifier")), "com.zuvo.terminal");
  // The plugin does offer ping, but the test permissions do not list it, so it is denied rather
  // than run. The same holds for plugin:process|exit below.
  EXPECT_EQ(invoke("plugin:process|ping")->error(), (CommandError{denied, "Command plugin:process|ping not allowed by ACL"}));
  EXPECT_EQ(invoke("plugin:process|exit")->error(), (CommandError{denied, "Command plugin:process|exit not allowed by ACL"}));
  // Here it is the other way round: the permission is granted, but no store plugin is registered,
  // so the error is notFound.
  EXPECT_EQ(invoke("plugin:store|load")->error(), (CommandError{notFound, "Command plugin:store|load not found"}));
  // A wrong key is refused even for a command that is otherwise allowed.
  EXPECT_EQ(invoke("plugin:app|version", Json::object(), "forged")->error(), (CommandError{denied, "Invalid invoke key"}));
  // The title command is allowed, so this call gets as far as looking up the label.
  EXPECT_EQ(invoke("plugin:window|title", {{"label", "other"}})->error(), (CommandError{notFound, "window not found: other"}));
}

TEST_F(AppFixture, WindowCommandsActOnTheCallingWindow) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  auto& window = *shared->windows.at("main");
  EXPECT_EQ(std::get<Json>(**invoke("plugin:window|title")), "Zuvo Terminal");
  EXPECT_EQ(std::get<Json>(**invoke("plugin:window|inner_size")), (Json{{"width", 1440}, {"height", 900}}));
  EXPECT_TRUE(invoke("plugin:window|maximize")->has_value());
  EXPECT_EQ(std::get<Json>(**invoke("plugin:window|is_maximized")), true);
  // The window is maximized at this point, so the toggle must restore it, which the fake records
  // as "unmaximize".
  EXPECT_TRUE(invoke("plugin:window|internal_toggle_maximize")->has_value());
  EXPECT_FALSE(window.maximized);
  EXPECT_TRUE(invoke("plugin:window|set_focus")->has_value());
  // Only changes are recorded; the title, size and state queries above leave no entry.
  EXPECT_EQ(window.operations, (std::vector<std::string>{"maximize", "unmaximize", "set_focus"}));
}

TEST_F(AppFixture, EventsReachListenersThroughTheirCallbacksUntilUnlistened) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  auto& window = *shared->windows.at("main");
  // The handler number 9 names a callback in the page, and it comes back in the script that
  // delivers the event.
  auto id = invoke("plugin:event|listen", {{"event", "deep-link"}, {"target", {{"kind", "Any"}}}, {"handler", 9}});
  ASSERT_TRUE(id && id->has_value());
  const auto eventId = std::get<Json>(**id).get<std::uint64_t>();
  EXPECT_TRUE(invoke("plugin:event|emit", {{"event", "deep-link"}, {"payload", "zuvo://x"}})->has_value());
  EXPECT_TRUE(invoke("plugin:event|emit", {{"event", "other"}, {"payload", 1}})->has_value());
  // Two events were emitted but only deep-link has a listener, so a single script was evaluated.
  ASSERT_EQ(window.scripts.size(), 1u);
  EXPECT_NE(window.scripts[0].find("runCallback(9, {\"event\":\"deep-link\",\"id\":" + std::to_string(eventId) +
                                   ",\"payload\":\"zuvo://x\"})"),
            std::string::npos);
  EXPECT_TRUE(invoke("plugin:event|unlisten", {{"event", "deep-link"}, {"eventId", eventId}})->has_value());
  EXPECT_TRUE(invoke("plugin:event|emit", {{"event", "deep-link"}, {"payload", 2}})->has_value());
  // The count is still 1, so the emit after unlisten reached nobody.
  EXPECT_EQ(window.scripts.size(), 1u);
  EXPECT_EQ(invoke("plugin:event|listen", {{"event", "x"}})->error(),
            (CommandError{invalidInput, "invalid args `handler`: expected an unsigned integer"}));
}

TEST_F(AppFixture, MenusAreResourcesAndTheAppMenuIsReplaced) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  auto created = invoke("plugin:menu|new");
  ASSERT_TRUE(created && created->has_value());
  // The answer is an array with the resource id as its first element.
  const auto rid = std::get<Json>(**created)[0].get<std::uint64_t>();
  EXPECT_TRUE(invoke("plugin:menu|set_as_app_menu", {{"rid", rid}})->has_value());
  EXPECT_TRUE(app->services().menus().appMenu().has_value());
  EXPECT_EQ(invoke("plugin:menu|new", {{"options", {{"items", {1}}}}})->error(),
            (CommandError{invalidInput, "menu items are not supported"}));
  EXPECT_TRUE(invoke("plugin:resources|close", {{"rid", rid}})->has_value());
  // Once closed, the id is gone for every command: a second close and a use as the app menu give
  // the same error.
  const CommandError stale{notFound, "resource id " + std::to_string(rid) + " is invalid"};
  EXPECT_EQ(invoke("plugin:resources|close", {{"rid", rid}})->error(), stale);
  EXPECT_EQ(invoke("plugin:menu|set_as_app_menu", {{"rid", rid}})->error(), stale);
}

TEST_F(AppFixture, PathCommands) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  // "b/.." cancels out, leaving "a/c", and the slash in front of "d" does not restart the path at
  // the root.
  EXPECT_EQ(std::get<Json>(**invoke("plugin:path|join", {{"paths", {"a", "b/../c", "/d"}}})), "a/c/d");
  EXPECT_EQ(std::get<Json>(**invoke("plugin:path|basename", {{"path", "/x/session.json"}, {"ext", ".json"}})), "session");
  ::setenv("XDG_DATA_HOME", "/data", 1);
  // The result is the data directory set above, then the application identifier, then the given
  // path.
  EXPECT_EQ(std::get<Json>(**invoke("plugin:path|resolve_directory", {{"directory", "appData"}, {"path", "session.json"}})),
            "/data/com.zuvo.terminal/session.json");
  // An absolute path is refused, so the result cannot leave the base directory that way.
  EXPECT_EQ(invoke("plugin:path|resolve_directory", {{"directory", "appData"}, {"path", "/etc/passwd"}})->error(),
            (CommandError{invalidInput, "the path must be relative to the directory"}));
  EXPECT_EQ(invoke("plugin:path|resolve_directory", {{"directory", "elsewhere"}})->error(),
            (CommandError{invalidInput, "unknown base directory: elsewhere"}));
}

struct ExitNoter final : Plugin {
  std::string id;
  explicit ExitNoter(std::string n) : id(std::move(n)) {}
  std::string_view name() const override { return id; }
  void onExit() override {
    // The line goes straight to file descriptor 2, so it is not left in a buffer when the process
    // ends.
    const std::string line = "exit handler " + id + "\n";
    (void)!::write(2, line.data(), line.size());
  }
};

TEST_F(AppFixture, ExitRunsTheExitHandlersInRegistrationOrderOnceThenEnds) {
  // Exiting ends the process, so the body runs in a child whose exit code and stderr are checked.
  // Cleanup is requested explicitly and then exit is called; the pattern is anchored at both ends,
  // so handlers that ran twice would not match.
  EXPECT_EXIT(
      {
        AppBuilder builder;
        builder.registerPlugin(std::make_unique<ExitNoter>("single-instance"));
        builder.registerPlugin(std::make_unique<ExitNoter>("process"));
        auto app = build(std::move(builder));
        app->services().process().cleanupBeforeExit();
        app->services().process().exit(7);
      },
      ::testing::ExitedWithCode(7), "^exit handler single-instance\nexit handler process\n$");
}

// The builder was given no program arguments, so there is nothing to restart with; the error is
// returned and the process goes on.
TEST_F(AppFixture, RestartWithoutKnownArgumentsFailsAndKeepsRunning) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app.has_value());
  auto restarted = app->services().process().restart();
  ASSERT_FALSE(restarted.has_value());
  EXPECT_EQ(restarted.error(), "restart: the program's arguments are unknown");
}

TEST_F(AppFixture, WindowHandleRunsOperationsOnTheMainThreadOnly) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  auto& services = app->services();
  auto window = services.windows().getWebviewWindow("main");
  ASSERT_TRUE(window.has_value());
  EXPECT_FALSE(services.windows().getWebviewWindow("other").has_value());
  shared->windows.at("main")->failUnminimize = true;
  // Written by the other thread and read only after join(), which makes the access free of a race.
  Status shown, unminimized;
  // The calls need a second thread, because on the main thread they would run directly and never
  // pass through the queue.
  std::thread other([&] {
    shown = window->show();
    unminimized = window->unminimize();
  });
  // Each call waits for the main thread; its answer is the operation's own outcome.
  static_cast<FakeRuntime&>(services.runtime()).runPosted(2);
  other.join();
  // Both names appear although unminimize failed, since the fake records an operation before it
  // decides the outcome.
  EXPECT_EQ(shared->windows.at("main")->operations, (std::vector<std::string>{"show", "unminimize"}));
  EXPECT_TRUE(shown.has_value());
  ASSERT_FALSE(unminimized.has_value());
  EXPECT_EQ(unminimized.error(), "cannot unminimize");
}

TEST_F(AppFixture, AnEventThatCannotBeDeliveredIsReported) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  ASSERT_TRUE(invoke("plugin:event|listen", {{"event", "deep-link"}, {"handler", 3}})->has_value());
  // Registers a second listener for a web view that does not exist, next to the real one in
  // "main", so that one emit meets both kinds of delivery failure.
  app->services().events().listen("deep-link", Json{{"kind", "Any"}}, "gone", 4);
  shared->windows.at("main")->failScripts = true;
  ::testing::internal::CaptureStderr();
  // Failed deliveries are only reported on stderr; the emitting page still gets a success.
  EXPECT_TRUE(invoke("plugin:event|emit", {{"event", "deep-link"}, {"payload", "zuvo://x"}})->has_value());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("[event] deep-link not delivered to web view main: the page has no receiver"), std::string::npos) << said;
  EXPECT_NE(said.find("[event] deep-link not delivered to web view gone: no such web view"), std::string::npos) << said;
}

TEST_F(AppFixture, BadArgumentsOfAHandlerAreAnArgumentErrorNotAFatalReport) {
  auto app = build(AppBuilder{});
  ASSERT_TRUE(app && app->start());
  ASSERT_TRUE(invoke("plugin:event|listen", {{"event", "e"}, {"target", {{"kind", "Webview"}, {"label", "main"}}}, {"handler", 3}})->has_value());
  fatal::Hook saved = fatal::takePanicHook();
  // Counts the calls of the panic hook. It must stay 0, as malformed input from a page is an
  // ordinary error for the caller.
  int reports = 0;
  fatal::installPanicHook([&](const fatal::FatalInfo&) { ++reports; });
  // The label is a number where a string is expected.
  auto got = invoke("plugin:event|emit_to", {{"event", "e"}, {"target", {{"kind", "Webview"}, {"label", 5}}}});
  fatal::installPanicHook(std::move(saved));
  ASSERT_TRUE(got && !got->has_value());
  EXPECT_EQ(got->error().category, invalidInput);
  EXPECT_TRUE(got->error().message.starts_with("invalid args for command plugin:event|emit_to: ")) << got->error();
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace zuvo::app
