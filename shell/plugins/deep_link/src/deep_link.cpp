/*
 * Finds the link the program was started with and offers it to the page. initialize reads the
 * configured schemes, hands them with the process arguments to startupLink, keeps the result and
 * emits it once as an event; the get_current command answers from that kept value. So initialize
 * has to run before get_current can return a link.
 */
#include "zuvo/plugins/deep_link.hpp"

#include <algorithm>
#include <cctype>

namespace zuvo::plugins::deep_link {
namespace {

using bridge::CommandResult;
using bridge::Json;

std::string lower(std::string text) {
  // The character goes through unsigned char because std::tolower is undefined for the negative
  // values a plain char may hold.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class DeepLinkPlugin final : public app::Plugin {
 public:
  DeepLinkPlugin(app::ProcessControls& process, app::EventHub& events) : process_(process), events_(events) {}
  std::string_view name() const override { return "deep-link"; }

  app::Status initialize(const Json& settings) override {
    // Missing or wrongly typed settings leave the list empty, and then no argument counts as a
    // link.
    std::vector<std::string> schemes;
    if (settings.is_object())
      if (const auto desktop = settings.find("desktop"); desktop != settings.end() && desktop->is_object())
        if (const auto list = desktop->find("schemes"); list != desktop->end() && list->is_array())
          for (const auto& scheme : *list)
            if (scheme.is_string()) schemes.push_back(scheme.get<std::string>());
    current_ = startupLink(process_.arguments(), schemes);
    // Announced while the program starts: a page that listens later does not hear it, and asks
    // "get_current" if it wants the link.
    if (current_) events_.emit(kNewUrlEvent, Json::array({*current_}));
    return {};
  }

  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    out.push_back({.name = "get_current", .execution = bridge::Execution::mainThread,
                   .run = [this](bridge::Invocation&) -> CommandResult {
                     // The same shape as the event's payload, a list of one link, or JSON null
                     // without one.
                     return current_ ? Json::array({*current_}) : Json(nullptr);
                   }});
    return out;
  }

 private:
  app::ProcessControls& process_;
  app::EventHub& events_;
  std::optional<std::string> current_;
};

}  // namespace

std::optional<std::string> startupLink(const std::vector<std::string>& arguments, const std::vector<std::string>& schemes) {
  std::vector<std::string> own;
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (arguments[i] != "--automation") own.push_back(arguments[i]);
  if (own.size() != 1) return std::nullopt;
  const std::string& link = own.front();
  const std::size_t colon = link.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::string scheme = lower(link.substr(0, colon));
  const bool known = std::ranges::any_of(schemes, [&](const std::string& s) { return lower(s) == scheme; });
  return known ? std::optional<std::string>(link) : std::nullopt;
}

std::unique_ptr<app::Plugin> createDeepLinkPlugin(app::ProcessControls& process, app::EventHub& events) {
  return std::make_unique<DeepLinkPlugin>(process, events);
}

}  // namespace zuvo::plugins::deep_link
