#pragma once
// The scripts the back end puts into the page: the internals object of the page's world, the
// bridge world that alone can post to the native side, and the delivery of an event.

#include <cstdint>
#include <string>
#include <string_view>

#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

// The script world that alone holds the message handler. Frames and other documents have no
// way into it: the back end injects the bridge script there, top frame and own documents only.
inline constexpr std::string_view kBridgeWorld = "zuvo-bridge";

// The document-start script of the page's world that defines the internals object (see
// web/shell/README.md). Calls reach the bridge world through events on the window, which only
// scripts of the same document can dispatch.
[[nodiscard]] std::string internalsScript(std::string_view invokeKey, std::string_view windowLabel,
                                          std::string_view webviewLabel);
// The document-start script of the bridge world: hands each call's text to the native side and
// its reply text back to the page's world.
[[nodiscard]] std::string bridgeWorldScript();
// The script that delivers a value to a page callback registered with transformCallback; it
// evaluates to false when the page has no such callback.
[[nodiscard]] std::string runCallbackScript(std::uint64_t callbackId, const Json& payload);

}  // namespace zuvo::bridge
