/*
 * Checks and runs shell-style patterns built from *, ?, character classes and backslash escapes.
 * compile only walks the syntax and keeps the pattern text; matches reads that text afresh on each
 * call. Both step over classes with matchClass, so they agree on where a class ends. matches
 * relies on compile having refused a trailing escape and an unclosed class, and does not test for
 * either again.
 */
#include "zuvo/acl/glob.hpp"

namespace zuvo::acl {
namespace {

// Parses the class that starts at pattern[at] == '['. Returns the index after its ']' and
// whether `c` is in it; npos when the class is not closed.
std::size_t matchClass(std::string_view pattern, std::size_t at, char c, bool& inClass) {
  std::size_t i = at + 1;
  bool negated = false;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negated = true;
    ++i;
  }
  bool found = false;
  bool first = true;
  // The first character is a member even when it is "]", so "[]]" matches "]" and "[!]]" matches
  // one character that is not "]".
  while (i < pattern.size() && (pattern[i] != ']' || first)) {
    first = false;
    char lo = pattern[i];
    if (lo == '\\') {
      if (++i >= pattern.size()) return std::string_view::npos;
      lo = pattern[i];
    }
    char hi = lo;
    // A "-" makes a range only when an end follows it before the "]": "[a-c]" gives lo a and hi c,
    // while "[a-]" holds just a and "-".
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      i += 2;
      hi = pattern[i];
      if (hi == '\\') {
        if (++i >= pattern.size()) return std::string_view::npos;
        hi = pattern[i];
      }
    }
    found = found || (c >= lo && c <= hi);
    ++i;
  }
  if (i >= pattern.size()) return std::string_view::npos;
  inClass = found != negated;
  return i + 1;
}

}  // namespace

std::expected<GlobPattern, std::string> GlobPattern::compile(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') {
      if (i + 1 >= pattern.size()) return std::unexpected("glob pattern ends with an escape: " + std::string(pattern));
      ++i;
    } else if (pattern[i] == '[') {
      bool ignored = false;
      const std::size_t end = matchClass(pattern, i, '\0', ignored);
      if (end == std::string_view::npos) {
        return std::unexpected("glob pattern has an unclosed [: " + std::string(pattern));
      }
      // end lies past the "]" and the loop adds one, so step back to the "]" itself.
      i = end - 1;
    }
  }
  return GlobPattern(std::string(pattern));
}

bool GlobPattern::matches(std::string_view text) const noexcept {
  // Greedy match with one back-track point: every token other than "*" consumes exactly one
  // character, so the last star is the only choice that ever needs revisiting.
  const std::string_view p = text_;
  std::size_t pi = 0;
  std::size_t ti = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starT = 0;
  while (ti < text.size()) {
    if (pi < p.size()) {
      const char c = p[pi];
      if (c == '*') {
        while (pi < p.size() && p[pi] == '*') ++pi;
        starP = pi;
        starT = ti;
        continue;
      }
      if (c == '?') {
        ++pi;
        ++ti;
        continue;
      }
      if (c == '[') {
        bool inClass = false;
        const std::size_t next = matchClass(p, pi, text[ti], inClass);
        if (inClass) {
          pi = next;
          ++ti;
          continue;
        }
      } else if (c == '\\') {
        if (p[pi + 1] == text[ti]) {
          pi += 2;
          ++ti;
          continue;
        }
      } else if (c == text[ti]) {
        ++pi;
        ++ti;
        continue;
      }
    }
    // Reached on a mismatch, or when the pattern ran out with text left. The last star then takes
    // one more character: "*ab" on "aab" fails at index 1, starT goes from 0 to 1, and "ab" fits
    // from there.
    if (starP == std::string_view::npos) return false;
    pi = starP;
    ti = ++starT;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace zuvo::acl
