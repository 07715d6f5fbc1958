#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ingest_stub.hpp"
#include "zuvo/crash/reporter.hpp"

namespace zuvo::crash {
namespace {

CrashReporterSettings settings() {
  CrashReporterSettings s;
  s.release = "zuvo-terminal@1.1.23";
  s.environment = "production";
  s.serverName = "zuvo-desktop";
  s.attachStacktrace = true;
  return s;
}

std::vector<nlohmann::json> envelopeLines(const std::string& body) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(CrashReporter, AFatalErrorReachesTheIngestionStubWithTagsAndStack) {
  testing::IngestStub stub;
  const std::string dsn = "http://fedcba9876543210fedcba9876543210@127.0.0.1:" + std::to_string(stub.port()) + "/2";
  fatal::Hook saved = fatal::takePanicHook();
  std::vector<std::string> order;
  fatal::installPanicHook([&](const fatal::FatalInfo&) { order.push_back("printer"); });
  {
    CrashGuard guard = initCrashReporter(dsn, settings());
    configureCrashScope([](Scope& scope) {
      scope.setScopeTag("distribution_channel", "direct");
      scope.setScopeTag("layer", "native");
    });
    EXPECT_THROW(fatal::fatal("report me " + std::to_string(3)), fatal::Unwind);
    order.push_back("after");
    auto received = stub.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_EQ(request.target, "/api/2/envelope/");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-sentry-envelope");
    EXPECT_NE(request.headers.at("x-sentry-auth").find("sentry_key=fedcba9876543210fedcba9876543210"),
              std::string::npos);
    auto lines = envelopeLines(request.body);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["dsn"], dsn);
    EXPECT_EQ(lines[1]["type"], "event");
    const auto& event = lines[2];
    EXPECT_EQ(lines[0]["event_id"], event["event_id"]);
    EXPECT_EQ(event["event_id"].get<std::string>().size(), 32u);
    EXPECT_EQ(event["release"], "zuvo-terminal@1.1.23");
    EXPECT_EQ(event["environment"], "production");
    EXPECT_EQ(event["server_name"], "zuvo-desktop");
    EXPECT_EQ(event["level"], "fatal");
    EXPECT_EQ(event["tags"]["distribution_channel"], "direct");
    EXPECT_EQ(event["tags"]["layer"], "native");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "report me 3");
    EXPECT_FALSE(event["exception"]["values"][0]["stacktrace"]["frames"].empty());
  }
  // The reporter flushed before handing on, and handed on to the hook it replaced.
  EXPECT_EQ(order, (std::vector<std::string>{"printer", "after"}));
  fatal::installPanicHook(std::move(saved));
}

TEST(CrashReporter, AnInvalidDsnIsFatalWithTheDsnMessage) {
  fatal::Hook saved = fatal::takePanicHook();
  std::string message;
  fatal::installPanicHook([&](const fatal::FatalInfo& info) { message = std::string(*fatal::payloadText(info.payload)); });
  EXPECT_THROW(initCrashReporter("https://no-key-here/1", settings(), [](const Outgoing&) {}), fatal::Unwind);
  EXPECT_TRUE(message.starts_with("invalid value for DSN")) << message;
  fatal::installPanicHook(std::move(saved));
}

}  // namespace
}  // namespace zuvo::crash
