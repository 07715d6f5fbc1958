/*
 * Turns a feed answer into a Release and orders version strings. parseRelease checks the JSON and
 * runs the offered version through parseVersion, so a Release it returns carries a version that
 * parses again. parseVersion cuts the text into three numbers and a pre-release tail, which
 * isNewer compares in that order. Bad input comes back as a value: nullopt for a version, a
 * message for a release.
 */
#include "feed.hpp"

#include <charconv>
#include <vector>

namespace zuvo::plugins::updater {
namespace {

// Takes the whole text or nothing: a leading zero ("01"), a sign, trailing characters or a value
// beyond 64 bits gives nullopt, while a lone "0" passes.
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(separator, at);
    // On the last piece next is npos, so the count is huge and substr clips it to the end. Empty
    // pieces are kept.
    out.push_back(text.substr(at, next - at));
    if (next == std::string_view::npos) return out;
    at = next + 1;
  }
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Pre-release precedence: identifiers left to right, numbers below words.
int comparePre(std::string_view a, std::string_view b) {
  // An empty tail is a full release and ranks above any pre-release: 1.2.3 comes after 1.2.3-beta.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  const auto left = split(a, '.'), right = split(b, '.');
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    const bool ln = allDigits(left[i]), rn = allDigits(right[i]);
    if (ln && rn) {
      // Digit runs compare by length first, so "9" precedes "10" without a conversion that could
      // overflow; equal lengths fall through to the text comparison.
      if (left[i].size() != right[i].size()) return left[i].size() < right[i].size() ? -1 : 1;
    } else if (ln != rn) {
      return ln ? -1 : 1;
    }
    if (const int c = left[i].compare(right[i]); c != 0) return c < 0 ? -1 : 1;
  }
  // When the shared identifiers are equal the longer tail wins: beta comes before beta.1.
  return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

}  // namespace

std::optional<Version> parseVersion(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  // The build part is cut first because it may hold a dash: 1.2.3+a-b must not read as a
  // pre-release.
  text = text.substr(0, text.find('+'));
  const std::size_t dash = text.find('-');
  Version v;
  if (dash != std::string_view::npos) {
    v.pre = std::string(text.substr(dash + 1));
    if (v.pre.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto parts = split(text, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto major = number(parts[0]), minor = number(parts[1]), patch = number(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

bool isNewer(const Version& a, const Version& b) {
  if (a.major != b.major) return a.major > b.major;
  if (a.minor != b.minor) return a.minor > b.minor;
  if (a.patch != b.patch) return a.patch > b.patch;
  return comparePre(a.pre, b.pre) > 0;
}

std::expected<Release, std::string> parseRelease(std::string_view body) {
  bridge::Json json = bridge::Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::unexpected(std::string("the update feed's answer is not a JSON object"));
  const auto text = [&](const char* field) -> std::optional<std::string> {
    const auto it = json.find(field);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  Release release;
  for (const auto& [field, target] : {std::pair{"version", &release.version}, std::pair{"url", &release.url},
                                      std::pair{"signature", &release.signature}}) {
    auto value = text(field);
    if (!value || value->empty()) return std::unexpected(std::string("the update feed's release has no `") + field + "`");
    *target = std::move(*value);
  }
  if (!parseVersion(release.version)) return std::unexpected("the update feed's version is not a version: " + release.version);
  release.notes = text("notes");
  release.date = text("pub_date");
  // Moved last, because the text lambda reads json by reference.
  release.raw = std::move(json);
  return release;
}

}  // namespace zuvo::plugins::updater
