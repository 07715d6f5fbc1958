#pragma once
// The update feed's release entry and version order.

#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "zuvo/bridge/result.hpp"

namespace zuvo::plugins::updater {

struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;  // empty: a release
};

// "1.2.3", "v1.2.3", "1.2.3-beta.1" (a build part after "+" is ignored).
std::optional<Version> parseVersion(std::string_view text);
// Semantic-version precedence: true when `a` comes after `b`.
bool isNewer(const Version& a, const Version& b);

struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;  // base64 of the minisign signature file
  bridge::Json raw;
};

// The feed's answer body (JSON) as a release; every missing or mistyped field is named.
std::expected<Release, std::string> parseRelease(std::string_view body);

}  // namespace zuvo::plugins::updater
