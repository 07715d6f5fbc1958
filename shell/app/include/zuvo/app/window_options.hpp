#pragma once
// What the back end needs to create one window: its settings, icon, first page, the scripts its
// page gets and where its calls and its end go.

#include <functional>
#include <optional>
#include <string>

#include "zuvo/bridge/ipc.hpp"
#include "zuvo/context/config.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

using bridge::IpcCall;
using bridge::IpcHandler;
using bridge::IpcReply;

struct WindowOptions {
  const context::WindowSettings* settings = nullptr;
  std::optional<context::WindowIcon> icon;
  std::string startUrl;        // "zuvo://localhost/index.html"
  // The one origin the view loads at the top and the scripts below reach ("zuvo://localhost").
  std::string trustedOrigin;
  std::string initScript;      // the page's world, document start, top frame of own documents only
  std::string bridgeScript;    // the bridge world (which alone has the message handler), same documents
  IpcHandler onIpc;
  // A top-level navigation away from the trusted origin: refused, the URL handed on here.
  std::function<void(std::string url)> onOutwardNavigation;
  std::function<void()> onClosed;  // after the window is gone
};

}  // namespace zuvo::app
