/*
 * Tests the building blocks of the asset table: the perfect hash, the search for inline scripts,
 * Brotli compression and the refusal of a table without its page. The hash and Brotli tests build
 * with the tool's functions and read back with those in `assets`, so the two sides must agree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "asset_table.hpp"
#include "zuvo/assets/brotli.hpp"
#include "zuvo/assets/table.hpp"

namespace zuvo::tools {
namespace {

TEST(PerfectHash, PlacesEveryKeyInItsOwnSlot) {
  for (const std::size_t count : {1u, 2u, 5u, 6u, 54u, 500u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("/assets/chunk-" + std::to_string(i) + ".js");
    auto layout = buildPerfectHash(keys);
    ASSERT_TRUE(layout.has_value()) << layout.error();
    // One displacement serves up to five keys, rounded up: 5 keys need 1, 6 need 2 and 54 need 11.
    EXPECT_EQ(layout->displacements.size(), (count + 4) / 5);
    std::set<std::size_t> slots;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t slot =
          assets::perfectHashSlot(layout->seed, layout->displacements, count, keys[i]);
      EXPECT_EQ(slot, layout->slotOfKey[i]) << keys[i];
      slots.insert(slot);
    }
    // As many distinct slots as keys means that no two keys collide.
    EXPECT_EQ(slots.size(), count);
  }
}

TEST(PerfectHash, IsDeterministicAndStartsFromTheFixedSeed) {
  const std::vector<std::string> keys{"/index.html"};
  auto a = buildPerfectHash(keys);
  auto b = buildPerfectHash(keys);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->seed, kFirstSeed);  // one key always fits the first seed
  EXPECT_EQ(a->displacements.size(), 1u);
  EXPECT_EQ(a->displacements[0].d1, 0u);
  EXPECT_EQ(a->displacements[0].d2, 0u);
  EXPECT_EQ(a->seed, b->seed);
}

TEST(PerfectHash, RefusesDuplicatesAndNothing) {
  EXPECT_FALSE(buildPerfectHash(std::vector<std::string>{"/a", "/a"}).has_value());
  EXPECT_FALSE(buildPerfectHash(std::vector<std::string>{}).has_value());
}

TEST(InlineScripts, FindsOnlyScriptsWithoutSrc) {
  struct Case {
    std::string html;
    std::vector<std::string> scripts;
  };
  // The cases pin down the tag parsing: names match in either letter case, data-src is not src, a
  // > inside quotes does not end the tag, and scripts that are commented out or never closed yield
  // nothing.
  const std::vector<Case> cases{
      {"<script type=\"module\" src=\"/a.js\"></script>", {}},
      {"<script>one()</script><p>x</p><SCRIPT type='x'>two()</SCRIPT>", {"one()", "two()"}},
      {"<script data-src=\"no\">three()</script>", {"three()"}},
      {"<script\nsrc=/a.js></script>", {}},
      {"<!-- <script>hidden()</script> --><script>shown()</script>", {"shown()"}},
      {"<scripts>not()</scripts>", {}},
      {"<script title=\"a>b\">four()</script>", {"four()"}},
      {"<script>unterminated()", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(inlineScripts(c.html), c.scripts) << c.html;
}

TEST(Brotli, RoundTrips) {
  std::vector<std::uint8_t> bytes;
  // The pattern repeats every 251 bytes, so the compressed form has to come out smaller.
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<std::uint8_t>((i * 31) % 251));
  auto compressed = compressBrotli(bytes);
  ASSERT_TRUE(compressed.has_value());
  EXPECT_LT(compressed->size(), bytes.size());
  EXPECT_EQ(assets::inflateBrotli(*compressed), bytes);
  // Empty input must still give a stream that inflates back to nothing.
  auto empty = compressBrotli({});
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(assets::inflateBrotli(*empty), std::vector<std::uint8_t>{});
}

TEST(AssetTableSource, NeedsThePage) {
  EXPECT_FALSE(assetTableSource({}).has_value());
  // A table with files but no page is refused just like an empty one.
  EXPECT_FALSE(assetTableSource({BuildFile{"/a.js", {'x'}}}).has_value());
}

}  // namespace
}  // namespace zuvo::tools
