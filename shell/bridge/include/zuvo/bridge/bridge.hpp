#pragma once
// The checked path from a page's call to its command: invoke key, then the permission
// authority (window label, web-view label, origin), then dispatch on the main thread or the
// task pool. Every call is answered, refused and unknown ones included.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zuvo/acl/authority.hpp"
#include "zuvo/bridge/command.hpp"
#include "zuvo/bridge/ipc.hpp"

namespace zuvo::bridge {

inline constexpr std::string_view kInvalidKeyText = "Invalid invoke key";

using Executor = std::function<void(std::function<void()>)>;

struct BridgeDeps {
  const acl::PermissionAuthority* authority = nullptr;
  const CommandTable* commands = nullptr;
  Executor runOnPool;   // a task pool thread
  Executor postToMain;  // the main thread's event loop
  std::function<std::shared_ptr<app::AppHandle>()> app;
  std::string invokeKey;
  std::string appOrigin;  // "zuvo://localhost"
};

class Bridge {
 public:
  explicit Bridge(BridgeDeps deps);
  // Main thread. `reply` is called exactly once, on the main thread.
  void handle(IpcCall call, IpcReply reply) const;

  // Local when the page was served from the application's own scheme and says so itself.
  [[nodiscard]] acl::Origin originOf(const IpcCall& call) const;

 private:
  BridgeDeps deps_;
};

// The document-start script that defines the internals object (see web/shell/README.md).
[[nodiscard]] std::string internalsScript(std::string_view invokeKey, std::string_view windowLabel,
                                          std::string_view webviewLabel);
// The script that delivers a value to a page callback registered with transformCallback.
[[nodiscard]] std::string runCallbackScript(std::uint64_t callbackId, const Json& payload);

// Random, 32 bytes as hex.
[[nodiscard]] std::string newInvokeKey();

}  // namespace zuvo::bridge
