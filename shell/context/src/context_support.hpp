#pragma once

// Helpers of the generated context: each turns a compiled-in constant into its value and
// throws ContextError if the constant does not parse.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "zuvo/acl/permissions.hpp"
#include "zuvo/acl/url.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::context::detail {

// A grant for the application's own pages; the label patterns are compiled as globs here.
[[nodiscard]] acl::CommandGrant grant(std::optional<std::uint64_t> scopeId,
                                      std::initializer_list<const char*> windows,
                                      std::initializer_list<const char*> webviews);
[[nodiscard]] Json json(std::string_view text);
[[nodiscard]] acl::Url url(std::string_view text);
[[nodiscard]] SemVer semver(std::string_view text);

}  // namespace zuvo::context::detail
