#pragma once
// A page callback that a running command streams messages to (the page passes its id among the
// command's arguments). Messages reach the page in the order sent and, being posted to the main
// thread before the command's reply is, ahead of that reply. Thread-safe.

#include <cstdint>
#include <memory>
#include <string>

#include "zuvo/app/window_registry.hpp"
#include "zuvo/bridge/result.hpp"

namespace zuvo::app {

class Channel {
 public:
  Channel(WindowRegistry& windows, std::string webviewLabel, std::uint64_t callbackId);
  // Delivers `message` to the callback in every window of the web view; a closed view drops it.
  void send(bridge::Json message) const;
  [[nodiscard]] std::uint64_t id() const { return callbackId_; }

 private:
  std::weak_ptr<WindowRegistry> windows_;
  std::string webviewLabel_;
  std::uint64_t callbackId_;
};

}  // namespace zuvo::app
