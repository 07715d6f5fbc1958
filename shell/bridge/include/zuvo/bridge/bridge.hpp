#pragma once
// The checked path from a page's call to its command: invoke key, then the permission
// authority (window label, web-view label, origin), then dispatch on the main thread or the
// task pool. Every call is answered, refused and unknown ones included.

#include <functional>
#include <string>
#include <string_view>

#include "zuvo/acl/authority.hpp"
#include "zuvo/bridge/command_table.hpp"
#include "zuvo/bridge/ipc.hpp"

namespace zuvo::bridge {

inline constexpr std::string_view kInvalidKeyText = "Invalid invoke key";

using Executor = std::function<void(std::function<void()>)>;

struct BridgeDeps {
  const acl::PermissionAuthority* authority = nullptr;
  const CommandTable* commands = nullptr;
  Executor runOnPool;   // a task pool thread
  Executor postToMain;  // the main thread's event loop
  std::string invokeKey;
  std::string appOrigin;  // "zuvo://localhost"
};

class Bridge {
 public:
  explicit Bridge(BridgeDeps deps);
  // Main thread. `reply` is called exactly once, on the main thread.
  void handle(IpcCall call, IpcReply reply) const;

  // Local when the web view shows a document of the application's own scheme and host, as the
  // back end reports it; nothing the page sends about itself counts.
  [[nodiscard]] acl::Origin originOf(const IpcCall& call) const;

 private:
  BridgeDeps deps_;
};

}  // namespace zuvo::bridge
