/*
 * Tests how a permission authority decides commands from window and webview labels, the origin and
 * the deny list. sample builds one authority whose commands each show a single rule, and most
 * tests query it with a matching and a deviating call. The last test covers only the text form of
 * command keys. Where pointers are compared, results must refer to the authority's own stored
 * data, so the authority has to outlive them.
 */
#include <gtest/gtest.h>

#include "zuvo/acl/authority.hpp"

namespace zuvo::acl {
namespace {

// Dereferences without a check, so only valid patterns may be passed.
GlobPattern glob(const char* p) { return *GlobPattern::compile(p); }

// The label goes into the window patterns and the webview patterns stay empty, so such a grant is
// decided by the window label.
CommandGrant localGrant(const char* window, std::optional<std::uint64_t> scope = std::nullopt) {
  return CommandGrant{scope, {glob(window)}, {}, GrantOrigin{}};
}

PermissionAuthority sample() {
  ResolvedPermissions r;
  r.allowed["plugin:window|set_focus"] = {localGrant("main")};
  // The same grant twice, for the duplicates test.
  r.allowed["plugin:window|is_maximized"] = {localGrant("main"), localGrant("main")};
  // Scope id 1 is the key of the commandScopes entry set further down.
  r.allowed["plugin:http|fetch"] = {localGrant("main", 1)};
  r.allowed["plugin:demo|wild"] = {localGrant("tool-*")};
  r.allowed["plugin:demo|remote"] = {CommandGrant{
      std::nullopt, {glob("main")}, {}, GrantOrigin{GrantOrigin::Kind::remote, {*UrlPattern::compile("https://*.zuvo.example/**")}}}};
  // The reverse of localGrant: no window pattern, only a webview pattern.
  r.allowed["plugin:demo|webview"] = {CommandGrant{std::nullopt, {}, {glob("side")}, GrantOrigin{}}};
  r.allowed["plugin:demo|denied"] = {localGrant("main")};
  // Repeats the allowed grant, so the refusal can come only from the deny list.
  r.denied["plugin:demo|denied"] = {localGrant("main")};
  r.commandScopes[1] = CommandScope{{Json{{"url", "https://api.zuvo.example/**"}}}, {}};
  r.globalScopes["opener"] = CommandScope{{Json{{"url", "https://*"}}}, {}};
  return createPermissionAuthority({}, std::move(r));
}

TEST(PermissionAuthority, GrantsMatchByLabelAndOrigin) {
  const PermissionAuthority authority = sample();
  const Origin local = Origin::local();
  EXPECT_TRUE(authority.resolveAccess("plugin:window|set_focus", "main", "main", local));
  EXPECT_FALSE(authority.resolveAccess("plugin:window|set_focus", "other", "other", local));
  EXPECT_FALSE(authority.resolveAccess("plugin:window|set_focus", "main", "main",
                                       Origin::remote("https://evil.example/")));
  EXPECT_FALSE(authority.resolveAccess("plugin:window|unknown", "main", "main", local));
  // The webview label "x" is in no pattern; a matching window label is enough.
  EXPECT_TRUE(authority.resolveAccess("plugin:demo|wild", "tool-3", "x", local));
  EXPECT_FALSE(authority.resolveAccess("plugin:demo|wild", "main", "main", local));
  EXPECT_TRUE(authority.resolveAccess("plugin:demo|webview", "any", "side", local));
  // The labels of the call above, swapped: "side" as a window label must not satisfy a webview
  // pattern.
  EXPECT_FALSE(authority.resolveAccess("plugin:demo|webview", "side", "any", local));
  EXPECT_TRUE(authority.resolveAccess("plugin:demo|remote", "main", "main",
                                      Origin::remote("https://www.zuvo.example/page")));
  // Origins do not imply each other: a remote grant does not serve local content, just as the
  // local grant above does not serve a remote page.
  EXPECT_FALSE(authority.resolveAccess("plugin:demo|remote", "main", "main", local));
  EXPECT_FALSE(authority.resolveAccess("plugin:demo|denied", "main", "main", local));
}

TEST(PermissionAuthority, DuplicateGrantsAreReturnedInOrderAndChangeNoDecision) {
  const PermissionAuthority authority = sample();
  auto grants = authority.resolveAccess("plugin:window|is_maximized", "main", "main", Origin::local());
  ASSERT_TRUE(grants);
  EXPECT_EQ(grants->size(), 2u);
  // Compares addresses, not contents: the first result must be the first stored grant, which two
  // equal copies could not show by value.
  EXPECT_EQ((*grants)[0], &authority.resolved().allowed.at("plugin:window|is_maximized")[0]);
}

TEST(PermissionAuthority, RefusalAndNotFoundTexts) {
  const PermissionAuthority authority = sample();
  auto refused = authority.authorize("plugin:process|exit", "main", "main", Origin::local());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Command plugin:process|exit not allowed by ACL");
  EXPECT_EQ(commandNotFoundText("plugin:x|y"), "Command plugin:x|y not found");
}

TEST(PermissionAuthority, ScopesOfAGrantAndThePluginsGlobalScope) {
  const PermissionAuthority authority = sample();
  auto grants = authority.resolveAccess("plugin:http|fetch", "main", "main", Origin::local());
  ASSERT_TRUE(grants);
  const ApplicableScopes http = authority.scopesFor("http", *grants);
  ASSERT_EQ(http.command.size(), 1u);
  EXPECT_EQ(http.command[0], &authority.resolved().commandScopes.at(1));
  EXPECT_EQ(http.global, nullptr);
  // No grants are passed, so the global scope must be found by plugin name alone.
  const ApplicableScopes opener = authority.scopesFor("opener", {});
  EXPECT_EQ(opener.global, &authority.resolved().globalScopes.at("opener"));
}

TEST(CommandKey, FormsAndSplits) {
  EXPECT_EQ(commandKey("http", "fetch"), "plugin:http|fetch");
  EXPECT_EQ(pluginOfCommandKey("plugin:window|maximize"), "window");
  // A key without the "plugin:" prefix or without "|" gives an empty plugin name instead of an
  // error.
  EXPECT_EQ(pluginOfCommandKey("window|maximize"), "");
  EXPECT_EQ(pluginOfCommandKey("plugin:window"), "");
}

}  // namespace
}  // namespace zuvo::acl
