/*
 * Checks what building the context yields: its fixed optional fields, the default window icon and
 * the asset table. The icon is compared with the .ico file it comes from by reading that file's
 * directory and bitmap directly. The asset test builds a separate context around a small table of
 * its own, since the shared one is built from an empty table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "test_support.hpp"

namespace zuvo::context {
namespace {

using testing::context;

// Reads four bytes, lowest first; the caller must make sure that at + 3 is inside the buffer. The
// top byte is cast before the shift because a value of 128 or more would otherwise reach the sign
// bit of an int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(ApplicationContext, RecordHasItsFixedShape) {
  const ApplicationContext& c = context();
  EXPECT_FALSE(c.appIcon.has_value());
  EXPECT_FALSE(c.pluginGlobalScripts.has_value());
  ASSERT_TRUE(c.defaultWindowIcon.has_value());
  ASSERT_NE(c.assets, nullptr);
}

TEST(DefaultWindowIcon, IsTheOpaque256ImageOfTheIconFile) {
  const WindowIcon icon = defaultWindowIcon();
  EXPECT_EQ(icon.width, 256u);
  EXPECT_EQ(icon.height, 256u);
  // 256 * 256 pixels of four bytes each.
  ASSERT_EQ(icon.rgba.size(), 262144u);
  EXPECT_EQ(context().defaultWindowIcon->rgba.data(), icon.rgba.data());  // referenced, not copied
  // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
  for (std::size_t p = 3; p < icon.rgba.size(); p += 4) ASSERT_EQ(icon.rgba[p], 255) << p;

  // Same pixels as the bottom-up BGRA bitmap stored in icons/icon.ico.
  std::ifstream in(ZUVO_ICON_FILE, std::ios::binary);
  const std::vector<std::uint8_t> ico{std::istreambuf_iterator<char>(in), {}};
  // The image count is a 16-bit value at byte 4, and the 16-byte directory entries start at byte
  // 6.
  const std::size_t count = ico[4] | ico[5] << 8;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // An entry's first byte is its width, where 0 stands for 256. The image's file offset is 12
    // bytes into the entry.
    if (ico[6 + i * 16] == 0) offset = le32(ico, 6 + i * 16 + 12);
  }
  ASSERT_NE(offset, 0u);
  // The bitmap header starts with its own size, so adding that size skips to the pixels.
  const std::size_t pixels = offset + le32(ico, offset);
  // The steps sample 16 rows and 20 columns, 320 pixels spread over the image, instead of
  // comparing all 65536.
  for (std::size_t y = 0; y < 256; y += 17) {
    for (std::size_t x = 0; x < 256; x += 13) {
      // Rows are stored from the bottom, so row 0 of the icon is row 255 of the file. Blue and red
      // trade places in the checks below.
      const std::size_t src = pixels + ((255 - y) * 256 + x) * 4;
      const std::size_t dst = (y * 256 + x) * 4;
      EXPECT_EQ(icon.rgba[dst + 0], ico[src + 2]);
      EXPECT_EQ(icon.rgba[dst + 1], ico[src + 1]);
      EXPECT_EQ(icon.rgba[dst + 2], ico[src + 0]);
    }
  }
}

TEST(ApplicationContext, BoxesTheAssetTableItWasGiven) {
  // The arrays are static so that the spans and views in the table stay valid for as long as the
  // context uses them.
  static constexpr unsigned char kBrotliHello[] = {0x0b, 0x02, 0x80, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x03};
  static constexpr assets::AssetEntry kEntries[] = {
      {"/index.html", std::span<const std::uint8_t>(kBrotliHello)}};
  static constexpr assets::Displacement kDisplacements[] = {{0, 0}};
  static constexpr assets::CspHash kHashes[] = {{assets::CspHashKind::script, "'sha256-x'"}};
  static constexpr assets::PageEntry kPages[] = {{"/index.html", {}}};
  const ApplicationContext built = buildApplicationContext(assets::EmbeddedAssetTable{
      .assets = {.seed = 3, .displacements = kDisplacements, .entries = kEntries},
      .globalScriptHashes = kHashes,
      .pageHashes = {.seed = 3, .displacements = kDisplacements, .entries = kPages}});
  auto page = built.assets->get("/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(std::string(page->begin(), page->end()), "hello");
  const auto hashes = built.assets->scriptHashes("/index.html");
  // The page lists no hashes of its own, so the one that comes back must be the global hash.
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0].text, "'sha256-x'");
}

}  // namespace
}  // namespace zuvo::context
