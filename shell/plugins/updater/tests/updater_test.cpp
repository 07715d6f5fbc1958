/*
 * Checks signature verification, replacement of the executable, and the parsing of keys, versions
 * and feeds. The signature tests share a fixture that runs the real minisign tool through the
 * shell in a folder of their own, so they cover the tool's actual output. The remaining tests need
 * no files and work on literal strings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "feed.hpp"
#include "install.hpp"
#include "minisign.hpp"

namespace zuvo::plugins::updater {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Truncates whatever is there; the stream closes on return, so the bytes can be read back at once.
void writeAll(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Only a view: the string must outlive the span.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Returns the raw status of std::system; 0 means that the shell ran and the command succeeded.
int run(const std::string& command) { return std::system(command.c_str()); }

// A throwaway key pair and the minisign tool's signatures, made fresh for each test.
class Signed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart; a folder left by an earlier run with
    // the same id is removed first.
    dir_ = fs::temp_directory_path() / ("zuvo-updater-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    makeKey("a");
    makeKey("b");
    // 17 bytes of header and 3000 of filler, 3017 in all. The literal is split after \x7f because
    // the E that follows would otherwise be read as another hex digit.
    package_ = "\x7f" "ELF new release " + std::string(3000, 'x');
    writeAll(dir_ / "package", package_);
  }
  void TearDown() override {
    // One test takes away write permission on the folder, without which remove_all could not
    // delete its entries.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  void makeKey(const std::string& name) {
    // -W makes a key without a password, so the tool never stops to ask for one.
    ASSERT_EQ(run(std::string(ZUVO_MINISIGN) + " -G -W -f -p " + (dir_ / (name + ".pub")).string() + " -s " +
                  (dir_ / (name + ".key")).string() + " >/dev/null 2>&1"),
              0);
  }
  PublicKey key(const std::string& name) {
    auto parsed = parsePublicKey(readAll(dir_ / (name + ".pub")));
    EXPECT_TRUE(parsed) << parsed.error();
    // EXPECT does not stop the test, so a key that failed to parse is replaced by an empty one
    // instead of throwing.
    return parsed.value_or(PublicKey{});
  }
  // The signature file's text, by key `name`; `legacy` signs the file itself, not its hash.
  std::string sign(const std::string& name, bool legacy, const std::string& comment = "timestamp:1 file:package") {
    // Every call writes to this same path, so callers keep the returned text rather than the file.
    // The comment is put in single quotes for the shell and must not contain one.
    const fs::path sig = dir_ / "package.minisig";
    EXPECT_EQ(run(std::string(ZUVO_MINISIGN) + " -S " + (legacy ? "-l " : "") + "-s " + (dir_ / (name + ".key")).string() +
                  " -t '" + comment + "' -x " + sig.string() + " -m " + (dir_ / "package").string() + " >/dev/null 2>&1"),
              0);
    return readAll(sig);
  }

  fs::path dir_;
  std::string package_;
};

// The signed trusted comment is what a successful verification returns, for the prehashed form and
// the legacy form alike.
TEST_F(Signed, BothFormsOfTheToolsSignatureVerify) {
  for (const bool legacy : {false, true}) {
    auto verified = verifySignature(key("a"), sign("a", legacy, "timestamp:7 file:zuvo"), bytesOf(package_));
    ASSERT_TRUE(verified) << (legacy ? "legacy: " : "prehashed: ") << verified.error();
    EXPECT_EQ(*verified, "timestamp:7 file:zuvo");
  }
}

TEST_F(Signed, EveryAlterationIsRefusedAndTheInstalledFileStaysAsItWas) {
  const fs::path target = dir_ / "zuvo-terminal";
  writeAll(target, "old program");
  ::chmod(target.c_str(), 0755);
  const std::string prehashed = sign("a", false);
  const std::string legacy = sign("a", true);
  std::string flipped = package_;
  // Index 100 lies in the filler, so one x becomes y and the length stays the same.
  flipped[100] ^= 0x01;
  std::string editedComment = prehashed;
  // Both strings have 11 characters, so only the digit changes and the layout of the signature
  // file is kept.
  editedComment.replace(editedComment.find("timestamp:1"), 11, "timestamp:2");

  struct Case {
    const char* what;
    PublicKey key;
    std::string signature;
    std::string package;
    const char* error;
  };
  // Each row spoils one thing and expects its own message, so a refusal for the wrong reason fails
  // the test too.
  const Case cases[] = {
      {"a flipped byte (prehashed)", key("a"), prehashed, flipped, "does not match"},
      {"a flipped byte (legacy)", key("a"), legacy, flipped, "does not match"},
      {"another key", key("b"), prehashed, package_, "another key"},
      {"an edited trusted comment", key("a"), editedComment, package_, "trusted comment was altered"},
      {"no signature file", key("a"), "untrusted comment: x\n", package_, "not a minisign signature"},
  };
  for (const auto& c : cases) {
    auto installed = installVerified(c.key, c.signature, bytesOf(c.package), target.string());
    ASSERT_FALSE(installed) << c.what;
    EXPECT_NE(installed.error().find(c.error), std::string::npos) << c.what << ": " << installed.error();
    // Checked after every case, so a refusal that had already touched the target is pinned to the
    // row that caused it.
    EXPECT_EQ(readAll(target), "old program") << c.what;
  }
  // Two files for each of the two keys, the package, its signature and the target make 7; a
  // temporary file left by a refused install would make 8.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 7) << "no leftover beside the program";
}

TEST_F(Signed, AVerifiedPackageReplacesTheProgramKeepingItsMode) {
  const fs::path target = dir_ / "zuvo-terminal";
  writeAll(target, "old program");
  ::chmod(target.c_str(), 0750);
  auto installed = installVerified(key("a"), sign("a", false), bytesOf(package_), target.string());
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(readAll(target), package_);
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  // The mask keeps the permission bits and drops the file type. 0750 differs from the usual
  // defaults, so a new file's own mode would not pass by chance.
  EXPECT_EQ(after.st_mode & 07777, 0750u);
}

TEST_F(Signed, AFolderThatCannotBeWrittenIsAClearErrorAndChangesNothing) {
  if (::geteuid() == 0) {
    // Root writes anywhere a mode allows nothing; a folder of procfs refuses it too.
    auto installed = replaceExecutable("/proc/self/status", bytesOf(package_));
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find("cannot write the update beside /proc/self/status"), std::string::npos)
        << installed.error();
    return;
  }
  const fs::path target = dir_ / "zuvo-terminal";
  writeAll(target, "old program");
  // Read and execute still let the old program be opened and compared below, but no new file can
  // be created beside it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  auto installed = replaceExecutable(target.string(), bytesOf(package_));
  ASSERT_FALSE(installed);
  EXPECT_NE(installed.error().find("cannot write the update beside"), std::string::npos) << installed.error();
  EXPECT_EQ(readAll(target), "old program");
}

TEST(PublicKeyFile, TheKeyLineAloneOrTheWholeFileAndNothingElse) {
  // A key of the right shape: "Ed", 8 id bytes, 32 key bytes, as base64.
  const std::string line = "RWQAAQIDBAUGBwABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4f";
  EXPECT_TRUE(parsePublicKey("untrusted comment: minisign public key 0706050403020100\n" + line + "\n"));
  EXPECT_TRUE(parsePublicKey(line));
  EXPECT_FALSE(parsePublicKey(""));
  EXPECT_FALSE(parsePublicKey("untrusted comment: x\nnot base64!\n"));
  // Eight base64 characters carry 6 bytes, far short of the 2 + 8 + 32 = 42 a key needs.
  EXPECT_FALSE(parsePublicKey("untrusted comment: x\nRWQAAQID\n"));
}

// beta.10 above beta.9 shows that numeric parts compare as numbers, since as text 10 would sort
// first. A pre-release ranks below its own release, and build metadata does not count.
TEST(Versions, OrderAsSemanticVersions) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  };
  for (const auto& c : {Case{"1.1.24", "1.1.23", true}, Case{"1.1.23", "1.1.23", false}, Case{"1.1.22", "1.1.23", false},
                        Case{"1.2.0", "1.1.99", true}, Case{"2.0.0", "1.9.9", true}, Case{"v1.1.24", "1.1.23", true},
                        Case{"1.1.24-beta.1", "1.1.23", true}, Case{"1.1.23-beta.1", "1.1.23", false},
                        Case{"1.1.23-beta.2", "1.1.23-beta.1", true}, Case{"1.1.23-beta.10", "1.1.23-beta.9", true},
                        Case{"1.1.23-rc", "1.1.23-beta", true}, Case{"1.1.23+build.5", "1.1.23", false}}) {
    const auto a = parseVersion(c.a), b = parseVersion(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(isNewer(*a, *b), c.newer) << c.a << " vs " << c.b;
  }
  // In order: empty, two parts, a letter for a number, a leading zero, an empty pre-release, four
  // parts.
  for (const char* bad : {"", "1.1", "1.1.x", "01.1.1", "1.1.1-", "1.1.1.1"}) EXPECT_FALSE(parseVersion(bad)) << bad;
}

TEST(Feed, AReleaseNeedsVersionUrlAndSignature) {
  auto release = parseRelease(R"({"version":"1.1.24","notes":"n","pub_date":"2026-12-01T00:00:00Z",)"
                              R"("url":"https://localhost/p","signature":"c2ln","extra":1})");
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->version, "1.1.24");
  EXPECT_EQ(release->notes, "n");
  // Fields the parser does not know survive in `raw`, which the check passes to the page as
  // rawJson.
  EXPECT_EQ(release->raw["extra"], 1);
  struct Case {
    const char* body;
    const char* error;
  };
  for (const auto& c : {Case{"[]", "not a JSON object"}, Case{"{", "not a JSON object"},
                        Case{R"({"url":"https://x","signature":"s"})", "`version`"},
                        Case{R"({"version":"1.1.24","signature":"s"})", "`url`"},
                        Case{R"({"version":"1.1.24","url":"https://x"})", "`signature`"},
                        Case{R"({"version":"next","url":"https://x","signature":"s"})", "not a version"}}) {
    auto parsed = parseRelease(c.body);
    ASSERT_FALSE(parsed) << c.body;
    EXPECT_NE(parsed.error().find(c.error), std::string::npos) << c.body << ": " << parsed.error();
  }
}

}  // namespace
}  // namespace zuvo::plugins::updater
