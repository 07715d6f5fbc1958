#pragma once
// Events to the page: listeners registered by web views ("plugin:event|listen") and delivery of
// an emitted event to each whose target matches. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/app/window_registry.hpp"
#include "zuvo/bridge/result.hpp"

namespace zuvo::app {

class EventHub {
 public:
  explicit EventHub(WindowRegistry& windows) : windows_(windows) {}

  // `target` is the page's target object ({kind, label}); `handler` the page callback's id.
  std::uint64_t listen(std::string event, bridge::Json target, std::string webviewLabel, std::uint64_t handler);
  void unlisten(std::string_view event, std::uint64_t eventId);
  // Delivers to every listener whose target matches.
  void emit(std::string_view event, const bridge::Json& payload, const std::optional<bridge::Json>& target = std::nullopt);
  // A closed web view's listeners go with it.
  void forgetWebview(std::string_view webviewLabel);

 private:
  struct Listener {
    std::uint64_t id;
    std::string event;
    bridge::Json target;
    std::string webviewLabel;
    std::uint64_t handler;
  };
  WindowRegistry& windows_;
  std::vector<Listener> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace zuvo::app
