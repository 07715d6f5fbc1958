#pragma once
// The deep-link plugin: a link of a configured scheme ("zuvo") that is the single argument of the
// program's start is what "get_current" answers, and is announced as "deep-link://new-url" (a list
// of URL texts) while the program starts. A link opened while a copy runs reaches that copy as a
// second start (single-instance), not through this plugin.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zuvo/app/event_hub.hpp"
#include "zuvo/app/plugin.hpp"
#include "zuvo/app/process_controls.hpp"

namespace zuvo::plugins::deep_link {

inline constexpr const char* kNewUrlEvent = "deep-link://new-url";

// The start-up link among `arguments` (program first; the automation switch is not an argument of
// the user's), when it is the only one and its scheme is one of `schemes` (compared without case).
std::optional<std::string> startupLink(const std::vector<std::string>& arguments, const std::vector<std::string>& schemes);

std::unique_ptr<app::Plugin> createDeepLinkPlugin(app::ProcessControls& process, app::EventHub& events);

}  // namespace zuvo::plugins::deep_link
