/*
 * Checks startupLink against a table of argument lists with the one scheme zuvo, and once with no
 * schemes at all.
 */
#include <gtest/gtest.h>

#include "zuvo/plugins/deep_link.hpp"

namespace zuvo::plugins::deep_link {
namespace {

TEST(StartupLink, OnlyTheSingleArgumentOfAConfiguredScheme) {
  const std::vector<std::string> schemes{"zuvo"};
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> link;
  };
  // The refused rows each break one rule: no argument, a foreign scheme, two links, an extra flag,
  // nothing before the colon. The upper-case row shows that the link comes back unchanged.
  const Case cases[] = {
      {{"zuvo-terminal", "zuvo://auth-callback?accessToken=a"}, "zuvo://auth-callback?accessToken=a"},
      {{"zuvo-terminal", "--automation", "zuvo://attribution?token=t"}, "zuvo://attribution?token=t"},
      {{"zuvo-terminal", "ZUVO://brokerage/callback"}, "ZUVO://brokerage/callback"},
      {{"zuvo-terminal"}, std::nullopt},
      {{"zuvo-terminal", "https://zuvo.example/"}, std::nullopt},
      {{"zuvo-terminal", "zuvo://a", "zuvo://b"}, std::nullopt},
      {{"zuvo-terminal", "--flag", "zuvo://a"}, std::nullopt},
      {{"zuvo-terminal", ":zuvo"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(startupLink(c.arguments, schemes), c.link) << c.arguments.back();
  EXPECT_EQ(startupLink({"zuvo-terminal", "zuvo://a"}, {}), std::nullopt);
}

}  // namespace
}  // namespace zuvo::plugins::deep_link
