/*
 * Checks, against real files in a scratch directory, that installing a desktop entry registers it
 * as a URL scheme's default handler and that removing it undoes this. The fixture builds a fresh
 * directory tree for each test and deletes it afterwards. Tests compare the whole association
 * list, so a change to unrelated lines also fails them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop_entry.hpp"

namespace zuvo::tools {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesktopEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes out of each other's directories.
    root_ = fs::temp_directory_path() / ("zuvo-desktop-entry-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Only config is created; data/applications is left for the install to make.
    fs::create_directories(root_ / "config");
    place_ = {root_ / "data/applications", root_ / "config/mimeapps.list"};
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  DesktopEntryPlace place_;
};

TEST_F(DesktopEntry, InstallMakesAValidEntryTheSchemesDefaultAndKeepsOtherDefaults) {
  // The temporary stream closes at the end of this statement, so the list is on disk before the
  // install runs.
  std::ofstream(place_.mimeappsList) << "[Added Associations]\ntext/plain=editor.desktop;\n"
                                        "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"
                                        "x-scheme-handler/zuvo=old.desktop\n";
  const fs::path exec = "/opt/zuvo test/zuvo-terminal";
  ASSERT_TRUE(installDesktopEntry(place_, exec, "zuvo"));
  ASSERT_TRUE(installDesktopEntry(place_, exec, "zuvo"));  // again: still one line
  const fs::path entry = place_.applicationsDir / kDesktopFileName;
  const std::string text = read(entry);
  EXPECT_NE(text.find("Exec=\"/opt/zuvo test/zuvo-terminal\" %u\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=x-scheme-handler/zuvo;\n"), std::string::npos) << text;
  EXPECT_EQ(read(place_.mimeappsList),
            "[Added Associations]\ntext/plain=editor.desktop;\n"
            "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"
            "x-scheme-handler/zuvo=zuvo-terminal.desktop\n");
  // Needs desktop-file-validate on the PATH; a missing tool also gives a nonzero status. The
  // single quotes guard spaces in the path.
  EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
}

TEST_F(DesktopEntry, InstallWithoutAListStartsOneAndUninstallTakesBothBack) {
  ASSERT_TRUE(installDesktopEntry(place_, "/usr/bin/zuvo-terminal", "zuvo"));
  EXPECT_EQ(read(place_.mimeappsList), "[Default Applications]\nx-scheme-handler/zuvo=zuvo-terminal.desktop\n");
  ASSERT_TRUE(removeDesktopEntry(place_, "zuvo"));
  EXPECT_FALSE(fs::exists(place_.applicationsDir / kDesktopFileName));
  // The section header stays behind after its only line is removed.
  EXPECT_EQ(read(place_.mimeappsList), "[Default Applications]\n");
  // A relative executable path must be refused.
  EXPECT_FALSE(installDesktopEntry(place_, "relative/zuvo-terminal", "zuvo"));
}

}  // namespace
}  // namespace zuvo::tools
