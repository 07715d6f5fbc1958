/*
 * Checks the configuration and package data of the shared test context, and the version parser on
 * its own. Values that vary with the build are read from the settings file and compared with what
 * the context holds, while fixed ones are written out here. The tests only read the context, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include "test_support.hpp"

namespace zuvo::context {
namespace {

using testing::context;

TEST(ApplicationConfig, Identity) {
  const ApplicationConfig& c = context().config;
  EXPECT_EQ(c.productName, "Zuvo Terminal");
  EXPECT_EQ(c.binaryName, "zuvo-terminal");
  EXPECT_EQ(c.version, "1.1.23");
  EXPECT_EQ(c.identifier, "com.zuvo.terminal");
  EXPECT_FALSE(c.app.trayIcon.has_value());
  EXPECT_FALSE(c.app.withGlobalApi);
  EXPECT_FALSE(c.app.macOSPrivateApi);
}

TEST(ApplicationConfig, TheMainWindow) {
  // Exactly one window is expected, so a second one added to the configuration fails here even if
  // "main" is unchanged.
  ASSERT_EQ(context().config.app.windows.size(), 1u);
  const WindowSettings* w = context().config.window("main");
  ASSERT_NE(w, nullptr);
  // An unknown label gives null rather than falling back to the only window.
  EXPECT_EQ(context().config.window("other"), nullptr);
  EXPECT_TRUE(w->create);
  EXPECT_EQ(w->url.kind, WindowUrl::Kind::app);
  EXPECT_EQ(w->url.value, "index.html");
  EXPECT_EQ(w->title, "Zuvo Terminal");
  EXPECT_EQ(w->width, 1440);
  EXPECT_EQ(w->height, 900);
  EXPECT_EQ(w->minWidth, 1024);
  EXPECT_EQ(w->minHeight, 600);
  EXPECT_FALSE(w->maxWidth || w->maxHeight || w->x || w->y || w->userAgent || w->theme || w->devtools);
  EXPECT_FALSE(w->dragDropEnabled);
  EXPECT_FALSE(w->center);
  EXPECT_TRUE(w->resizable && w->maximizable && w->minimizable && w->closable);
  EXPECT_TRUE(w->focus && w->focusable && w->visible && w->decorations && w->shadow);
  EXPECT_FALSE(w->fullscreen || w->maximized || w->transparent || w->alwaysOnTop || w->alwaysOnBottom);
  EXPECT_FALSE(w->visibleOnAllWorkspaces || w->contentProtected || w->skipTaskbar || w->incognito);
  EXPECT_EQ(w->titleBarStyle, TitleBarStyle::overlay);
  EXPECT_TRUE(w->hiddenTitle);
  EXPECT_FALSE(w->zoomHotkeysEnabled || w->browserExtensionsEnabled || w->useHttpsScheme || w->javascriptDisabled);
  EXPECT_TRUE(w->allowLinkPreview);
  EXPECT_EQ(w->scrollBarStyle, ScrollBarStyle::defaultStyle);
}

TEST(ApplicationConfig, PolicyHasSevenDirectivesInOrder) {
  const nlohmann::json s = testing::settings();
  const std::string api = s["API_URL"].get<std::string>();
  const std::string authority = api.substr(std::string("https://").size());
  std::string google;
  // Each source brings its own leading space, so an empty list adds nothing and leaves no double
  // space in the policy.
  for (const auto& g : s["GOOGLE_CONNECT_SOURCES"]) google += " " + g.get<std::string>();
  std::string frames;
  for (const auto& f : s["TRADINGVIEW_FRAME_SOURCES"]) frames += " " + f.get<std::string>();
  // The policy is compared as one string, so the order of directives, the order of sources and the
  // spacing all count. A new source in the settings must appear at the same place in both.
  const std::string expected =
      "default-src 'self'; script-src 'self' 'unsafe-inline' https://" + s["TRADINGVIEW_SCRIPT_HOST"].get<std::string>() +
      "; style-src 'self' 'unsafe-inline'; font-src 'self' data:; connect-src 'self' " + api + " wss://" + authority +
      google + " https://" + s["SENTRY_INGEST_HOST"].get<std::string>() + " https://" +
      s["POSTHOG_HOST"].get<std::string>() + " https://" + s["POSTHOG_ASSET_HOST"].get<std::string>() +
      "; img-src 'self' data: https:; frame-src" + frames;
  const SecuritySettings& sec = context().config.app.security;
  EXPECT_EQ(sec.contentSecurityPolicy, expected);
  EXPECT_EQ(sec.contentSecurityPolicy.find("unsafe-eval"), std::string::npos);
  // Directives are separated by semicolons, not ended by them, so the last one has none.
  EXPECT_FALSE(sec.contentSecurityPolicy.ends_with(";"));
  EXPECT_TRUE(sec.modifyServedPolicy);
  EXPECT_FALSE(sec.freezePrototype);
  EXPECT_FALSE(sec.assetProtocol.enable);
  EXPECT_TRUE(sec.assetProtocol.scope.empty());
  EXPECT_EQ(sec.ipcPattern, IpcPattern::direct);
  EXPECT_FALSE(sec.headers.has_value());
  EXPECT_FALSE(sec.devContentSecurityPolicy.has_value());
  EXPECT_TRUE(sec.capabilities.empty());
}

TEST(ApplicationConfig, BuildAndBundle) {
  const ApplicationConfig& c = context().config;
  // Serializing writes the root path as "/", which is why the address ends in a slash.
  EXPECT_EQ(c.build.devServerUrl.serialize(), "http://localhost:5173/");
  EXPECT_EQ(c.build.devServerUrl.port, "5173");
  EXPECT_EQ(c.build.frontendDirectory, "../dist");
  EXPECT_EQ(c.bundle.icon, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                                     "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_FALSE(c.bundle.webviewFixedRuntimePath.has_value());
}

TEST(ApplicationConfig, PluginSettingsOfUpdaterAndDeepLink) {
  const PluginSettings& p = context().config.plugins;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p.at("deep-link"), nlohmann::json::parse(R"({"desktop": {"schemes": ["zuvo"]}})"));
  const nlohmann::json& updater = p.at("updater");
  const nlohmann::json s = testing::settings();
  // The endpoint list must hold this single address, built from the same setting as the
  // connect-src entry of the policy.
  EXPECT_EQ(updater["endpoints"], nlohmann::json::array({s["API_URL"].get<std::string>() + "/updater/latest"}));
  EXPECT_EQ(updater["windows"], nlohmann::json::parse(R"({"installMode": "passive"})"));
  // The three are the endpoints, windows and pubkey entries checked in this test; any further key
  // fails.
  EXPECT_EQ(updater.size(), 3u);  // no "dangerous…" switch
  const std::string pubkey = updater["pubkey"].get<std::string>();
  // With no key in the settings, the exact text cannot be known here, so only its form is checked.
  // With one, the configuration must carry it unchanged.
  if (s["UPDATER_PUBKEY"].is_null()) {
    // The local configuration's key was made for this build: a real minisign public-key file. Its
    // length is not fixed: the comment prints the key id in hex without leading zeros.
    ASSERT_GE(sodium_init(), 0);
    // Base64 turns four characters into three bytes, so a buffer as long as the encoded text is
    // always large enough; it is cut to the decoded length afterwards.
    std::string file(pubkey.size(), '\0');
    std::size_t length = 0;
    // The first nullptr means that no characters are skipped. The last one means that no end
    // position is reported, so decoding fails unless the whole text is consumed.
    ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(), pubkey.data(), pubkey.size(),
                                nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    file.resize(length);
    EXPECT_TRUE(file.starts_with("untrusted comment: minisign public key ")) << file;
    // The second line is the key itself: "Ed", the 8-byte id and the 32-byte key, 56 base64 characters.
    const std::size_t lineStart = file.find('\n') + 1;
    // If there is no line break, find gives npos and adding one wraps to 0, so this check also
    // catches a file with a single line.
    ASSERT_NE(lineStart, 0u) << file;
    // A missing final line break is fine: the count is then larger than the rest of the text, and
    // substr stops at the end.
    const std::string keyLine = file.substr(lineStart, file.find('\n', lineStart) - lineStart);
    ASSERT_EQ(keyLine.size(), 56u) << file;
    // 2 + 8 + 32 bytes make 42, which is 14 groups of three, hence 14 * 4 = 56 characters with no
    // padding.
    std::string key(42, '\0');
    ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), keyLine.data(), keyLine.size(),
                                nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    EXPECT_EQ(length, 42u);
    // Only the two leading bytes are compared, because the id and the key differ from one
    // generated key to the next.
    EXPECT_TRUE(key.starts_with("Ed"));
  } else {
    EXPECT_EQ(pubkey, s["UPDATER_PUBKEY"].get<std::string>());
  }
}

TEST(PackageInfo, ParsedVersionAndTexts) {
  const PackageInfo& p = context().packageInfo;
  EXPECT_EQ(p.name, "Zuvo Terminal");
  EXPECT_EQ(p.version.major, 1u);
  EXPECT_EQ(p.version.minor, 1u);
  // The text form "1.1.23" is split into numbers here, and toString below must bring back the same
  // text that the configuration holds.
  EXPECT_EQ(p.version.patch, 23u);
  EXPECT_TRUE(p.version.preRelease.empty() && p.version.build.empty());
  EXPECT_EQ(p.version.toString(), "1.1.23");
  EXPECT_EQ(p.authors, "MOLTRIX LLC");
  EXPECT_EQ(p.description,
            "AI-powered investing terminal \xe2\x80\x94 chat, charts, portfolio tracking, and real-time market data");
  EXPECT_EQ(p.packageName, "zuvo-terminal");
}

TEST(SemVer, ParsesAndRefuses) {
  auto v = SemVer::parse("2.10.0-beta.1+build.5");
  ASSERT_TRUE(v.has_value());
  // The two-digit minor shows that the parts are read as numbers up to the dot, not digit by
  // digit.
  EXPECT_EQ(v->minor, 10u);
  EXPECT_EQ(v->preRelease, "beta.1");
  EXPECT_EQ(v->build, "build.5");
  // Both optional parts are present, so this covers the order in which they are written back:
  // pre-release before build.
  EXPECT_EQ(v->toString(), "2.10.0-beta.1+build.5");
  // The cases cover too few numbers, a fourth number, a leading zero, a letter in place of or
  // before a number, an empty part after "-" or "+", and an empty identifier between two dots.
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3+", "v1.2.3", "1.2.3-a..b"}) {
    EXPECT_FALSE(SemVer::parse(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace zuvo::context
