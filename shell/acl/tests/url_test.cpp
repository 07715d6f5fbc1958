#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "zuvo/acl/url.hpp"
#include "zuvo/acl/url_pattern.hpp"

namespace zuvo::acl {
namespace {

TEST(Url, ParsesToCanonicalParts) {
  auto u = Url::parse("HTTPS://User:Pw@API.Zuvo.Example:443/a/./b/../c?x=1#top");
  ASSERT_TRUE(u.has_value()) << u.error();
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->username, "User");
  EXPECT_EQ(u->password, "Pw");
  EXPECT_EQ(u->host, "api.zuvo.example");
  EXPECT_EQ(u->port, "");
  EXPECT_EQ(u->path, "/a/c");
  EXPECT_EQ(u->query, "x=1");
  EXPECT_EQ(u->fragment, "top");
  EXPECT_EQ(u->serialize(), "https://User:Pw@api.zuvo.example/a/c?x=1#top");
}

TEST(Url, ReadsTheAuthorityAsABrowserWould) {
  // The host is what a client connects to, not what the text seems to say.
  const std::vector<std::pair<const char*, const char*>> hosts{
      {"https://api.zuvo.example@evil.example/", "evil.example"},
      {"https://evil.example#@api.zuvo.example/", "evil.example"},
      {"https://evil.example?@api.zuvo.example/", "evil.example"},
      {"https:api.zuvo.example", "api.zuvo.example"},
      {"https://a@b@c.example/", "c.example"},
      {"http://[::1]:8080/", "[::1]"},
  };
  for (const auto& [text, host] : hosts) {
    auto u = Url::parse(text);
    ASSERT_TRUE(u.has_value()) << text;
    EXPECT_EQ(u->host, host) << text;
  }
}

TEST(Url, RejectsHostsItCannotCheckFaithfully) {
  for (const char* bad : {"https://api%2Ezuvo%2Eexample/", "https://ap%69.zuvo.example/",
                          "https://api.zuvo.example./", "https://.zuvo.example/",
                          "https://api..zuvo.example/", "https://", "https://a b/",
                          "https://api.zuvo.example\n.evil.example/", "https://ex\xc3\xa4mple.com/",
                          "https://api.zuvo.example:99999/", "https://api.zuvo.example:8a/",
                          "https://a:b:c/", "no-scheme",
                          // A browser reads "\" as "/", the HTTP client as a character of the user name.
                          "https://evil.example\\@api.zuvo.example/", "https:\\\\api.zuvo.example\\x", ":nothing", "1http://x/", "https://[zz]/"}) {
    EXPECT_FALSE(Url::parse(bad).has_value()) << bad;
  }
}

TEST(Url, OpaqueSchemes) {
  auto mail = Url::parse("mailto:someone@zuvo.example?subject=Hi");
  ASSERT_TRUE(mail.has_value());
  EXPECT_FALSE(mail->hierarchical);
  EXPECT_EQ(mail->host, "");
  EXPECT_EQ(mail->path, "someone@zuvo.example");
  EXPECT_EQ(mail->query, "subject=Hi");
  auto file = Url::parse("file:///etc/passwd");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->host, "");
  EXPECT_EQ(file->path, "/etc/passwd");
}

TEST(Url, ASerialisedUrlReadsBackAsTheSameUrl) {
  // A file URL without an authority whose path resolves to begin with "//" must not come back
  // with that path read as a host.
  for (const char* text : {"file:.//.0//v:/v", "file:/.//evil.example/x", "file:./..//evil.example",
                           "file:///a//b", "https://api.zuvo.example//a", "mailto:a//b"}) {
    auto once = Url::parse(text);
    ASSERT_TRUE(once.has_value()) << text;
    auto again = Url::parse(once->serialize());
    ASSERT_TRUE(again.has_value()) << text << " -> " << once->serialize();
    EXPECT_EQ(again->serialize(), once->serialize()) << text;
    EXPECT_EQ(again->host, once->host) << text;
    EXPECT_EQ(again->path, once->path) << text;
    EXPECT_EQ(again->hierarchical, once->hierarchical) << text;
  }
}

TEST(UrlPattern, MatchesPerComponent) {
  const std::vector<std::tuple<const char*, const char*, bool>> cases{
      {"https://api.zuvo.example/**", "https://api.zuvo.example/dashboard/market-overview?x=1", true},
      {"https://api.zuvo.example/**", "https://api.zuvo.example", true},
      {"https://api.zuvo.example/**", "https://API.ZUVO.EXAMPLE/x", true},
      {"https://api.zuvo.example/**", "https://api.zuvo.example:443/x", true},
      {"https://api.zuvo.example/**", "https://api.zuvo.example:8443/x", false},
      {"https://api.zuvo.example/**", "http://api.zuvo.example/x", false},
      {"https://api.zuvo.example/**", "https://user@api.zuvo.example/x", false},
      {"https://*.zuvo.example/**", "https://www.zuvo.example/", true},
      {"https://*.zuvo.example/**", "https://a.b.zuvo.example/", true},
      {"https://*.zuvo.example/**", "https://zuvo.example/", false},
      {"https://*.zuvo.example/**", "https://zuvo.example.evil.example/", false},
      {"https://*.zuvo.example/**", "https://evilzuvo.example/", false},
      {"https://localhost:47443/**", "https://localhost:47443/auth/me", true},
      {"https://localhost:47443/**", "https://localhost/auth/me", false},
      {"https://api.zuvo.example/v1/:name", "https://api.zuvo.example/v1/quotes", true},
      {"https://api.zuvo.example/v1/:name", "https://api.zuvo.example/v1/quotes/x", false},
      {"https://api.zuvo.example/v1/:name", "https://api.zuvo.example/v1/", false},
      {"https://api.zuvo.example/v1/*", "https://api.zuvo.example/v1/a/b", true},
      {"https://api.zuvo.example/v1/*", "https://api.zuvo.example/v2/a", false},
      {"https://api.zuvo.example/x?y=1", "https://api.zuvo.example/x?y=1", true},
      {"https://api.zuvo.example/x?y=1", "https://api.zuvo.example/x?y=2", false},
      {"https://api.zuvo.example/x", "https://api.zuvo.example/x#frag", true},
      {"https://*:*@api.zuvo.example/**", "https://u:p@api.zuvo.example/", true},
      {"http*://api.zuvo.example/**", "http://api.zuvo.example/", true},
  };
  for (const auto& [pattern, url, expected] : cases) {
    auto compiled = UrlPattern::compile(pattern);
    ASSERT_TRUE(compiled.has_value()) << pattern << ": " << compiled.error();
    EXPECT_EQ(compiled->matches(url), expected) << pattern << " ~ " << url;
  }
}

TEST(UrlPattern, RefusesWhatItCannotCompile) {
  for (const char* bad : {"api.zuvo.example/**", "https:///**", "https://a.example/(x|y)",
                          "https://a.example/{x}", "https://a.example:99999/", "https://a.example/\\",
                          "https://a.example/:"}) {
    EXPECT_FALSE(UrlPattern::compile(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace zuvo::acl
