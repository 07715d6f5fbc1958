/*
 * Checks glob matching with a table of pattern, text and expected result, and then checks that
 * malformed patterns do not compile.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "zuvo/acl/glob.hpp"

namespace zuvo::acl {
namespace {

TEST(Glob, MatchesWholeTexts) {
  // The pattern must cover the whole text, so "main" does not match "main2". The "*a*b*c" rows
  // need the last star to grow past several characters, and in the failing one no "c" follows the
  // "b".
  const std::vector<std::tuple<const char*, const char*, bool>> cases{
      {"main", "main", true},
      {"main", "main2", false},
      {"main", "Main", false},
      {"main", "", false},
      {"*", "", true},
      {"*", "anything/at/all", true},
      {"main-*", "main-7", true},
      {"main-*", "main", false},
      {"m?in", "main", true},
      {"m?in", "min", false},
      {"win[0-9]", "win5", true},
      {"win[0-9]", "winx", false},
      {"win[!0-9]", "winx", true},
      {"win[!0-9]", "win5", false},
      {"a\\*b", "a*b", true},
      {"a\\*b", "axb", false},
      {"https://*", "https://a.example/b/c?d", true},
      {"https://*", "http://a.example", false},
      {"mailto:*", "mailto:someone@zuvo.example", true},
      {"tel:*", "tel:+15550100", true},
      {"*a*b*c", "xxaxxbxxc", true},
      {"*a*b*c", "xxaxxcxxb", false},
      {"**", "x", true},
      {"[]]", "]", true},
  };
  for (const auto& [pattern, text, expected] : cases) {
    auto glob = GlobPattern::compile(pattern);
    // Stops here on a compile failure, because the next line dereferences the result.
    ASSERT_TRUE(glob.has_value()) << pattern;
    EXPECT_EQ(glob->matches(text), expected) << pattern << " ~ " << text;
  }
}

TEST(Glob, RefusesMalformedPatterns) {
  // In order: a class without "]", an escape with nothing after it, and a range whose upper end is
  // such an escape.
  for (const char* bad : {"[abc", "trailing\\", "[a-\\"}) {
    EXPECT_FALSE(GlobPattern::compile(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace zuvo::acl
