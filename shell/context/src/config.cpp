/*
 * Finds window settings by label, and converts version text to its parts and back. Parsing cuts
 * the optional parts off the end first and then reads the three numbers from what is left.
 * toString joins the parts with the same separators, so a parsed version prints as it was written.
 */
#include "zuvo/context/config.hpp"

#include <charconv>

namespace zuvo::context {

// The result points into app.windows, so it is valid only while that vector is unchanged. With
// duplicate labels the first one wins.
const WindowSettings* ApplicationConfig::window(std::string_view label) const noexcept {
  for (const WindowSettings& w : app.windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

std::expected<SemVer, std::string> SemVer::parse(std::string_view text) {
  const auto bad = [&](std::string_view why) {
    return std::unexpected("\"" + std::string(text) + "\": " + std::string(why));
  };
  SemVer v;
  std::string_view core = text;
  // The build part goes first because it may hold hyphens: "1.0.0+a-b" has the build "a-b" and no
  // pre-release.
  if (const std::size_t plus = core.find('+'); plus != std::string_view::npos) {
    v.build = std::string(core.substr(plus + 1));
    if (v.build.empty()) return bad("empty build part");
    core = core.substr(0, plus);
  }
  if (const std::size_t dash = core.find('-'); dash != std::string_view::npos) {
    v.preRelease = std::string(core.substr(dash + 1));
    if (v.preRelease.empty()) return bad("empty pre-release part");
    core = core.substr(0, dash);
  }
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.');
    const std::string_view number = i < 2 ? core.substr(0, dot) : core;
    if (i < 2 && dot == std::string_view::npos) return bad("needs major.minor.patch");
    if (number.empty() || (number.size() > 1 && number.front() == '0')) return bad("bad number");
    // A number too large for 64 bits sets ec. The ptr check refuses leftovers such as "2x", and
    // also a fourth number, since the last round reads "3.4" whole and stops at the dot.
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), *parts[i]);
    if (ec != std::errc() || ptr != number.data() + number.size()) return bad("bad number");
    if (i < 2) core.remove_prefix(dot + 1);
  }
  const auto identifiersOk = [](std::string_view s) {
    // Empty here means the part was absent; a bare "-" or "+" has already been refused above.
    if (s.empty()) return true;
    for (const char c : s) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.')) {
        return false;
      }
    }
    return s.front() != '.' && s.back() != '.' && s.find("..") == std::string_view::npos;
  };
  if (!identifiersOk(v.preRelease) || !identifiersOk(v.build)) return bad("bad identifier");
  return v;
}

std::string SemVer::toString() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!preRelease.empty()) out += "-" + preRelease;
  if (!build.empty()) out += "+" + build;
  return out;
}

}  // namespace zuvo::context
