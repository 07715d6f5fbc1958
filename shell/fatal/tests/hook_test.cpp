/*
 * Checks the panic hook chain: which payloads yield text, how a taken hook can be called from its
 * successor, what a hook is told, and what the default printer and the terminate handler write.
 * The hook is shared by the whole process, so tests that replace it in this process hold a
 * Restore.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::fatal {
namespace {

// Taking the hook at construction and putting it back in the destructor keeps a failed or
// thrown-out test from leaking its hook into the next one.
struct Restore {
  Hook saved = takePanicHook();
  ~Restore() { installPanicHook(std::move(saved)); }
};

TEST(PayloadText, KnowsLiteralsAndOwnedStrings) {
  EXPECT_EQ(payloadText(std::any("literal")), "literal");
  EXPECT_EQ(payloadText(std::any(std::string("owned ") + "text")), "owned text");
  EXPECT_FALSE(payloadText(std::any(42)).has_value());
  EXPECT_FALSE(payloadText(std::any()).has_value());
}

TEST(HookChain, TakenHookIsTheInstalledOneAndTheDefaultStaysBehind) {
  Restore restore;
  std::vector<std::string> calls;
  installPanicHook([&](const FatalInfo&) { calls.push_back("first"); });
  Hook taken = takePanicHook();
  installPanicHook([&, previous = std::move(taken)](const FatalInfo& info) {
    calls.push_back("second");
    previous(info);
  });
  EXPECT_THROW(fatal("boom"), Unwind);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
}

TEST(HookChain, RaiseHandsPayloadAndCallerLocationUnchanged) {
  Restore restore;
  std::string seenText;
  Location seen;
  installPanicHook([&](const FatalInfo& info) {
    seenText = std::string(payloadText(info.payload).value_or("?"));
    seen = info.location;
  });
  // The call must stay on the very next line, since the expected number is this line plus one.
  const auto line = std::source_location::current().line() + 1;
  EXPECT_THROW(fatal("formatted " + std::to_string(7)), Unwind);
  EXPECT_EQ(seenText, "formatted 7");
  EXPECT_EQ(seen.line, line);
  EXPECT_NE(seen.file.find("hook_test.cpp"), std::string::npos);
}

TEST(HookChain, UncaughtExceptionsBecomeFatalErrorsWithTheirText) {
  Restore restore;
  std::vector<std::string> texts;
  installPanicHook([&](const FatalInfo& info) { texts.emplace_back(payloadText(info.payload).value_or("<none>")); });
  try {
    throw std::runtime_error("bad thing");
  } catch (...) {
    chainCurrentException();
  }
  try {
    throw 5;
  } catch (...) {
    chainCurrentException();
  }
  // fatal has already run the hook when it throws, so this catch adds no fourth text.
  try {
    fatal("once");
  } catch (...) {
    chainCurrentException();  // already reported: not a second time
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"bad thing", "<none>", "once"}));
}

TEST(DefaultPrinter, WritesThreadLocationAndMessage) {
  setCurrentThreadName("main");
  testing::internal::CaptureStderr();
  const std::any payload(std::string("it broke"));
  const Location where{"src/x.cpp", 12, 5};
  defaultPrinter(FatalInfo{payload, where});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "thread 'main' panicked at src/x.cpp:12:5:\nit broke\n");
}

// The statement runs in a child process, so neither the hook nor the handler reaches other tests.
TEST(TerminateHandler, RunsTheChainThenAborts) {
  EXPECT_DEATH(
      {
        installPanicHook([](const FatalInfo& info) {
          std::string line = "hook saw: " + std::string(payloadText(info.payload).value_or("?")) + "\n";
          (void)!::write(2, line.data(), line.size());
        });
        installTerminateHandler();
        std::terminate();
      },
      "hook saw: terminate called without an active exception");
}

}  // namespace
}  // namespace zuvo::fatal
