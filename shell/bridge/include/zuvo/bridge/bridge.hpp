#pragma once
// The checked path from a page's call to its command: invoke key, then the permission
// authority (window label, web-view label, origin), then dispatch on the main thread or the
// task pool. Every call is answered, refused and unknown ones included.

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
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

// The script world that alone holds the message handler. Frames and other documents have no
// way into it: the back end injects the bridge script there, top frame and own documents only.
inline constexpr std::string_view kBridgeWorld = "zuvo-bridge";

// Limits checked on the message text before it is parsed.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxMessageDepth = 256;

// The document-start script of the page's world that defines the internals object (see
// web/shell/README.md). Calls reach the bridge world through events on the window, which only
// scripts of the same document can dispatch.
[[nodiscard]] std::string internalsScript(std::string_view invokeKey, std::string_view windowLabel,
                                          std::string_view webviewLabel);
// The document-start script of the bridge world: hands each call's text to the native side and
// its reply text back to the page's world.
[[nodiscard]] std::string bridgeWorldScript();
// A call's message from its text: refused when larger or nested deeper than the limits, before
// any parsing, or when it is not JSON.
[[nodiscard]] std::expected<Json, std::string> parseIpcMessage(std::string_view text);
// The reply as the page's world reads it: {"ok": …}, {"okBytes": base64} or {"err": text}.
[[nodiscard]] std::string replyText(const CommandResult& result);
// The script that delivers a value to a page callback registered with transformCallback; it
// evaluates to false when the page has no such callback.
[[nodiscard]] std::string runCallbackScript(std::uint64_t callbackId, const Json& payload);

// Random, 32 bytes as hex.
[[nodiscard]] std::string newInvokeKey();

}  // namespace zuvo::bridge
