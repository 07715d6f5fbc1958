#pragma once
// One call from a page as the back end hands it over, and the way to answer it.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

struct IpcCall {
  std::string windowLabel;
  std::string webviewLabel;
  std::string pageUrl;  // the URL of the document the web view shows, as the back end knows it
  Json message;         // { id, cmd, key, args }
};

// Settles the page's promise. Called on the main thread; does nothing if the view has gone.
using IpcReply = std::function<void(CommandResult)>;
using IpcHandler = std::function<void(IpcCall, IpcReply)>;

}  // namespace zuvo::bridge
