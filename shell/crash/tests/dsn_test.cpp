#include <gtest/gtest.h>

#include "zuvo/crash/dsn.hpp"

namespace zuvo::crash {
namespace {

struct Good {
  const char* text;
  const char* key;
  const char* host;
  std::uint16_t port;
  const char* project;
  const char* url;
};

TEST(Dsn, ParsesTheValidForms) {
  const Good cases[] = {
      {"https://9d8c7b6a5f4e3d2c1b0a9f8e7d6c5b4a@o000000.ingest.sentry.example/1000002",
       "9d8c7b6a5f4e3d2c1b0a9f8e7d6c5b4a", "o000000.ingest.sentry.example", 0, "1000002",
       "https://o000000.ingest.sentry.example/api/1000002/envelope/"},
      {"https://fedcba9876543210fedcba9876543210@localhost:47444/2", "fedcba9876543210fedcba9876543210", "localhost",
       47444, "2", "https://localhost:47444/api/2/envelope/"},
      {"http://key:secret@127.0.0.1:9000/sub/path/42", "key", "127.0.0.1", 9000, "42",
       "http://127.0.0.1:9000/sub/path/api/42/envelope/"},
  };
  for (const auto& c : cases) {
    auto dsn = parseDsn(c.text);
    ASSERT_TRUE(dsn.has_value()) << c.text << ": " << dsn.error();
    EXPECT_EQ(dsn->publicKey, c.key);
    EXPECT_EQ(dsn->host, c.host);
    EXPECT_EQ(dsn->port, c.port);
    EXPECT_EQ(dsn->projectId, c.project);
    EXPECT_EQ(dsn->envelopeUrl(), c.url);
  }
}

TEST(Dsn, RefusesMalformedTextsWithTheDsnMessage) {
  const char* bad[] = {"",
                       "not a dsn",
                       "ftp://key@host/1",
                       "https://host/1",
                       "https://@host/1",
                       "https://key@host",
                       "https://key@host/",
                       "https://key@host/abc",
                       "https://key@host:99999/1",
                       "https://key@host:x/1",
                       "https://key@:80/1"};
  for (const char* text : bad) {
    auto dsn = parseDsn(text);
    ASSERT_FALSE(dsn.has_value()) << text;
    EXPECT_TRUE(dsn.error().starts_with("invalid value for DSN")) << dsn.error();
  }
}

}  // namespace
}  // namespace zuvo::crash
