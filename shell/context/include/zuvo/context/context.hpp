#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuvo/acl/authority.hpp"
#include "zuvo/assets/provider.hpp"
#include "zuvo/assets/table.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::context {

// RGBA pixels, rows top to bottom, referenced from read-only data.
struct WindowIcon {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width;
  std::uint32_t height;
};

// Everything the shell knows at build time. Built once, then owned by the framework.
struct ApplicationContext {
  ApplicationConfig config;
  PackageInfo packageInfo;
  std::optional<std::vector<std::uint8_t>> appIcon;
  std::optional<WindowIcon> defaultWindowIcon;
  acl::PermissionAuthority authority;
  std::unique_ptr<assets::AssetProvider> assets;
  std::optional<std::vector<std::string>> pluginGlobalScripts;
};

// A compiled-in constant that did not parse; thrown on the context-construction thread.
class ContextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Generated from config/ by the context generator (target zuvo::context). Throws
// ContextError only if a compiled-in constant fails to parse.
[[nodiscard]] ApplicationContext buildApplicationContext(assets::EmbeddedAssetTable table);

// The default window icon's pixels (256 × 256 RGBA from icons/icon.ico, converted at build time).
[[nodiscard]] WindowIcon defaultWindowIcon() noexcept;

}  // namespace zuvo::context
