/*
 * Checks the access rules built into the shared context at three levels. First the manifests,
 * which list the permissions that exist; then the resolved set, which maps command keys to the
 * grants that apply; and last the decisions made from it for a window, a web view and an origin.
 * The HTTP and opener tests go one step further: they take the grants found for a command, collect
 * the scopes that belong to them and compile these into a URL check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "test_support.hpp"
#include "zuvo/acl/scopes.hpp"

namespace zuvo::context {
namespace {

using testing::context;

const acl::PermissionAuthority& authority() { return context().authority; }

// The key needs the full form, such as "plugin:window|show". Both labels are "main" and the origin
// is local, the one combination that the page of the main window has.
bool allowedForMain(std::string_view key) {
  return authority().resolveAccess(key, "main", "main", acl::Origin::local()).has_value();
}

TEST(Manifests, EighteenInKeyOrderWith208CommandsAnd417Permissions) {
  const auto& manifests = authority().manifests();
  std::vector<std::string> keys;
  for (const auto& [key, m] : manifests) keys.push_back(key);
  // The map iterates in key order, so the list is compared in sorted order and a missing or
  // additional manifest fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                             "core:resources", "core:tray", "core:webview", "core:window",
                                             "deep-link", "http", "log", "notification", "opener", "process",
                                             "store", "updater"}));
  std::size_t commands = 0;
  std::size_t permissions = 0;
  for (const auto& [key, m] : manifests) {
    ASSERT_TRUE(m.defaultSet.has_value()) << key;
    EXPECT_EQ(m.defaultSet->identifier, "default");
    EXPECT_TRUE(m.defaultSet->description.empty());
    EXPECT_TRUE(m.permissionSets.empty());
    EXPECT_FALSE(m.globalScopeSchema.has_value());
    permissions += m.permissions.size();
    for (const auto& [id, p] : m.permissions) {
      EXPECT_EQ(id, p.identifier);
      EXPECT_FALSE(p.version || p.description || p.platforms) << id;
      // Only the allowing half of each pair is counted; its denying partner is looked up from it.
      if (!p.commands.allow.empty()) {
        ++commands;
        ASSERT_EQ(p.commands.allow.size(), 1u);
        // Command names use underscores and permission names hyphens: "is_maximized" belongs to
        // "allow-is-maximized" and "deny-is-maximized".
        std::string hyphen = p.commands.allow[0];
        std::replace(hyphen.begin(), hyphen.end(), '_', '-');
        EXPECT_EQ(id, "allow-" + hyphen);
        ASSERT_TRUE(m.permissions.contains("deny-" + hyphen)) << key << " " << id;
        EXPECT_EQ(m.permissions.at("deny-" + hyphen).commands.deny, p.commands.allow);
        EXPECT_TRUE(m.permissions.at("deny-" + hyphen).commands.allow.empty());
      }
      for (const std::string& member : m.defaultSet->permissions) {
        // The members of the "core" default set cannot be found in its own manifest, which has no
        // permissions, so they are left out of this lookup.
        if (key != "core") {
          EXPECT_TRUE(m.permissions.contains(member)) << key << ": " << member;
        }
      }
    }
  }
  EXPECT_EQ(commands, 208u);
  // 208 commands with an allow and a deny permission each make 416; the one left over is the
  // opener's "allow-default-urls", which names no command.
  EXPECT_EQ(permissions, 417u);
  EXPECT_TRUE(manifests.at("core").permissions.empty());
  EXPECT_EQ(manifests.at("core").defaultSet->permissions.size(), 9u);
  // That is 76 commands with two permissions each.
  EXPECT_EQ(manifests.at("core:window").permissions.size(), 152u);
}

TEST(Manifests, DefaultUrlsCarryOnlyTheOpenersScope) {
  // This permission enables no command by itself. It only adds URL rules, which have an effect
  // once a command that consults them is granted.
  const acl::Permission& p = authority().manifests().at("opener").permissions.at("allow-default-urls");
  EXPECT_TRUE(p.commands.allow.empty());
  EXPECT_TRUE(p.commands.deny.empty());
  ASSERT_TRUE(p.scope.allow.has_value());
  EXPECT_EQ(p.scope.allow->size(), 4u);
  EXPECT_FALSE(p.scope.deny.has_value());
}

TEST(ResolvedSet, Has142KeysWith147GrantsAndFiveScopes) {
  const acl::ResolvedPermissions& r = authority().resolved();
  // The four event commands and is_maximized have two grants each, the others one: 142 + 5 = 147.
  EXPECT_EQ(r.allowed.size(), 142u);
  std::size_t grants = 0;
  for (const auto& [key, list] : r.allowed) {
    grants += list.size();
    for (const acl::CommandGrant& g : list) {
      ASSERT_EQ(g.windows.size(), 1u);
      EXPECT_EQ(g.windows[0].text(), "main");
      EXPECT_TRUE(g.webviews.empty());
      EXPECT_EQ(g.origin.kind, acl::GrantOrigin::Kind::local);
      // Compares two truth values, so it fails both for an HTTP command without a scope and for
      // any other command with one.
      EXPECT_EQ(g.scopeId.has_value(), key.starts_with("plugin:http|")) << key;
    }
    const std::size_t expected =
        key.starts_with("plugin:event|") || key == "plugin:window|is_maximized" ? 2u : 1u;
    EXPECT_EQ(list.size(), expected) << key;
  }
  EXPECT_EQ(grants, 147u);
  // With no denied keys, a command is refused only because no grant matches it.
  EXPECT_TRUE(r.denied.empty());
  ASSERT_EQ(r.commandScopes.size(), 5u);
  // Each HTTP command has a scope id of its own, so the rules of one command can be changed
  // without touching the others.
  const std::vector<std::pair<std::string, std::uint64_t>> scopeIds{
      {"plugin:http|fetch", 1}, {"plugin:http|fetch_cancel", 2}, {"plugin:http|fetch_send", 3},
      {"plugin:http|fetch_read_body", 4}, {"plugin:http|fetch_cancel_body", 5}};
  for (const auto& [key, id] : scopeIds) EXPECT_EQ(r.allowed.at(key)[0].scopeId, id) << key;
  // The opener's four entries are stored under the plugin's name instead of a command, which is
  // why its grants carry no scope id.
  ASSERT_EQ(r.globalScopes.size(), 1u);
  EXPECT_EQ(r.globalScopes.at("opener").allow.size(), 4u);
}

TEST(ResolvedSet, GroupsPerPlugin) {
  std::map<std::string, std::size_t> perPlugin;
  // Counts the keys, not the grants, so the figures add up to 142. The plugin part of a key is the
  // short name, "window" and not "core:window" as in the manifests.
  for (const auto& [key, list] : authority().resolved().allowed) ++perPlugin[std::string(acl::pluginOfCommandKey(key))];
  EXPECT_EQ(perPlugin, (std::map<std::string, std::size_t>{
                           {"app", 7}, {"deep-link", 1}, {"event", 4}, {"http", 5}, {"image", 5}, {"menu", 22},
                           {"notification", 16}, {"opener", 2}, {"path", 8}, {"process", 1}, {"resources", 1},
                           {"store", 14}, {"tray", 11}, {"updater", 4}, {"webview", 8}, {"window", 33}}));
}

TEST(ResolveAccess, TheCallsThePageMakes) {
  // Removing a grant for one of these keys takes a working call away from the page, so the list
  // must be kept in step with what the page uses.
  for (const char* key : {"plugin:http|fetch", "plugin:http|fetch_send", "plugin:http|fetch_read_body",
                          "plugin:store|load", "plugin:store|get", "plugin:store|set", "plugin:store|save",
                          "plugin:store|delete", "plugin:resources|close", "plugin:event|listen",
                          "plugin:event|unlisten", "plugin:opener|open_url", "plugin:notification|notify",
                          "plugin:notification|is_permission_granted", "plugin:notification|request_permission",
                          "plugin:updater|check", "plugin:updater|download_and_install", "plugin:process|restart",
                          "plugin:app|version", "plugin:app|framework_version", "plugin:window|start_dragging",
                          "plugin:window|is_maximized", "plugin:window|maximize", "plugin:window|unmaximize",
                          "plugin:window|unminimize", "plugin:window|show", "plugin:window|set_focus",
                          "plugin:window|internal_toggle_maximize", "plugin:deep-link|get_current"}) {
    EXPECT_TRUE(allowedForMain(key)) << key;
  }
}

TEST(ResolveAccess, RefusesWhatIsNotGranted) {
  // The list mixes commands of plugins that have other grants, such as "plugin:window|close", with
  // a plugin that has a manifest but no grants (log) and one that has no manifest (apple-signin).
  // All must end in the same error.
  for (const char* key : {"plugin:process|exit", "plugin:log|log", "plugin:window|close", "plugin:window|destroy",
                          "plugin:opener|open_path", "plugin:webview|print", "plugin:deep-link|register",
                          "plugin:apple-signin|start", "plugin:core|anything", "plugin:app|set_app_theme"}) {
    // authorize is used instead of resolveAccess because it also gives the error text, which has
    // to name the full key.
    auto result = authority().authorize(key, "main", "main", acl::Origin::local());
    ASSERT_FALSE(result.has_value()) << key;
    EXPECT_EQ(result.error(), "Command " + std::string(key) + " not allowed by ACL");
  }
  for (const auto& [key, list] : authority().resolved().allowed) EXPECT_FALSE(key.starts_with("plugin:log|")) << key;
}

TEST(ResolveAccess, AnotherLabelOrARemotePageFindsNothing) {
  // Runs over each granted key, so a grant added later with a wider window pattern or a remote
  // origin is caught without changing this test.
  for (const auto& [key, list] : authority().resolved().allowed) {
    EXPECT_FALSE(authority().resolveAccess(key, "other", "other", acl::Origin::local())) << key;
    EXPECT_FALSE(authority().resolveAccess(key, "main", "main", acl::Origin::remote("https://www.tradingview.com/")))
        << key;
  }
  // The web-view label alone does not grant: the grants name windows only.
  EXPECT_FALSE(authority().resolveAccess("plugin:window|show", "other", "main", acl::Origin::local()));
  // The window label comes first and the web-view label second. A window that matches is enough,
  // whatever the web view in it is called.
  EXPECT_TRUE(authority().resolveAccess("plugin:window|show", "main", "other", acl::Origin::local()));
}

TEST(HttpScope, ServiceHostAndMakerSubdomainsOnly) {
  const nlohmann::json s = testing::settings();
  const std::string api = s["API_URL"].get<std::string>();
  const std::string domain = s["MAKER_DOMAIN"].get<std::string>();
  // Access has to be resolved first, because the scope rules are found through the ids in the
  // returned grants.
  auto grants = authority().resolveAccess("plugin:http|fetch", "main", "main", acl::Origin::local());
  ASSERT_TRUE(grants);
  auto scope = acl::HttpScope::compile(authority().scopesFor("http", *grants));
  ASSERT_TRUE(scope.has_value()) << scope.error();

  // Covers a path and a query on the service host, and subdomains one and two levels deep.
  for (const std::string& ok : std::vector<std::string>{api + "/dashboard/market-overview", api + "/auth/me?x=1", "https://status." + domain + "/",
                               "https://a.b." + domain + "/x"}) {
    EXPECT_TRUE(scope->check(ok).has_value()) << ok;
  }
  std::string plain = api;
  // Replaces the five letters of "https" with "http", leaving the host as it is, so only the
  // scheme can be the reason for the refusal.
  plain.replace(0, 5, "http");
  // After plain HTTP come the bare domain, which is not one of its own subdomains, and an
  // unrelated host. The others only look like accepted addresses: the known name is the start of a
  // longer host or stands before an "@", a backslash ends the host early, or a dot is written as
  // %2E.
  for (const std::string& refused : std::vector<std::string>{plain + "/dashboard", "https://" + domain + "/", "https://example.org/",
                                    "https://" + s["API_HOST"].get<std::string>() + ".evil.example/",
                                    "https://status." + domain + ".evil.example/", api + "@evil.example/",
                                    "https://evil.example\\@status." + domain + "/", "https://status%2E" + domain + "/"}) {
    auto result = scope->check(refused);
    ASSERT_FALSE(result.has_value()) << refused;
    // The message repeats the address exactly as it was passed in, not in a normalized form.
    EXPECT_EQ(result.error(), "url not allowed on the configured scope: " + refused);
  }
}

TEST(OpenerScope, GlobalScopeOpensWebMailAndPhoneLinks) {
  auto grants = authority().resolveAccess("plugin:opener|open_url", "main", "main", acl::Origin::local());
  ASSERT_TRUE(grants);
  const acl::ApplicableScopes scopes = authority().scopesFor("opener", *grants);
  // The grant has no scope id, so the command adds no rules and everything that follows rests on
  // the global scope.
  EXPECT_TRUE(scopes.command.empty());
  ASSERT_NE(scopes.global, nullptr);
  auto opener = acl::OpenerScope::compile(scopes);
  ASSERT_TRUE(opener.has_value());
  EXPECT_TRUE(opener->check("mailto:help@zuvo.example").has_value());
  EXPECT_TRUE(opener->check("https://www.sec.gov/cgi-bin/browse-edgar").has_value());
  // A scheme that no rule covers is refused, and the error text quotes the address.
  EXPECT_EQ(opener->check("file:///etc/passwd").error(), "Not allowed to open url file:///etc/passwd");
}

}  // namespace
}  // namespace zuvo::context
