/*
 * Tests the settings, manifest, capability and icon readers on small files written for each case.
 * Each test that needs files makes a TempDir, writes its inputs there and passes the paths to the
 * loader. The failure cases check only that an error comes back, not its wording.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "context_gen.hpp"

namespace zuvo::tools {
namespace {

namespace fs = std::filesystem;

// Owns a folder that is deleted with all its contents when the test ends, also after a failed
// ASSERT, since that returns from the test body.
class TempDir {
 public:
  // The running test's name is part of the path, so the class can be created only inside a test;
  // two objects in one test would share a folder.
  TempDir() : path_(fs::temp_directory_path() / ("zuvo-gen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an aborted earlier run may have left under the same name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path write(const std::string& name, const std::string& text) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(Settings, DerivesTheApiOriginAndFillsTheKeyFromTheFile) {
  TempDir dir;
  const fs::path file = dir.write("s.json", R"({"API_URL": "https://localhost:47443", "UPDATER_PUBKEY": null})");
  auto s = loadSettings(file, std::string("cHVia2V5"));
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(s->values["API_AUTHORITY"], "localhost:47443");
  EXPECT_EQ(s->values["API_ORIGIN"], "https://localhost:47443");
  EXPECT_EQ(s->values["UPDATER_PUBKEY"], "cHVia2V5");
  EXPECT_FALSE(loadSettings(file, std::nullopt).has_value());  // null key and no file
  EXPECT_FALSE(loadSettings(dir.write("b.json", R"({"API_URL": "http://x"})"), "k").has_value());
  EXPECT_FALSE(loadSettings(dir.write("c.json", "{not json"), "k").has_value());
}

TEST(Settings, SubstitutesTextsAndSplicesLists) {
  const BuildSettings s{Json::parse(R"({"HOST": "api.zuvo.example", "PORT": 443, "LIST": ["a", "b"], "NONE": null})")};
  auto out = substituteSettings(Json::parse(R"({"u": "https://{{HOST}}:{{PORT}}/x", "l": ["0", "{{LIST}}", "z"],
                                                "$comment": "{{NOT_A_SETTING}}"})"),
                                s);
  ASSERT_TRUE(out.has_value()) << out.error();
  EXPECT_EQ((*out)["u"], "https://api.zuvo.example:443/x");
  EXPECT_EQ((*out)["l"], Json::parse(R"(["0", "a", "b", "z"])"));
  // The entry names an unknown setting, so success also shows that keys starting with $ are
  // skipped before their value is looked at.
  EXPECT_FALSE(out->contains("$comment"));
  EXPECT_FALSE(substituteSettings(Json("{{MISSING}}"), s).has_value());
  EXPECT_FALSE(substituteSettings(Json("{{NONE}}"), s).has_value());
  // A list can be spliced only as a whole array item, never into the middle of a text.
  EXPECT_FALSE(substituteSettings(Json("x {{LIST}}"), s).has_value());
  EXPECT_FALSE(substituteSettings(Json("{{HOST"), s).has_value());
}

TEST(Manifests, FormTwoPermissionsPerCommandAndCheckSetMembers) {
  TempDir dir;
  dir.write("m/a.json", R"({"key": "core:a", "commands": ["do_it", "undo"],
                            "defaultSet": {"identifier": "default", "permissions": ["allow-do-it"]}})");
  // This manifest has no commands of its own; its default set leads to the default set of core:a,
  // which tests resolving across files and through two levels.
  dir.write("m/core.json", R"({"key": "core", "commands": [],
                               "defaultSet": {"identifier": "default", "permissions": ["core:a:default"]}})");
  auto manifests = loadManifests(dir.path() / "m");
  ASSERT_TRUE(manifests.has_value()) << manifests.error();
  const SourceManifest& a = manifests->at("core:a");
  // Two commands with an allow and a deny permission each make four.
  EXPECT_EQ(a.permissions.size(), 4u);
  EXPECT_EQ(a.permissions.at("allow-do-it").allowCommands, std::vector<std::string>{"do_it"});
  EXPECT_EQ(a.permissions.at("deny-undo").denyCommands, std::vector<std::string>{"undo"});

  auto resolved = resolveCapability(Json::parse(R"({"windows": ["main"], "origin": "local",
      "permissions": ["core:default", {"identifier": "core:a:allow-undo", "allow": [{"url": "https://x/**"}]},
                      "core:a:deny-undo"]})"),
                                    *manifests);
  ASSERT_TRUE(resolved.has_value()) << resolved.error();
  EXPECT_EQ(resolved->allowed.at("plugin:a|do_it").size(), 1u);
  // The first entry, core:default, carries no scope and uses up no id, so the scoped second entry
  // gets 1.
  EXPECT_EQ(resolved->allowed.at("plugin:a|undo")[0].scopeId, 1u);
  EXPECT_EQ(resolved->commandScopes.at(1).allow.size(), 1u);
  // The same command is both allowed and denied; both grants are kept side by side.
  EXPECT_EQ(resolved->denied.at("plugin:a|undo").size(), 1u);

  EXPECT_FALSE(resolveCapability(Json::parse(R"({"windows": ["main"], "origin": "local",
      "permissions": ["core:a:allow-nothing"]})"), *manifests).has_value());
  EXPECT_FALSE(resolveCapability(Json::parse(R"({"windows": ["main"], "origin": "remote",
      "permissions": []})"), *manifests).has_value());

  // The set names allow-b while the manifest only has command a, so the check after loading must
  // fail.
  dir.write("bad/x.json", R"({"key": "x", "commands": ["a"],
                              "defaultSet": {"identifier": "default", "permissions": ["allow-b"]}})");
  EXPECT_FALSE(loadManifests(dir.path() / "bad").has_value());
  dir.write("dup/x.json", R"({"key": "x", "commands": ["a", "a"]})");
  EXPECT_FALSE(loadManifests(dir.path() / "dup").has_value());
}

// An icon file with one 32-bit bitmap entry of the given size, every pixel (r, g, b, a).
std::string icoFile(std::uint32_t size, std::uint8_t alpha) {
  std::string bmp;
  const auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  const auto put16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
  };
  put32(bmp, 40);
  put32(bmp, size);
  // Icon bitmaps state twice the height, because the field counts the colour rows and the mask
  // rows together.
  put32(bmp, size * 2);
  put16(bmp, 1);
  put16(bmp, 32);
  // Six zero fields complete the header: 12 + 4 + 24 bytes make the 40 stated at its start.
  for (int i = 0; i < 6; ++i) put32(bmp, 0);
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      // Bottom-up: the first stored row is the bottom one; mark it blue, the rest red.
      bmp += y == 0 ? std::string{'\xff', '\0', '\0'} : std::string{'\0', '\0', '\xff'};
      bmp += static_cast<char>(alpha);
    }
  }
  std::string ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, 1);
  // Width and height have one byte each, where 0 stands for 256.
  ico += static_cast<char>(size == 256 ? 0 : size);
  ico += static_cast<char>(size == 256 ? 0 : size);
  ico += std::string(2, '\0');
  put16(ico, 1);
  put16(ico, 32);
  put32(ico, static_cast<std::uint32_t>(bmp.size()));
  // The bitmap starts behind the 6-byte file header and one 16-byte directory entry, at offset 22.
  put32(ico, 22);
  return ico + bmp;
}

TEST(Icon, ConvertsTheBottomUpBitmapToTopDownRgba) {
  TempDir dir;
  auto image = readIco256(dir.write("ok.ico", icoFile(256, 255)));
  ASSERT_TRUE(image.has_value()) << image.error();
  // 256 x 256 pixels of 4 bytes make 262144.
  EXPECT_EQ(image->rgba.size(), 262144u);
  // Top-left is red, the last row (stored first) blue.
  EXPECT_EQ(image->rgba[0], 255);
  EXPECT_EQ(image->rgba[2], 0);
  // The last row begins at 255 x 256 x 4 = 261120. Blue there and red at the top show that the
  // rows were flipped and the channels swapped.
  const std::size_t lastRow = 255u * 256u * 4u;
  EXPECT_EQ(image->rgba[lastRow + 0], 0);
  EXPECT_EQ(image->rgba[lastRow + 2], 255);
  EXPECT_EQ(image->rgba[lastRow + 3], 255);

  // Half-transparent pixels are refused, as is a file whose only image is 32 pixels wide.
  EXPECT_FALSE(readIco256(dir.write("alpha.ico", icoFile(256, 128))).has_value());
  EXPECT_FALSE(readIco256(dir.write("small.ico", icoFile(32, 255))).has_value());
  EXPECT_FALSE(readIco256(dir.write("junk.ico", "not an icon")).has_value());
  std::string truncated = icoFile(256, 255);
  // Half of the file keeps the headers intact, while the directory entry still promises 262184
  // bytes of bitmap.
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(readIco256(dir.write("cut.ico", truncated)).has_value());
}

}  // namespace
}  // namespace zuvo::tools
