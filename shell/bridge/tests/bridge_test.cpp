/*
 * Tests the path of a page's command through the bridge: key check, permission, table lookup,
 * handler and reply, plus the message limits, reply texts and page scripts around it. The fixture
 * replaces the task pool and the main thread with plain queues that a test runs by hand, so it can
 * look at the state between two hops. Commands marked mainThread answer inside handle, pool
 * commands need both queues run in turn, and deferred ones wait until the test calls the stored
 * completion and then runs the main queue.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "zuvo/bridge/bridge.hpp"
#include "zuvo/bridge/invoke_key.hpp"
#include "zuvo/bridge/message.hpp"
#include "zuvo/bridge/page_scripts.hpp"
#include "zuvo/fatal/hook.hpp"

namespace zuvo::bridge {
namespace {

// Grants a command to windows matching the pattern, and only for the application's own pages. The
// pattern is dereferenced unchecked, so it must compile.
acl::CommandGrant localGrant(std::string_view window) {
  acl::CommandGrant grant;
  grant.windows.push_back(*acl::GlobPattern::compile(window));
  grant.origin.kind = acl::GrantOrigin::Kind::local;
  return grant;
}

// Differs from the fixture's command table on purpose. plugin:process|exit is in the table but not
// allowed here, while plugin:store|load is allowed but not in the table; the refusal test uses the
// pair to tell a denial from a missing command.
acl::PermissionAuthority authority() {
  acl::ResolvedPermissions resolved;
  for (const char* key : {"plugin:app|version", "plugin:process|restart", "plugin:store|load", "plugin:test|slow",
                          "plugin:test|throws", "plugin:test|typed", "plugin:test|later", "plugin:test|echo"})
    resolved.allowed[key].push_back(localGrant("main"));
  return acl::createPermissionAuthority({}, std::move(resolved));
}

// The bridge holds pointers to auth and table, and its posting functions capture the fixture. It
// is declared after them and the two queues, so it is destroyed before they are.
struct Fixture : testing::Test {
  acl::PermissionAuthority auth = authority();
  CommandTable table;
  std::deque<std::function<void()>> pool;
  std::deque<std::function<void()>> mainQueue;
  std::optional<Bridge> bridge;
  std::vector<Completion> deferred;

  void SetUp() override {
    table.add("app", {.name = "version", .execution = Execution::mainThread, .run = [](Invocation&) -> CommandResult { return Json("1.1.23"); }});
    table.add("process", {.name = "exit", .execution = Execution::mainThread, .run = [](Invocation&) -> CommandResult { return Json(nullptr); }});
    table.add("process", {.name = "restart", .execution = Execution::mainThread, .run = [](Invocation& inv) -> CommandResult { return Json(inv.windowLabel); }});
    // The third byte is the number of arguments, which shows that they reached the handler: two
    // arguments give 1, 2, 2.
    table.add("test", {.name = "slow", .execution = Execution::taskPool, .run =
                       [](Invocation& inv) -> CommandResult { return Bytes{{1, 2, static_cast<std::uint8_t>(inv.args.size())}}; }});
    table.add("test", {.name = "throws", .execution = Execution::mainThread, .run = [](Invocation&) -> CommandResult { throw std::runtime_error("x"); }});
    table.add("test", {.name = "typed", .execution = Execution::mainThread, .run = [](Invocation& inv) -> CommandResult {
                         return Json(inv.args.at("label").get<std::string>());
                       }});
    table.add("test", {.name = "echo", .execution = Execution::mainThread, .run = [](Invocation& inv) -> CommandResult { return inv.args; }});
    // A deferred command has no run function; start receives the completion, which the fixture
    // keeps so that a test decides when, and on which thread, to answer.
    table.add("test", {.name = "later", .execution = Execution::deferred, .run = {},
                       .start = [this](Invocation&, Completion done) { deferred.push_back(std::move(done)); }});
    // The last two values are the invoke key that messages must carry and the origin that counts
    // as local.
    bridge.emplace(BridgeDeps{&auth, &table, [this](auto task) { pool.push_back(std::move(task)); },
                              [this](auto task) { mainQueue.push_back(std::move(task)); }, "secret-key",
                              "zuvo://localhost"});
  }

  // Returns nullopt when handle did not answer before returning. Use it only for calls answered at
  // once: the reply callback refers to a local variable, so running a queued reply later would
  // write to a dead object. Tests of pool and deferred commands call handle themselves for that
  // reason.
  std::optional<CommandResult> call(Json message, std::string window = "main",
                                    std::string url = "zuvo://localhost/index.html") {
    std::optional<CommandResult> got;
    bridge->handle(IpcCall{window, window, std::move(url), std::move(message)},
                   [&got](CommandResult result) { got = std::move(result); });
    return got;
  }

  // Builds a well-formed message, from which the tests then change or erase single fields.
  static Json message(std::string cmd, std::string key = "secret-key") {
    return Json{{"id", 1}, {"cmd", cmd}, {"key", key}, {"args", Json::object()}};
  }
};

TEST_F(Fixture, AnswersAllowedCommandsAtOnce) {
  auto got = call(message("plugin:app|version"));
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ(std::get<Json>(**got), "1.1.23");
}

// The texts also pin the order of the checks. A message without a key is refused for its key, one
// with the right key but no cmd for the missing command, and plugin:log|log, which is neither
// allowed nor registered, is denied rather than reported as not found.
TEST_F(Fixture, RefusalsCarryTheirTexts) {
  struct Case {
    Json message;
    std::string window;
    std::string url;
    std::string text;
    ErrorCategory category = ErrorCategory::denied;
  };
  // Window and URL vary separately: the same command is refused for window other, for a foreign
  // document, for a host that merely begins with localhost and for an empty URL.
  const Case cases[] = {
      {message("plugin:app|version", "wrong"), "main", "zuvo://localhost/index.html", "Invalid invoke key"},
      {message("plugin:app|version", ""), "main", "zuvo://localhost/", "Invalid invoke key"},
      {Json{{"cmd", "plugin:app|version"}}, "main", "zuvo://localhost/", "Invalid invoke key"},
      {message("plugin:process|exit"), "main", "zuvo://localhost/index.html", "Command plugin:process|exit not allowed by ACL"},
      {message("plugin:log|log"), "main", "zuvo://localhost/index.html", "Command plugin:log|log not allowed by ACL"},
      {message("plugin:app|version"), "other", "zuvo://localhost/index.html", "Command plugin:app|version not allowed by ACL"},
      {message("plugin:app|version"), "main", "https://evil.example/", "Command plugin:app|version not allowed by ACL"},
      // The origin is the document's, as the back end reports it; what the page says is not asked.
      {[] { auto m = message("plugin:app|version"); m["origin"] = "zuvo://localhost"; return m; }(), "main",
       "https://widget.example/", "Command plugin:app|version not allowed by ACL"},
      {message("plugin:app|version"), "main", "zuvo://localhost.evil.example/", "Command plugin:app|version not allowed by ACL"},
      {message("plugin:app|version"), "main", "", "Command plugin:app|version not allowed by ACL"},
      {message("plugin:store|load"), "main", "zuvo://localhost/index.html", "Command plugin:store|load not found",
       ErrorCategory::notFound},
      {Json("not an object"), "main", "zuvo://localhost/", "invalid invoke message", ErrorCategory::invalidInput},
      {Json{{"key", "secret-key"}}, "main", "zuvo://localhost/", "invalid invoke message: missing `cmd`",
       ErrorCategory::invalidInput},
  };
  // Each check prints the expected text, since the loop gives no other hint of which case failed.
  for (const auto& c : cases) {
    auto got = call(c.message, c.window, c.url);
    ASSERT_TRUE(got.has_value()) << c.text;
    ASSERT_FALSE(got->has_value()) << c.text;
    EXPECT_EQ(got->error(), (CommandError{c.category, c.text}));
  }
}

// Objects arrive unchanged, including a 4096-element array. An array, a text or a missing args
// field reaches the handler as an empty object, so handlers can look up names without checking the
// type first.
TEST_F(Fixture, HandsTheArgumentsToTheHandlerAsSent) {
  Json body = Json::array();
  for (int i = 0; i < 4096; ++i) body.push_back(i % 256);
  const Json sent{{"url", "https://example.test/"}, {"body", body}};
  struct Case {
    Json args;
    Json seen;
  };
  const Case cases[] = {{sent, sent}, {Json::object(), Json::object()}, {Json::array({1}), Json::object()},
                        {Json("text"), Json::object()}};
  for (const auto& c : cases) {
    auto m = message("plugin:test|echo");
    m["args"] = c.args;
    auto got = call(m);
    ASSERT_TRUE(got && got->has_value()) << c.args;
    EXPECT_EQ(std::get<Json>(**got), c.seen);
  }
  auto m = message("plugin:test|echo");
  m.erase("args");
  auto got = call(m);
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ(std::get<Json>(**got), Json::object());
}

TEST_F(Fixture, PassesTheCallerToTheHandler) {
  auto got = call(message("plugin:process|restart"));
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ(std::get<Json>(**got), "main");
}

// Follows one reply over two hops. Running the pool task computes the result but only posts it to
// the main queue; running that entry delivers it.
TEST_F(Fixture, PoolCommandsRunOffTheMainThreadAndReplyThroughIt) {
  auto m = message("plugin:test|slow");
  m["args"] = {{"a", 1}, {"b", 2}};
  std::optional<CommandResult> got;
  bridge->handle(IpcCall{"main", "main", "zuvo://localhost/", m}, [&](CommandResult r) { got = std::move(r); });
  EXPECT_FALSE(got.has_value());  // queued on the pool, not answered on the spot
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_TRUE(mainQueue.empty());
  pool.front()();
  EXPECT_FALSE(got.has_value());  // the reply waits for the main thread
  ASSERT_EQ(mainQueue.size(), 1u);
  mainQueue.front()();
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ(std::get<Bytes>(**got).data, (std::vector<std::uint8_t>{1, 2, 2}));
}

// A std::runtime_error from a handler is reported once through the panic hook, and the page still
// gets an internal error that names the command but leaves out the exception's own text.
TEST_F(Fixture, AThrowingHandlerIsReportedAndStillAnswered) {
  fatal::Hook saved = fatal::takePanicHook();
  int reports = 0;
  fatal::installPanicHook([&](const fatal::FatalInfo&) { ++reports; });
  auto got = call(message("plugin:test|throws"));
  // Put back before the assertions: a failing ASSERT returns from the test, which would leave a
  // hook installed that refers to the dead counter.
  fatal::installPanicHook(std::move(saved));
  ASSERT_TRUE(got && !got->has_value());
  EXPECT_EQ(got->error(), (CommandError{ErrorCategory::internal, "command plugin:test|throws failed unexpectedly"}));
  EXPECT_EQ(reports, 1);
}

// The handler asks for a string and label is the number 5, so the JSON library throws a type
// error. That counts as the caller's mistake: the answer is invalidInput and the panic hook is not
// called.
TEST_F(Fixture, AHandlerTrippingOverItsArgumentsAnswersAnArgumentError) {
  fatal::Hook saved = fatal::takePanicHook();
  int reports = 0;
  fatal::installPanicHook([&](const fatal::FatalInfo&) { ++reports; });
  auto m = message("plugin:test|typed");
  m["args"] = {{"label", 5}};
  auto got = call(m);
  fatal::installPanicHook(std::move(saved));
  ASSERT_TRUE(got && !got->has_value());
  EXPECT_EQ(got->error().category, ErrorCategory::invalidInput);
  EXPECT_TRUE(got->error().message.starts_with("invalid args for command plugin:test|typed: ")) << got->error().message;
  EXPECT_EQ(reports, 0);
}

// Depth is counted over the raw text, so the 257th open bracket is refused before the parser sees
// the message, while exactly 256 levels pass.
TEST(IpcMessage, LimitsAreCheckedBeforeParsing) {
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  EXPECT_EQ(parseIpcMessage(deep).error(),
            (CommandError{ErrorCategory::invalidInput, "invalid invoke message: nested deeper than 256 levels"}));
  const std::string justDeepEnough = std::string(256, '[') + std::string(256, ']');
  EXPECT_TRUE(parseIpcMessage(justDeepEnough).has_value());
  // Brackets inside texts are not nesting.
  const std::string text = R"({"cmd":"x","args":{"v":")" + std::string(1000, '[') + R"(\"{"}})";
  auto parsed = parseIpcMessage(text);
  ASSERT_TRUE(parsed.has_value());
  // The 1000 brackets, the escaped quote and the brace make 1002 characters; the escaped quote
  // must not end the string for the depth count.
  EXPECT_EQ((*parsed)["args"]["v"].get<std::string>().size(), 1002u);
  EXPECT_EQ(parseIpcMessage("{\"cmd\":").error().message, "invalid invoke message: not JSON");
  // Spaces alone are not JSON either, so getting the size message shows that the length is checked
  // first.
  EXPECT_EQ(parseIpcMessage(std::string(kMaxMessageBytes + 1, ' ')).error().message,
            "invalid invoke message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
}

// Object keys come out sorted, which is why category stands before err in the expected texts.
TEST(ReplyText, OkErrorAndBytes) {
  EXPECT_EQ(replyText(CommandResult(Json{{"a", 1}})), R"({"ok":{"a":1}})");
  EXPECT_EQ(replyText(CommandResult(Json(nullptr))), R"({"ok":null})");
  EXPECT_EQ(replyText(CommandResult(Json::array({1, "two", Json::array()}))), R"({"ok":[1,"two",[]]})");
  // Texts are UTF-8 as they are; bytes that are not UTF-8 become U+FFFD instead of failing the reply.
  EXPECT_EQ(replyText(CommandResult(Json("\"é\"\n"))), R"({"ok":"\"é\"\n"})");
  EXPECT_EQ(replyText(CommandResult(Json(std::string("a\xff")))), "{\"ok\":\"a\xef\xbf\xbd\"}");
  EXPECT_EQ(replyText(CommandResult(fail(ErrorCategory::denied, "no \"way\""))),
            R"({"category":"denied","err":"no \"way\""})");
  EXPECT_EQ(replyText(CommandResult(fail(ErrorCategory::notFound, "gone"))), R"({"category":"notFound","err":"gone"})");
  // The bytes ff 00 61 are the 6-bit groups 63, 48, 1 and 33, in base64 /wBh. Empty data still
  // gives an okBytes field, so the page receives an empty buffer and not null.
  EXPECT_EQ(replyText(CommandResult(Bytes{{0xff, 0, 'a'}})), R"({"okBytes":"/wBh"})");
  EXPECT_EQ(replyText(CommandResult(Bytes{})), R"({"okBytes":""})");
}

TEST(InternalsScript, EmbedsKeyAndLabelsAsJsonTexts) {
  const auto script = internalsScript("k\"ey", "ma</script>in", "main");
  EXPECT_NE(script.find(R"(const key = "k\"ey";)"), std::string::npos);
  EXPECT_NE(script.find(R"(const windowLabel = "ma</script>in";)"), std::string::npos);
  // The template uses @ only around its markers, so finding none proves that all three were
  // filled.
  EXPECT_EQ(script.find('@'), std::string::npos);
  EXPECT_NE(script.find("__ZUVO_IPC__"), std::string::npos);
}

TEST(RunCallbackScript, PassesThePayloadAsJson) {
  EXPECT_EQ(runCallbackScript(7, Json{{"event", "deep-link"}, {"payload", "zuvo://x"}}),
            R"(!!(window.__ZUVO_INTERNALS__ && window.__ZUVO_INTERNALS__.runCallback(7, {"event":"deep-link","payload":"zuvo://x"}));)");
}

TEST(InvokeKey, IsFreshEachTime) {
  const auto a = newInvokeKey();
  EXPECT_EQ(a.size(), 64u);
  // Two equal keys of 256 random bits are too unlikely to make this check flaky.
  EXPECT_NE(a, newInvokeKey());
}

// The completion may be called from any thread, and only its first call counts: two calls leave
// one entry in the main queue, carrying the first value.
TEST_F(Fixture, DeferredCommandsAnswerOnceThroughTheMainThread) {
  std::optional<CommandResult> got;
  bridge->handle(IpcCall{"main", "main", "zuvo://localhost/index.html", message("plugin:test|later")},
                 [&got](CommandResult result) { got = std::move(result); });
  ASSERT_EQ(deferred.size(), 1u);
  EXPECT_FALSE(got);
  // Joined before the checks because mainQueue has no lock; the join makes the other thread's push
  // visible here.
  std::thread([&] {
    deferred[0](Json("first"));
    deferred[0](Json("second"));  // ignored
  }).join();
  EXPECT_FALSE(got);  // posted, not answered on the calling thread
  ASSERT_EQ(mainQueue.size(), 1u);
  mainQueue.front()();
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ(std::get<Json>(**got), "first");
}

}  // namespace
}  // namespace zuvo::bridge
