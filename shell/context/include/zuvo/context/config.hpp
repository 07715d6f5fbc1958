#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/acl/url.hpp"
#include "zuvo/context/window_fields.hpp"

namespace zuvo::context {

using Json = nlohmann::json;

// The page a window loads: a path of the application's own pages, or an outside URL.
struct WindowUrl {
  enum class Kind : std::uint8_t { app, external };
  Kind kind = Kind::app;
  std::string value;  // "index.html"
};

enum class Theme : std::uint8_t { light, dark };
enum class TitleBarStyle : std::uint8_t { visible, transparent, overlay };
enum class ScrollBarStyle : std::uint8_t { defaultStyle, fluentOverlay };
enum class BackgroundThrottling : std::uint8_t { disabled, suspend, throttle };

struct LogicalPosition {
  double x = 0;
  double y = 0;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A web-view data store's identifier (16 bytes).
using DataStoreId = std::array<std::uint8_t, 16>;

// Settings of one window; std::nullopt = not set (the framework's own behaviour applies).
// Sizes and positions are logical pixels. The members come from the one list in window_fields.hpp.
struct WindowSettings {
#define ZUVO_DECLARE_WINDOW_SETTING(name, type, reader) type name;
  ZUVO_WINDOW_SETTINGS(ZUVO_DECLARE_WINDOW_SETTING)
#undef ZUVO_DECLARE_WINDOW_SETTING
};

enum class IpcPattern : std::uint8_t { direct, isolation };

struct AssetProtocolSettings {
  bool enable;
  std::vector<std::string> scope;
};

struct SecuritySettings {
  std::string contentSecurityPolicy;
  std::optional<std::string> devContentSecurityPolicy;
  bool freezePrototype;
  // On: served HTML pages get the table's hashes and fresh nonces added to the policy.
  bool modifyServedPolicy;
  AssetProtocolSettings assetProtocol;
  IpcPattern ipcPattern;
  std::optional<std::map<std::string, std::string, std::less<>>> headers;
  std::vector<Json> capabilities;  // inline capabilities; none
};

struct TrayIconSettings {
  std::string iconPath;
};

struct AppSettings {
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  std::optional<TrayIconSettings> trayIcon;
  bool macOSPrivateApi;
  bool withGlobalApi;
};

struct BuildSettings {
  acl::Url devServerUrl;
  std::string frontendDirectory;
};

struct BundleSettings {
  std::vector<std::string> icon;
  // The installer pins no web-view runtime folder.
  std::optional<std::string> webviewFixedRuntimePath;
};

using PluginSettings = std::map<std::string, Json, std::less<>>;

struct ApplicationConfig {
  std::string productName;
  std::string binaryName;
  std::string version;
  std::string identifier;
  AppSettings app;
  BuildSettings build;
  BundleSettings bundle;
  PluginSettings plugins;

  // The settings of the window with that label, or nullptr.
  [[nodiscard]] const WindowSettings* window(std::string_view label) const noexcept;
};

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string preRelease;
  std::string build;

  [[nodiscard]] static std::expected<SemVer, std::string> parse(std::string_view text);
  [[nodiscard]] std::string toString() const;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view packageName;
};

}  // namespace zuvo::context
