/*
 * Streams a command's messages to its page: the callback script is built on the calling thread,
 * then posted to the main thread, which runs it in the web views with that label.
 */
#include "zuvo/app/channel.hpp"

#include "zuvo/bridge/page_scripts.hpp"

namespace zuvo::app {

Channel::Channel(WindowRegistry& windows, std::string webviewLabel, std::uint64_t callbackId)
    : windows_(windows.weak_from_this()), webviewLabel_(std::move(webviewLabel)), callbackId_(callbackId) {}

void Channel::send(bridge::Json message) const {
  auto windows = windows_.lock();
  // With the registry gone, the message is dropped silently.
  if (!windows) return;
  windows->mainThread().post([weak = windows_, label = webviewLabel_, script = bridge::runCallbackScript(callbackId_, message)] {
    auto alive = weak.lock();
    if (!alive) return;
    alive->forEachWithWebview(label, [&](RuntimeWindow& window) { window.evaluateScript(script, [](const std::string&) {}); });
  });
}

}  // namespace zuvo::app
