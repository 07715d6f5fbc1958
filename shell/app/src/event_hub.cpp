/*
 * Keeps the pages' event listeners and delivers an emitted event to those whose name and target
 * match. Each delivery is a callback script run in the web views with the listener's label; one
 * that fails or finds no view is written to stderr, and emitting goes on.
 */
#include "zuvo/app/event_hub.hpp"

#include <iostream>

#include "zuvo/bridge/page_scripts.hpp"

namespace zuvo::app {
namespace {

using bridge::Json;

// No target, or kind Any on either side, matches; a target that is not an object counts as Any.
// Otherwise the labels alone decide: two different kinds that both have the label main match.
bool targetMatches(const Json& listenerTarget, const std::optional<Json>& emitTarget) {
  if (!emitTarget) return true;
  const auto kind = [](const Json& t) { return t.is_object() ? t.value("kind", std::string("Any")) : std::string("Any"); };
  if (kind(listenerTarget) == "Any" || kind(*emitTarget) == "Any") return true;
  return listenerTarget.value("label", std::string()) == emitTarget->value("label", std::string());
}

}  // namespace

std::uint64_t EventHub::listen(std::string event, Json target, std::string webviewLabel, std::uint64_t handler) {
  const std::uint64_t id = nextId_++;
  listeners_.push_back(Listener{id, std::move(event), std::move(target), std::move(webviewLabel), handler});
  return id;
}

void EventHub::unlisten(std::string_view event, std::uint64_t eventId) {
  // Id and name must both fit; an id given with another event's name removes nothing.
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == eventId && l.event == event; });
}

void EventHub::forgetWebview(std::string_view webviewLabel) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.webviewLabel == webviewLabel; });
}

void EventHub::emit(std::string_view event, const Json& payload, const std::optional<Json>& target) {
  // Copy first: a delivered script cannot change the list, but a closing window could.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    if (listener.event != event || !targetMatches(listener.target, target)) continue;
    const auto undelivered = [event = listener.event, webview = listener.webviewLabel](const std::string& why) {
      std::cerr << "[event] " << event << " not delivered to web view " << webview << ": " << why << '\n';
    };
    bool reached = false;
    windows_.forEachWithWebview(listener.webviewLabel, [&](RuntimeWindow& window) {
      reached = true;
      window.evaluateScript(
          bridge::runCallbackScript(listener.handler, Json{{"event", listener.event}, {"id", listener.id}, {"payload", payload}}),
          undelivered);
    });
    if (!reached) undelivered("no such web view");
  }
}

}  // namespace zuvo::app
