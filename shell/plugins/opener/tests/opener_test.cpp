/*
 * Drives the plugin through the command table it hands out, with recorders in place of GIO and the
 * file manager, so no program is started. Both recorders note a call before they answer it; the
 * sizes of their lists therefore show that a refused request never got as far as the launcher or
 * the revealer. The folder test builds its own tree and points HOME and XDG_DATA_HOME at it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "test_context.hpp"
#include "zuvo/plugins/opener.hpp"

namespace zuvo::plugins::opener {
namespace {

using bridge::CommandError;
using bridge::Json;
using enum bridge::ErrorCategory;

class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin_ = createOpenerPlugin(
        context_.config, true,
        [this](const std::string& uri) -> app::Status {
          opened_.push_back(uri);
          // Stands for a launch that fails after the scope has allowed the URL; the call is
          // recorded all the same.
          if (uri.starts_with("https://fail.example")) return std::unexpected(std::string("Failed to open ") + uri);
          return {};
        },
        [this](const std::string& path) -> app::Status {
          revealed_.push_back(path);
          return {};
        });
    // The map's key is copied from c.name before the command is moved, as a pair initializes its
    // first member first.
    for (auto& c : plugin_->commands()) commands_.emplace(c.name, std::move(c));
    global_.allow = {Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}}, Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
  }
  bridge::CommandResult call(const std::string& name, Json args) {
    bridge::Invocation inv;
    inv.args = std::move(args);
    inv.scopes.global = &global_;
    // An unknown name throws from at() and so fails the test.
    return commands_.at(name).run(inv);
  }

  context::ApplicationContext context_ = app::testing::testContext();
  std::unique_ptr<app::Plugin> plugin_;
  // The handlers point into plugin_; declared after it, the map is destroyed first.
  std::map<std::string, app::Command> commands_;
  acl::CommandScope global_;
  std::vector<std::string> opened_;
  std::vector<std::string> revealed_;
};

TEST_F(OpenerTest, OpensOnlyUrlsOfTheScope) {
  for (const char* url : {"https://zuvo.example/help", "http://example.com/", "mailto:support@zuvo.example", "tel:+15551234"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(call("open_url", {{"url", url}}).has_value());
  }
  EXPECT_EQ(opened_.size(), 4u);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "zuvo://localhost/index.html", "ftp://x/"}) {
    SCOPED_TRACE(url);
    auto refused = call("open_url", {{"url", url}});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (CommandError{denied, std::string("Not allowed to open url ") + url}));
  }
  // Still the four from above: no refused URL reached the launcher.
  EXPECT_EQ(opened_.size(), 4u);
}

TEST_F(OpenerTest, NamedProgramIsRefusedAndLaunchFailuresReachThePage) {
  auto refused = call("open_url", {{"url", "https://zuvo.example/"}, {"with", "firefox"}});
  ASSERT_FALSE(refused.has_value());
  // The scope entries name no program, so the scope check refuses first and the "not supported"
  // answer is not reached.
  EXPECT_EQ(refused.error(), (CommandError{denied, "Not allowed to open url https://zuvo.example/"}));
  auto failed = call("open_url", {{"url", "https://fail.example/"}});
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (CommandError{unavailable, "Failed to open https://fail.example/"}));
  // A missing `url` fails while the arguments are read, ahead of the scope.
  EXPECT_EQ(call("open_url", Json::object()).error().category, invalidInput);
}

TEST_F(OpenerTest, RevealsOnlyItemsOfTheOwnDataDownloadAndDocumentFolders) {
  namespace fs = std::filesystem;
  // The process id keeps test runs side by side apart; a leftover tree under the same id is
  // cleared first.
  const fs::path root = fs::temp_directory_path() / ("zuvo-opener-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // The last name has to equal the identifier in context_.config, since the plugin appends that to
  // XDG_DATA_HOME.
  const fs::path data = root / "data" / "com.zuvo.terminal";
  for (const auto& dir : {data, root / "Downloads", root / "Documents", root / "elsewhere"}) fs::create_directories(dir);
  for (const auto& file : {data / "session.json", root / "Downloads" / "report.pdf", root / "Documents" / "notes.txt",
                           root / "elsewhere" / "secret"})
    std::ofstream(file) << "x";
  // A link that lies in an allowed folder but leads out of it.
  fs::create_symlink(root / "elsewhere", root / "Downloads" / "link-out");
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

  for (const auto& ok : {data / "session.json", root / "Downloads" / "report.pdf", root / "Documents" / "notes.txt"}) {
    SCOPED_TRACE(ok);
    EXPECT_TRUE(call("reveal_item_in_dir", {{"path", ok.string()}}).has_value());
  }
  EXPECT_EQ(revealed_.size(), 3u);
  // In turn: outside, out through a link, out through "..", a system file, and the parent of the
  // program's own folder. They have to exist, /etc/hostname included, or the answer would be
  // notFound instead of denied.
  for (const auto& refused : {root / "elsewhere" / "secret", root / "Downloads" / "link-out" / "secret",
                              data / ".." / ".." / "elsewhere" / "secret", fs::path("/etc/hostname"), root / "data"}) {
    SCOPED_TRACE(refused);
    // The refusal quotes the path as it was given, not as it was resolved.
    EXPECT_EQ(call("reveal_item_in_dir", {{"path", refused.string()}}).error(),
              (CommandError{denied, "Not allowed to open path " + refused.string()}));
  }
  EXPECT_EQ(revealed_.size(), 3u);
  EXPECT_EQ(call("reveal_item_in_dir", {{"path", "/no/such/file"}}).error(),
            (CommandError{notFound, "path does not exist: /no/such/file"}));
  EXPECT_EQ(call("reveal_item_in_dir", {{"path", "relative"}}).error(), (CommandError{notFound, "path does not exist: relative"}));
  fs::remove_all(root);
}

TEST_F(OpenerTest, LinkInterceptionScriptOnlyWhenAskedFor) {
  EXPECT_EQ(plugin_->pageScript(), linkInterceptionScript());
  EXPECT_NE(plugin_->pageScript().find("plugin:opener|open_url"), std::string::npos);
  EXPECT_TRUE(createOpenerPlugin(context_.config, false)->pageScript().empty());
}

}  // namespace
}  // namespace zuvo::plugins::opener
