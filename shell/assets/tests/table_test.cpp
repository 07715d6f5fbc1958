/*
 * Compares generated asset tables with the folders they came from, then checks how
 * EmbeddedAssetProvider inflates, keeps and lists their entries. filesBelow reads a folder into a
 * map under the table's keys, and that map is the reference for lookups, bytes and counts. The
 * provider tests read inflations() to tell kept bytes from bytes inflated again, so the order of
 * their calls matters to the expected numbers. The test of the real build is compiled only when
 * ZUVO_REAL_DIST is defined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixture.hpp"
#include "zuvo/assets/brotli.hpp"
#include "zuvo/assets/provider.hpp"
#include "zuvo/assets/script_hash.hpp"
#ifdef ZUVO_REAL_DIST
#include "zuvo/assets/embedded.hpp"
#endif

namespace zuvo::assets {
namespace {

// Every file below `root`, keyed as the table keys them.
std::map<std::string, std::vector<std::uint8_t>> filesBelow(const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string key;
    // Joining the parts by hand gives forward slashes on every platform, as in "/assets/app.js".
    for (const auto& part : std::filesystem::relative(entry.path(), root)) key += "/" + part.string();
    // Binary mode keeps CR LF pairs as they are, which the byte comparisons and the worker's hash
    // test need.
    std::ifstream in(entry.path(), std::ios::binary);
    files[key] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// The properties every generated table must have, checked against the folder it came from.
void expectTableMatchesFolder(const EmbeddedAssetTable& table, const std::filesystem::path& root) {
  const auto files = filesBelow(root);
  // An empty folder would let the loop below pass without checking anything.
  ASSERT_FALSE(files.empty());
  ASSERT_EQ(table.assets.entries.size(), files.size());
  // One displacement for every five entries, rounded up: 11 files need 3.
  EXPECT_EQ(table.assets.displacements.size(), (files.size() + 4) / 5);

  std::size_t scripts = 0;
  for (const auto& [key, bytes] : files) {
    const std::size_t slot = table.assets.slotOf(key);
    ASSERT_LT(slot, table.assets.entries.size()) << key;
    // A lookup has a single slot to look at, so a key stored anywhere else could not be found.
    EXPECT_EQ(table.assets.entries[slot].key, key) << "not in its own slot: " << key;
    const AssetEntry* found = table.assets.find(key);
    ASSERT_NE(found, nullptr) << key;
    auto inflated = inflateBrotli(found->value);
    ASSERT_TRUE(inflated.has_value()) << key << ": " << inflated.error();
    EXPECT_EQ(*inflated, bytes) << key;
    // Each script file adds one global hash, inline scripts do not.
    if (key.ends_with(".js")) ++scripts;
  }
  EXPECT_EQ(table.globalScriptHashes.size(), scripts);
  for (const CspHash& h : table.globalScriptHashes) {
    EXPECT_EQ(h.kind, CspHashKind::script);
    // The opening quote and "sha256-" take 8 characters, the base64 of 32 bytes takes 44, and the
    // closing quote 1.
    EXPECT_EQ(h.text.size(), 53u) << h.text;
  }
  ASSERT_NE(table.pageHashes.find("/index.html"), nullptr);
}

TEST(EmbeddedTable, FixtureKeysSitInTheirOwnSlots) {
  expectTableMatchesFolder(fixtureAssetTable(), ZUVO_FIXTURE_DIST);
}

TEST(EmbeddedTable, AbsentKeysAreReportedMissing) {
  const EmbeddedAssetTable table = fixtureAssetTable();
  for (const char* key : {"/missing.js", "/index.htm", "/INDEX.HTML", "index.html", "/index.html/",
                          "", "/assets", "/assets/"}) {
    // A key the table lacks still maps to a valid slot, so only comparing the stored key tells it
    // apart. The list holds near misses: other case, no leading slash, a slash too many.
    const std::size_t slot = table.assets.slotOf(key);
    ASSERT_LT(slot, table.assets.entries.size());
    EXPECT_NE(table.assets.entries[slot].key, key);
    EXPECT_EQ(table.assets.find(key), nullptr) << key;
  }
}

TEST(EmbeddedTable, PageMapHoldsEveryHtmlPageWithItsInlineScriptHashes) {
  const EmbeddedAssetTable table = fixtureAssetTable();
  EXPECT_EQ(table.pageHashes.entries.size(), 3u);  // index, docs/index, terms
  EXPECT_TRUE(table.pageHashes.find("/index.html")->hashes.empty());
  EXPECT_TRUE(table.pageHashes.find("/terms.html")->hashes.empty());
  const PageEntry* docs = table.pageHashes.find("/docs/index.html");
  ASSERT_NE(docs, nullptr);
  ASSERT_EQ(docs->hashes.size(), 1u);
  // The hash covers exactly the text between the script tags.
  EXPECT_EQ(docs->hashes[0].text, cspScriptHash("window.__docs = 1;"));
  EXPECT_EQ(table.pageHashes.find("/logo.svg"), nullptr);
}

TEST(EmbeddedProvider, ScriptHashesOfAPageAreTheGlobalOnesThenItsOwn) {
  const EmbeddedAssetProvider provider(fixtureAssetTable());
  const auto index = provider.scriptHashes("/index.html");
  ASSERT_EQ(index.size(), provider.table().globalScriptHashes.size());
  for (std::size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].text, provider.table().globalScriptHashes[i].text);
  }
  const auto docs = provider.scriptHashes("/docs/index.html");
  // One more than the index page, which has no inline script. The page's own hash must stay at the
  // end.
  ASSERT_EQ(docs.size(), index.size() + 1);
  EXPECT_EQ(docs.back().text, cspScriptHash("window.__docs = 1;"));
}

TEST(EmbeddedProvider, GetInflatesAndIterateVisitsEveryEntry) {
  const EmbeddedAssetProvider provider(fixtureAssetTable());
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  auto index = provider.get("/index.html");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(*index, files.at("/index.html"));
  EXPECT_EQ(provider.get("/nope").error(), AssetError::notFound);

  std::set<std::string> seen;
  provider.iterate([&](std::string_view path, std::span<const std::uint8_t> bytes) {
    // at() throws on a path the folder lacks, so an unexpected entry fails here; the size of the
    // set then shows that none was left out.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), files.at(std::string(path)));
    seen.emplace(path);
  });
  EXPECT_EQ(seen.size(), files.size());
}

TEST(EmbeddedProvider, ACorruptValueFailsOnlyThatEntry) {
  static constexpr unsigned char kGarbage[] = {0xff, 0xff, 0xff, 0x00, 0x13};
  static constexpr AssetEntry kEntries[] = {{"/index.html", std::span<const std::uint8_t>(kGarbage)}};
  static constexpr Displacement kDisplacements[] = {{0, 0}};
  const EmbeddedAssetProvider provider(EmbeddedAssetTable{
      .assets = {.seed = 7, .displacements = kDisplacements, .entries = kEntries},
      .globalScriptHashes = {},
      .pageHashes = {}});
  EXPECT_EQ(provider.get("/index.html").error(), AssetError::corrupt);
  // The failure is kept like a success: the second call answers corrupt without inflating again,
  // so the count stays at 1.
  EXPECT_EQ(provider.get("/index.html").error(), AssetError::corrupt);
  EXPECT_EQ(provider.inflations(), 1u);
  // With one entry every key maps to the same slot, yet the key is compared first, so this is
  // notFound and not corrupt.
  EXPECT_EQ(provider.get("/other").error(), AssetError::notFound);
  EXPECT_FALSE(inflateBrotli(std::span<const std::uint8_t>(kGarbage, 2)).has_value());
}

TEST(EmbeddedProvider, InflatesEachEntryOnceAndServesTheKeptBytes) {
  const EmbeddedAssetProvider provider(fixtureAssetTable());
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*provider.get("/index.html"), files.at("/index.html"));
  // Three requests, one inflation: the later two were served from the kept bytes.
  EXPECT_EQ(provider.inflations(), 1u);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // Eight threads ask for an entry not inflated so far. One of them may inflate it and the
    // others must get the same bytes, which brings the count from 1 to 2.
    threads.emplace_back([&] { EXPECT_EQ(*provider.get("/logo.svg"), files.at("/logo.svg")); });
  }
  // Joined before the count is read, so no request is still running; destroying an unjoined thread
  // would also end the program.
  for (auto& t : threads) t.join();
  EXPECT_EQ(provider.inflations(), 2u);
  std::size_t visited = 0;
  provider.iterate([&](std::string_view, std::span<const std::uint8_t>) { ++visited; });
  EXPECT_EQ(visited, files.size());
  // iterate inflates just the entries not yet kept, so the total comes to one per file.
  EXPECT_EQ(provider.inflations(), files.size());
}

TEST(EmbeddedProvider, BeyondItsBudgetInflatesPerRequestAndStillServesTheBytes) {
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  // The second argument limits the inflated bytes that are kept; with 0 each request inflates
  // again.
  const EmbeddedAssetProvider none(fixtureAssetTable(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*none.get("/index.html"), files.at("/index.html"));
  EXPECT_EQ(none.inflations(), 3u);
  // Room for the page only: the page is kept, the next entry is not.
  const EmbeddedAssetProvider tight(fixtureAssetTable(), files.at("/index.html").size());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(*tight.get("/index.html"), files.at("/index.html"));
    EXPECT_EQ(*tight.get("/logo.svg"), files.at("/logo.svg"));
  }
  // One inflation for the kept page and two for the logo, which no longer fits.
  EXPECT_EQ(tight.inflations(), 3u);
}

TEST(PageReferences, OwnPathsInDocumentOrderOnce) {
  // Repeated paths count once, at their first place. "//cdn.example/x.js" begins with a slash but
  // names another host, so it is left out.
  EXPECT_EQ(pageReferences(R"(<script type="module" src="/assets/a.js"></script>
      <link rel="modulepreload" crossorigin href="/assets/b.js">
      <link rel="stylesheet" href="/assets/c.css" /><link rel="icon" href="/logo.svg" />
      <link rel="preconnect" href="//cdn.example/x.js"><a href="https://elsewhere.example/">x</a>
      <link rel="modulepreload" href="/assets/b.js"><img src="/logo.svg">)"),
            (std::vector<std::string>{"/assets/a.js", "/assets/b.js", "/assets/c.css", "/logo.svg"}));
  EXPECT_TRUE(pageReferences("<p>no references</p>").empty());
  // The attribute value never ends, so it gives no reference.
  EXPECT_EQ(pageReferences(R"(<script src="/cut)"), std::vector<std::string>{});
}

TEST(EmbeddedProvider, SetupInflatesThePageItsFilesAndTheOtherScriptsInTheBackground) {
  EmbeddedAssetProvider provider(fixtureAssetTable());
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  provider.setup();
  // A second setup must not inflate anything again.
  provider.setup();
  // The count is settled only once the background work has finished.
  provider.waitForWarmUp();
  // The page, its script and style sheet, and the one other script of /assets/.
  EXPECT_EQ(provider.inflations(), 4u);
  for (const char* path : {"/index.html", "/assets/index-Fx7Q2mZa.js", "/assets/index-Kp3Lw9Tt.css",
                           "/assets/chunk-Bq8Z1xYw.js"})
    EXPECT_EQ(*provider.get(path), files.at(path)) << path;
  EXPECT_EQ(provider.inflations(), 4u);
  EXPECT_EQ(*provider.get("/logo.svg"), files.at("/logo.svg"));
  // The logo was not among the files inflated ahead, so its first request adds one.
  EXPECT_EQ(provider.inflations(), 5u);
}

TEST(EmbeddedProvider, TheBackgroundInflationStopsAtTheBudget) {
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  EmbeddedAssetProvider tight(fixtureAssetTable(), files.at("/index.html").size());
  tight.setup();
  tight.waitForWarmUp();
  // The page alone fills the budget, so the background work ends after one entry.
  EXPECT_EQ(tight.inflations(), 1u);
  EXPECT_EQ(*tight.get("/index.html"), files.at("/index.html"));
  EXPECT_EQ(tight.inflations(), 1u);
}

TEST(ScriptHash, CrLfHashesLikeItsLfCopy) {
  EXPECT_EQ(cspScriptHash("a\r\nb\r\n"), cspScriptHash("a\nb\n"));
  EXPECT_EQ(cspScriptHash("\r\n\r\n"), cspScriptHash("\n\n"));
  // A lone CR is content, not a line end.
  EXPECT_NE(cspScriptHash("a\rb"), cspScriptHash("a\nb"));
  EXPECT_NE(cspScriptHash("a\rb"), cspScriptHash("ab"));
  // SHA-256 of the empty input.
  EXPECT_EQ(cspScriptHash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(ScriptHash, TheCrLfWorkerOfTheFixtureIsHashedNormalised) {
  const auto files = filesBelow(ZUVO_FIXTURE_DIST);
  const auto& worker = files.at("/zuvo-sw.js");
  std::string lf(worker.begin(), worker.end());
  // Erases the CR of each pair and leaves its LF, until no pair remains.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  // If the fixture had lost its CR LF line ends, the test would pass without proving anything.
  ASSERT_NE(lf.size(), worker.size());
  const std::string expected = cspScriptHash(lf);
  bool found = false;
  for (const CspHash& h : fixtureAssetTable().globalScriptHashes) found = found || h.text == expected;
  EXPECT_TRUE(found);
}

#ifdef ZUVO_REAL_DIST
TEST(EmbeddedTable, EveryFileOfTheRealBuildSitsInItsOwnSlot) {
  expectTableMatchesFolder(embeddedAssetTable(), ZUVO_REAL_DIST);
  const EmbeddedAssetTable table = embeddedAssetTable();
  ASSERT_EQ(table.pageHashes.entries.size(), 1u);
  EXPECT_TRUE(table.pageHashes.find("/index.html")->hashes.empty());
  // One page needs one displacement: (1 + 4) / 5 = 1.
  EXPECT_EQ(table.pageHashes.displacements.size(), 1u);
}
#endif

}  // namespace
}  // namespace zuvo::assets
