/*
 * Checks the panic, crash-report, context-thread, menu and second-start code by its visible
 * results: stderr text, the event sent, the exit code, or the operations a fake window recorded.
 * The panic hook is process-wide, so tests that install one in this process hold a RestoreHook,
 * while those that end in an exit run in a death-test child. The window tests build an application
 * on a fake runtime and inspect it through the Shared state they keep.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fake_runtime.hpp"
#include "test_context.hpp"
#include "zuvo/app/app.hpp"
#include "zuvo/program/program.hpp"

namespace zuvo::program {
namespace {

// Takes the current hook out on construction and puts it back on scope exit, so a hook installed
// by one test does not stay for the next.
struct RestoreHook {
  fatal::Hook saved = fatal::takePanicHook();
  ~RestoreHook() { fatal::installPanicHook(std::move(saved)); }
};

TEST(PanicLine, ByteForByteForEachPayloadKind) {
  const fatal::Location where{"src/lib/start.cpp", 42, 7};
  struct Case {
    std::any payload;
    std::string line;
  };
  // An int and an empty any both give the placeholder, while both string kinds are printed as they
  // are. The column, 7, must not appear in the line.
  const Case cases[] = {
      {std::any("literal text"), "[zuvo-native-panic] at src/lib/start.cpp:42: literal text\n"},
      {std::any(std::string("owned ") + std::to_string(5)), "[zuvo-native-panic] at src/lib/start.cpp:42: owned 5\n"},
      {std::any(12), "[zuvo-native-panic] at src/lib/start.cpp:42: <non-string panic payload>\n"},
      {std::any(), "[zuvo-native-panic] at src/lib/start.cpp:42: <non-string panic payload>\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(panicLine(fatal::FatalInfo{c.payload, where}), c.line);
  EXPECT_EQ(kNonStringPayload.size(), 26u);
  EXPECT_EQ(kContextPanicLine.size(), 55u);
  EXPECT_EQ(kContextThreadName.size(), 32u);
}

TEST(OnPanic, WritesItsLineBeforeTheHookItReplacedRuns) {
  RestoreHook restore;
  // This hook must be in place before installOnPanic, which keeps the hook it finds and runs it
  // after writing its own line.
  fatal::installPanicHook([](const fatal::FatalInfo& info) {
    const std::string text = "reporter got: " + std::string(*fatal::payloadText(info.payload)) + "\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
  });
  installOnPanic();
  ::testing::internal::CaptureStderr();
  // The reported location is the call site, so the throwing call must stay on the line directly
  // below this one.
  const unsigned line = __LINE__ + 1;
  EXPECT_THROW(fatal::fatal("formatted " + std::to_string(1 + 1)), fatal::Unwind);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[zuvo-native-panic] at " + std::string(__FILE__) + ":" + std::to_string(line) +
                ": formatted 2\nreporter got: formatted 2\n");
}

TEST(CrashReporting, AFatalErrorIsReportedWithTheTagsAfterOurLineIsOut) {
  // Declared before the guard, so it is destroyed after it and the hook is restored last.
  RestoreHook restore;
  std::string stderrAtSend;
  std::string body;
  auto settings = crashReporterSettings();
  // The same calls, in the same order, as start-up makes.
  crash::CrashGuard guard = crash::initCrashReporter(
      "https://fedcba9876543210fedcba9876543210@localhost:47444/2", settings, [&](const crash::Outgoing& out) {
        // Ending the capture inside the send callback freezes the text at that moment; reading it
        // after the fatal call would not prove the order.
        stderrAtSend = ::testing::internal::GetCapturedStderr();  // what was written before the report left
        body = out.body;
      });
  crash::configureCrashScope(tagCrashScope);
  installOnPanic();
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(fatal::fatal("during start-up"), fatal::Unwind);
  crash::closeCrashReporter(guard);
  EXPECT_TRUE(stderrAtSend.starts_with("[zuvo-native-panic] at ")) << stderrAtSend;
  EXPECT_NE(stderrAtSend.find(": during start-up\n"), std::string::npos);
  // The event is the last line of the body. Searching from size - 2 skips a final newline: for
  // "a\nb\n" the search starts at index 2, finds the newline at 1 and parses from 2.
  const auto event = nlohmann::json::parse(body.substr(body.rfind('\n', body.size() - 2) + 1));
  EXPECT_EQ(event["release"], "zuvo-terminal@1.1.23");
  EXPECT_EQ(event["environment"], "production");
  EXPECT_EQ(event["server_name"], "zuvo-desktop");
  EXPECT_EQ(event["tags"], (nlohmann::json{{"distribution_channel", "direct"}, {"layer", "native"}}));
  EXPECT_EQ(event["exception"]["values"][0]["value"], "during start-up");
}

// The anchors make the pattern cover the child's whole stderr, so an extra line or another order
// fails.
TEST(ContextThread, AFailureGivesTheFatalLineThenTheContextLineAndExit101) {
  EXPECT_EXIT(
      {
        installOnPanic();
        (void)buildContextOnThread([]() -> context::ApplicationContext { fatal::fatal("bad constant"); });
      },
      ::testing::ExitedWithCode(101),
      "^\\[zuvo-native-panic\\] at [^\n]*program_test.cpp:[0-9]+: bad constant\n"
      "thread 'zuvo-shell: app context creation' panicked at [^\n]*\nbad constant\n"
      "the generated zuvo-shell context panicked at creation\\.\n$");
}

// An exception that is not a fatal error must still produce the panic line first; the ".*" leaves
// open what stands between it and the context line.
TEST(ContextThread, AThrownContextErrorEndsTheSameWay) {
  EXPECT_EXIT(
      {
        installOnPanic();
        (void)buildContextOnThread(
            []() -> context::ApplicationContext { throw context::ContextError("version text is not semver"); });
      },
      ::testing::ExitedWithCode(101),
      "^\\[zuvo-native-panic\\] at [^\n]*: version text is not semver\n.*"
      "the generated zuvo-shell context panicked at creation\\.\n$");
}

TEST(ContextThread, ASuccessfulBuildHandsTheContextBack) {
  auto context = buildContextOnThread([] { return app::testing::testContext(); });
  EXPECT_EQ(context.config.identifier, "com.zuvo.terminal");
}

// Starts an application with the real menu hook. The fake runtime is given the same Shared, so a
// test can inject failures and read recorded operations.
struct Started {
  std::shared_ptr<app::testing::FakeRuntime::Shared> shared = std::make_shared<app::testing::FakeRuntime::Shared>();
  std::optional<app::App> app;
  Started() {
    app::AppBuilder builder;
    builder.setSetupHook([](app::Services& services) { return installAppMenu(services.menus()); });
    auto built = builder.build(app::testing::testContext(), std::make_unique<app::testing::FakeRuntime>(shared));
    app.emplace(std::move(*built));
    EXPECT_TRUE(app->start().has_value());
  }
  app::testing::FakeWindowState& main() { return *shared->windows.at("main"); }
};

TEST(InstallAppMenu, LeavesAnEmptyApplicationMenuAndNoMenuBar) {
  Started s;
  EXPECT_TRUE(s.app->services().menus().appMenu().has_value());
  EXPECT_FALSE(s.app->services().windows().window("main")->showsMenuBar());
}

TEST(OnSecondInstance, UnminimizesShowsAndFocusesMainEvenWhenAStepFails) {
  Started s;
  s.main().failUnminimize = true;
  onSecondInstance(s.app->services().windows(), {"/usr/bin/zuvo-terminal", "zuvo://asset/AAPL"}, "/home/u");
  EXPECT_EQ(s.main().operations, (std::vector<std::string>{"unminimize", "show", "set_focus"}));
  EXPECT_TRUE(s.main().scripts.empty());  // the link is not delivered to the page
}

// Building without start creates no window, so the lookup of main fails and the call returns
// early.
TEST(OnSecondInstance, WithoutMainNothingHappens) {
  auto shared = std::make_shared<app::testing::FakeRuntime::Shared>();
  auto built = app::AppBuilder{}.build(app::testing::testContext(), std::make_unique<app::testing::FakeRuntime>(shared));
  ASSERT_TRUE(built.has_value());
  onSecondInstance(built->services().windows(), {}, "");  // before the event loop created the window
  EXPECT_TRUE(shared->windows.empty());
}

}  // namespace
}  // namespace zuvo::program
