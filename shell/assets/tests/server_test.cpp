/*
 * Follows a request path to the asset that answers it: the path is normalised to a key, fallback
 * keys are tried in turn, and a page gets a fresh nonce and an extended policy. ServeFixture joins
 * a provider over the fixture table with a counting nonce source, so whole pages and policies can
 * be compared with exact text. The other tests call the key and policy functions directly or build
 * a one-entry table by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.hpp"
#include "zuvo/assets/provider.hpp"
#include "zuvo/assets/server.hpp"

namespace zuvo::assets {
namespace {

TEST(AssetKey, NormalisesRequestPaths) {
  // Escapes are decoded, so %2F acts as a slash, while malformed ones stay as written. Letter case
  // is kept.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/app.js/", "/assets/app.js"},
      {"assets/app.js", "/assets/app.js"},
      {"/a%20b.txt", "/a b.txt"},
      {"/assets%2Fapp.js", "/assets/app.js"},
      {"/assets\\app.js", "/assets/app.js"},
      {"/portfolio/AAPL", "/portfolio/AAPL"},
      {"/Index.HTML", "/Index.HTML"},
      {"/bad%zzescape", "/bad%zzescape"},
      {"/trailing%", "/trailing%"},
      {"/with?query=1", "/with"},
      {"/with#frag", "/with"},
      {"//", "/index.html"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(assetKeyForPath(path), key) << path;
}

TEST(AssetKey, FallbacksInOrder) {
  // The root page comes last, so a route that matches no file still ends there.
  EXPECT_EQ(assetCandidates("/docs"),
            (std::vector<std::string>{"/docs", "/docs.html", "/docs/index.html", "/index.html"}));
}

class ServeFixture : public ::testing::Test {
 protected:
  EmbeddedAssetProvider provider{fixtureAssetTable()};
  int counter = 0;
  // GoogleTest makes a new fixture object for each test, so the count starts again and the first
  // page served gets nonce1.
  NonceGenerator nonces = [this] { return "nonce" + std::to_string(++counter); };
  static constexpr std::string_view kPolicy =
      "default-src 'self'; script-src 'self' 'unsafe-inline' https://s3.example; "
      "style-src 'self' 'unsafe-inline'; img-src 'self' data: https:";

  ServedAsset serve(std::string_view path) {
    auto served = serveAsset(provider, path, kPolicy, nonces);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failure
    // the caller goes on with an empty asset.
    EXPECT_TRUE(served.has_value()) << path;
    return served ? std::move(*served) : ServedAsset{};
  }
};

TEST_F(ServeFixture, RootAndUnknownRoutesAnswerWithThePage) {
  for (const char* path : {"/", "", "/portfolio/AAPL", "/settings/", "/assets/nope.js", "/..", "/%2e%2e/etc/passwd"}) {
    const ServedAsset served = serve(path);
    EXPECT_EQ(served.key, "/index.html") << path;
    EXPECT_EQ(served.mimeType, "text/html") << path;
    EXPECT_TRUE(served.contentSecurityPolicy.has_value()) << path;
  }
}

TEST_F(ServeFixture, ATrailingSlashStillFindsTheAsset) {
  const ServedAsset served = serve("/assets/index-Fx7Q2mZa.js/");
  EXPECT_EQ(served.key, "/assets/index-Fx7Q2mZa.js");
  EXPECT_EQ(served.mimeType, "text/javascript");
  EXPECT_FALSE(served.contentSecurityPolicy.has_value());
  EXPECT_EQ(std::string(served.body.begin(), served.body.end()),
            "import{a as o}from\"./chunk-Bq8Z1xYw.js\";o(\"boot\");\n");
}

TEST_F(ServeFixture, HtmlSuffixAndFolderIndexFallbacks) {
  EXPECT_EQ(serve("/terms").key, "/terms.html");
  EXPECT_EQ(serve("/docs").key, "/docs/index.html");
  EXPECT_EQ(serve("/docs/").key, "/docs/index.html");
  EXPECT_EQ(serve("/.well-known/README.md").mimeType, "text/markdown");
  EXPECT_EQ(serve("/logo.svg").mimeType, "image/svg+xml");
}

TEST_F(ServeFixture, PagesGetFreshNoncesAndTheExtendedPolicy) {
  const ServedAsset first = serve("/");
  const std::string page(first.body.begin(), first.body.end());
  EXPECT_EQ(page.find(kStyleNoncePlaceholder), std::string::npos);
  EXPECT_NE(page.find("<style nonce=\"nonce1\">"), std::string::npos) << page;

  std::string expected =
      "default-src 'self'; script-src 'self' 'unsafe-inline' https://s3.example";
  // The hashes follow the existing script sources in table order. The nonce goes to style-src
  // alone, and its text is itself "nonce1", hence 'nonce-nonce1'.
  for (const CspHash& h : provider.table().globalScriptHashes) expected += " " + std::string(h.text);
  expected += "; style-src 'self' 'unsafe-inline' 'nonce-nonce1'; img-src 'self' data: https:";
  EXPECT_EQ(first.contentSecurityPolicy, expected);

  const ServedAsset second = serve("/index.html");
  // Both paths lead to the same page, so the nonce must be filled in per request and not stay in
  // the kept bytes.
  EXPECT_NE(std::string(second.body.begin(), second.body.end()).find("nonce=\"nonce2\""),
            std::string::npos);
}

TEST_F(ServeFixture, APageWithInlineScriptGetsItsOwnHashToo) {
  const ServedAsset docs = serve("/docs/index.html");
  ASSERT_TRUE(docs.contentSecurityPolicy.has_value());
  const auto hashes = provider.scriptHashes("/docs/index.html");
  // The page's own hash comes after the global ones, so the last one is the one to look for.
  EXPECT_NE(docs.contentSecurityPolicy->find(std::string(hashes.back().text)), std::string::npos);
}

TEST(ServeAsset, NotFoundOnlyWithoutAPage) {
  // An array cannot have zero elements, so it holds one byte and the span takes none of it.
  static constexpr unsigned char kNothing[] = {0};
  static constexpr AssetEntry kEntries[] = {{"/only.txt", std::span<const std::uint8_t>(kNothing, 0)}};
  static constexpr Displacement kDisplacements[] = {{0, 0}};
  const EmbeddedAssetProvider provider(EmbeddedAssetTable{
      .assets = {.seed = 1, .displacements = kDisplacements, .entries = kEntries},
      .globalScriptHashes = {},
      .pageHashes = {}});
  auto served = serveAsset(provider, "/missing", "default-src 'self'");
  // The table has no /index.html, so even the last fallback fails.
  ASSERT_FALSE(served.has_value());
  EXPECT_EQ(served.error(), AssetError::notFound);
}

TEST(ExtendPolicy, AddsMissingDirectivesAndNoDuplicates) {
  const CspHash hashes[] = {{CspHashKind::script, "'sha256-A'"}, {CspHashKind::style, "'sha256-B'"}};
  const std::string nonce[] = {"n"};
  // Missing directives start from the sources of default-src; nonces are then written before
  // hashes.
  EXPECT_EQ(extendPolicy("default-src 'self'", hashes, nonce, {}),
            "default-src 'self'; script-src 'self' 'nonce-n' 'sha256-A'; style-src 'self' 'sha256-B'");
  // With nothing to add, only the separators are tidied and the empty piece at the end is dropped.
  EXPECT_EQ(extendPolicy("script-src 'self';style-src 'self' ; ", {}, {}, {}),
            "script-src 'self'; style-src 'self'");
}

TEST(FreshNonce, IsRandomBase64OfSixteenBytes) {
  const std::string a = freshNonce();
  const std::string b = freshNonce();
  // Base64 turns each started group of 3 bytes into 4 characters: 16 bytes make 6 groups, so 24.
  EXPECT_EQ(a.size(), 24u);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace zuvo::assets
