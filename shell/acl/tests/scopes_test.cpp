#include <gtest/gtest.h>

#include <vector>

#include "zuvo/acl/scopes.hpp"

namespace zuvo::acl {
namespace {

CommandScope urls(std::vector<const char*> allow, std::vector<const char*> deny = {}) {
  CommandScope scope;
  for (const char* u : allow) scope.allow.push_back(Json{{"url", u}});
  for (const char* u : deny) scope.deny.push_back(Json{{"url", u}});
  return scope;
}

TEST(HttpScope, ServiceHostAndMakerSubdomainsOverHttpsOnly) {
  const CommandScope scope =
      urls({"https://api.zuvo.example/**", "https://*.zuvo.example/**"});
  auto http = HttpScope::compile(ApplicableScopes{{&scope}, nullptr});
  ASSERT_TRUE(http.has_value()) << http.error();

  for (const char* ok : {"https://api.zuvo.example/dashboard/market-overview",
                         "https://api.zuvo.example/auth/refresh?x=1#y", "https://status.zuvo.example/",
                         "https://a.b.zuvo.example/deep/path"}) {
    EXPECT_TRUE(http->check(ok).has_value()) << ok;
  }
  for (const char* refused : {
           "http://api.zuvo.example/dashboard",           // plain http
           "https://zuvo.example/",                       // the bare domain
           "https://example.org/",                        // another host
           "https://api.zuvo.example.evil.example/",      // look-alike suffix
           "https://zuvo.example.evil.example/",
           "https://evilzuvo.example/",
           "https://api.zuvo.example@evil.example/",      // userinfo trick
           "https://evil.example\\@api.zuvo.example/",
           "https://evil.example#@api.zuvo.example/",
           "https://api%2Ezuvo%2Eexample/",               // percent-encoded hosts
           "https://api.zuvo.example%2Eevil.example/",
           "https://api.zuvo.example%2F@evil.example/",
           "https://api.zuvo.example:8443/",              // another port
           // Texts the HTTP client would read otherwise than they look: refused before any connection.
           "https://api.zuvo.example\\@evil.example/",
           "https://api.zuvo.example:443\\@evil.example:9444/x",
           "https://api.zuvo.example\\x",
           "https://u:p@api.zuvo.example/",
           "https://api.zuvo.example:0443/",
           "https://api.zuvo.example:/x",
           "https://api.zuvo.example:+443/",
           "https:/api.zuvo.example/x",
           "https:///api.zuvo.example/x",
           "https:api.zuvo.example/x",
           "https://api.zuvo.example%2E/",
           "https://api.zuvo.example\t/",
           "https://api.zuvo.example/\x7f",
           "wss://api.zuvo.example/",
           "ftp://api.zuvo.example/",
           "not a url",
           "",
       }) {
    auto result = http->check(refused);
    ASSERT_FALSE(result.has_value()) << refused;
    EXPECT_EQ(result.error(), std::string("url not allowed on the configured scope: ") + refused);
  }
}

TEST(HttpScope, TheAdmittedTargetIsWhatTheClientConnectsTo) {
  const CommandScope scope = urls({"https://api.zuvo.example/**"});
  auto http = HttpScope::compile(ApplicableScopes{{&scope}, nullptr});
  ASSERT_TRUE(http.has_value());
  auto target = http->check("HTTPS://API.Zuvo.Example:443/a/./b/../c?x=1#top");
  ASSERT_TRUE(target.has_value()) << target.error();
  EXPECT_EQ(target->parts().host, "api.zuvo.example");
  EXPECT_EQ(target->parts().port, "");
  EXPECT_EQ(target->parts().path, "/a/c");
  EXPECT_EQ(target->origin(), "https://api.zuvo.example:443");
  // The text handed on is the client's own serialisation of the same parse.
  auto again = http->check(target->text());
  ASSERT_TRUE(again.has_value()) << target->text();
  EXPECT_EQ(again->text(), target->text());
  EXPECT_EQ(again->parts().path, "/a/c");
}

TEST(HttpScope, DenyWinsOverAllow) {
  const CommandScope scope = urls({"https://*.zuvo.example/**"}, {"https://admin.zuvo.example/**"});
  auto http = HttpScope::compile(ApplicableScopes{{&scope}, nullptr});
  ASSERT_TRUE(http.has_value());
  EXPECT_TRUE(http->check("https://www.zuvo.example/").has_value());
  EXPECT_FALSE(http->check("https://admin.zuvo.example/x").has_value());
}

TEST(HttpScope, NoScopeAllowsNothingAndBadEntriesDoNotCompile) {
  auto empty = HttpScope::compile(ApplicableScopes{});
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(empty->check("https://api.zuvo.example/").has_value());

  CommandScope bad;
  bad.allow.push_back(Json{{"path", "/x"}});
  EXPECT_FALSE(HttpScope::compile(ApplicableScopes{{&bad}, nullptr}).has_value());
  CommandScope badPattern = urls({"https://a.example/(x)"});
  EXPECT_FALSE(HttpScope::compile(ApplicableScopes{{&badPattern}, nullptr}).has_value());
}

TEST(OpenerScope, DefaultUrlsOpenMailTelAndWebLinksOnly) {
  const CommandScope global = urls({"mailto:*", "tel:*", "http://*", "https://*"});
  auto opener = OpenerScope::compile(ApplicableScopes{{}, &global});
  ASSERT_TRUE(opener.has_value()) << opener.error();
  for (const char* ok : {"mailto:help@zuvo.example", "tel:+15550100", "https://www.sec.gov/x",
                         "http://example.org"}) {
    EXPECT_TRUE(opener->check(ok).has_value()) << ok;
  }
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "zuvo://auth", "HTTPS://x",
                              "smb://host/share", ""}) {
    auto result = opener->check(refused);
    ASSERT_FALSE(result.has_value()) << refused;
    EXPECT_EQ(result.error(), std::string("Not allowed to open url ") + refused);
  }
  // The entries name no program, so a call that names one is refused.
  EXPECT_FALSE(opener->check("https://zuvo.example", "firefox").has_value());
}

TEST(OpenerScope, EntriesWithAProgramMatchOnlyThatProgram) {
  CommandScope scope;
  scope.allow.push_back(Json{{"url", "https://*"}, {"app", "browser"}});
  auto opener = OpenerScope::compile(ApplicableScopes{{&scope}, nullptr});
  ASSERT_TRUE(opener.has_value());
  EXPECT_TRUE(opener->check("https://x", "browser").has_value());
  EXPECT_FALSE(opener->check("https://x").has_value());
  EXPECT_FALSE(opener->check("https://x", "other").has_value());
}

}  // namespace
}  // namespace zuvo::acl
