/*
 * Checks the saved-file helpers against real files. The fixture gives each of its tests a folder
 * of its own under the system's temporary directory, emptied before and removed after. Tests fill
 * it through write, call one helper, then look at the returned path, the file contents or what is
 * left on disk.
 */
#include "saved_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace zuvo::gtk;

namespace {

class SavedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share files.
    folder_ = fs::temp_directory_path() / ("zuvo-saved-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since stray files would change the free name
    // or the newest file.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

TEST(SafeFileName, KeepsOnlyTheLastPart) {
  const std::pair<std::string, std::string> cases[] = {
      {"zuvo-terminal-backup-2026-01-05.json", "zuvo-terminal-backup-2026-01-05.json"},
      {"../../.bashrc", ".bashrc"},
      {"/etc/passwd", "passwd"},
      {"", "download"},
      {"..", "download"},
      {"a/", "download"},
  };
  for (const auto& [suggested, expected] : cases) EXPECT_EQ(safeFileName(suggested), fs::path(expected)) << suggested;
}

TEST_F(SavedFiles, FreeTargetCountsPastExistingFiles) {
  EXPECT_EQ(freeTarget(folder_, "b.json"), folder_ / "b.json");
  write("b.json", "1");
  write("b (1).json", "2");
  // "b.json" and "b (1).json" are both taken, so the count stops at 2.
  EXPECT_EQ(freeTarget(folder_, "b.json"), folder_ / "b (2).json");
}

TEST_F(SavedFiles, MoveIntoPlaceReplacesTheTargetAndLeavesNoTemporaryFile) {
  // write adds the folder itself, so only the file name, ".b.json.x1.part", is passed on.
  const fs::path temporary = write(temporaryPath(folder_, "b.json", "x1").filename().string(), "{\"new\":true}");
  write("b.json", "old");
  ASSERT_TRUE(moveIntoPlace(temporary, folder_ / "b.json").has_value());
  EXPECT_EQ(read(folder_ / "b.json"), "{\"new\":true}");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SavedFiles, MoveIntoPlaceFailsClearlyAndRemovesTheTemporaryFile) {
  const fs::path temporary = write(".t.part", "data");
  // The target's parent does not exist, so the rename fails with an error other than cross-device
  // and no copy is tried.
  const auto moved = moveIntoPlace(temporary, folder_ / "missing-folder" / "b.json");
  ASSERT_FALSE(moved.has_value());
  EXPECT_NE(moved.error().find("could not save"), std::string::npos);
  EXPECT_NE(moved.error().find(std::make_error_code(std::errc::no_such_file_or_directory).message()),
            std::string::npos);
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SavedFiles, NewestFilePicksTheLatestAcceptedVisibleFile) {
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(write("old.json", "1"), now - std::chrono::hours(2));
  fs::last_write_time(write("new.json", "2"), now - std::chrono::hours(1));
  // Later than new.json, yet refused by the json filter, so the filter has to count before the
  // time does.
  fs::last_write_time(write("newest.txt", "3"), now);
  fs::last_write_time(write(".hidden.json.part", "4"), now);
  const auto json = [](const fs::path& p) { return p.extension() == ".json"; };
  EXPECT_EQ(newestFile(folder_, json), folder_ / "new.json");
  EXPECT_EQ(newestFile(folder_, [](const fs::path&) { return false; }), std::nullopt);
  // A folder that cannot be opened gives no result rather than an exception.
  EXPECT_EQ(newestFile(folder_ / "absent", json), std::nullopt);
}

}  // namespace
