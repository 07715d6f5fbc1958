#include "zuvo/bridge/bridge.hpp"

#include <sodium.h>

#include <atomic>
#include <utility>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::bridge {
namespace {

// A handler that trips over the shape of its arguments answers the page; only other faults
// are fatal reports.
std::string argumentError(const Invocation& invocation, const Json::exception& e) {
  return "invalid args for command " + invocation.key + ": " + e.what();
}

CommandResult runGuarded(const Command& command, Invocation& invocation) {
  try {
    return command.run(invocation);
  } catch (const Json::exception& e) {
    return std::unexpected(argumentError(invocation, e));
  } catch (...) {
    // A throwing handler is a fault: report it like any fatal error, but still answer the page.
    fatal::chainCurrentException();
    return std::unexpected("command " + invocation.key + " failed unexpectedly");
  }
}

std::string jsonForScript(const Json& value) {
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

Bridge::Bridge(BridgeDeps deps) : deps_(std::move(deps)) {}

acl::Origin Bridge::originOf(const IpcCall& call) const {
  const std::string& url = call.pageUrl;
  if (url.starts_with(deps_.appOrigin + "/")) return acl::Origin::local();
  return acl::Origin::remote(url);
}

void Bridge::handle(IpcCall call, IpcReply reply) const {
  const Json& message = call.message;
  if (!message.is_object()) return reply(std::unexpected(std::string("invalid invoke message")));
  const auto key = message.find("key");
  if (key == message.end() || !key->is_string() || *key != deps_.invokeKey)
    return reply(std::unexpected(std::string(kInvalidKeyText)));
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
    return reply(std::unexpected(std::string("invalid invoke message: missing `cmd`")));
  const std::string commandKey = cmd->get<std::string>();

  auto grants = deps_.authority->authorize(commandKey, call.windowLabel, call.webviewLabel, originOf(call));
  if (!grants) return reply(std::unexpected(grants.error()));
  const Command* command = deps_.commands->find(commandKey);
  if (command == nullptr) return reply(std::unexpected(acl::commandNotFoundText(commandKey)));

  Invocation invocation;
  invocation.key = commandKey;
  invocation.plugin = std::string(acl::pluginOfCommandKey(commandKey));
  invocation.command = commandKey.substr(commandKey.find('|') + 1);
  const auto args = message.find("args");
  invocation.args = args != message.end() && args->is_object() ? *args : Json::object();
  invocation.windowLabel = std::move(call.windowLabel);
  invocation.webviewLabel = std::move(call.webviewLabel);
  invocation.grants = std::move(*grants);
  invocation.scopes = deps_.authority->scopesFor(invocation.plugin, invocation.grants);

  if (command->execution == Execution::mainThread) return reply(runGuarded(*command, invocation));
  if (command->execution == Execution::deferred) {
    auto settled = std::make_shared<std::atomic<bool>>(false);
    Completion done = [settled, post = deps_.postToMain, reply = std::make_shared<IpcReply>(std::move(reply))](
                          CommandResult result) {
      if (settled->exchange(true)) return;
      post([reply, result = std::move(result)]() mutable { (*reply)(std::move(result)); });
    };
    try {
      command->start(invocation, done);
    } catch (const Json::exception& e) {
      done(std::unexpected(argumentError(invocation, e)));
    } catch (...) {
      fatal::chainCurrentException();
      done(std::unexpected("command " + invocation.key + " failed unexpectedly"));
    }
    return;
  }
  deps_.runOnPool([command = *command, invocation = std::move(invocation), reply = std::move(reply),
                   post = deps_.postToMain]() mutable {
    auto result = runGuarded(command, invocation);
    post([reply = std::move(reply), result = std::move(result)]() mutable { reply(std::move(result)); });
  });
}

std::string internalsScript(std::string_view invokeKey, std::string_view windowLabel, std::string_view webviewLabel) {
  std::string script = R"JS((() => {
  if (window.__ZUVO_INTERNALS__) return;
  const key = @KEY@;
  const windowLabel = @WINDOW@;
  const webviewLabel = @WEBVIEW@;
  const callbacks = new Map();
  const pending = new Map();
  let nextCallback = 1;
  let nextCall = 1;
  const settle = (reply) => {
    if (reply !== null && typeof reply === "object" && "err" in reply) throw reply.err;
    if (reply !== null && typeof reply === "object" && typeof reply.okBytes === "string") {
      const text = atob(reply.okBytes);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return bytes.buffer;
    }
    return reply === null || reply === undefined ? null : reply.ok === undefined ? null : reply.ok;
  };
  // "<id> <reply JSON>" from the bridge world.
  window.addEventListener("zuvo-bridge-reply", (event) => {
    const text = event.detail;
    if (typeof text !== "string") return;
    const space = text.indexOf(" ");
    const id = Number(text.slice(0, space));
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    try {
      call.resolve(settle(JSON.parse(text.slice(space + 1))));
    } catch (error) {
      call.reject(typeof error === "string" ? error : String(error && error.message ? error.message : error));
    }
  });
  const internals = Object.freeze({
    invoke(cmd, args) {
      const id = nextCall++;
      let text;
      try {
        text = JSON.stringify({ id, cmd, key, args: args === undefined ? {} : args });
      } catch (error) {
        return Promise.reject("invalid invoke arguments: " + String(error && error.message ? error.message : error));
      }
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        window.dispatchEvent(new CustomEvent("zuvo-bridge-call", { detail: id + " " + text }));
      });
    },
    invokeKey: key,
    transformCallback(callback, once) {
      const id = nextCallback++;
      callbacks.set(id, { callback, once: once === true });
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    runCallback(id, payload) {
      const entry = callbacks.get(id);
      if (!entry) return false;
      if (entry.once) callbacks.delete(id);
      entry.callback(payload);
      return true;
    },
    metadata: Object.freeze({
      currentWindow: Object.freeze({ label: windowLabel }),
      currentWebview: Object.freeze({ label: webviewLabel }),
    }),
  });
  for (const name of ["__ZUVO_INTERNALS__", "__ZUVO_IPC__"]) {
    Object.defineProperty(window, name, { value: internals, writable: false, configurable: false, enumerable: false });
  }
})();
)JS";
  const auto put = [&](std::string_view marker, std::string_view value) {
    const auto at = script.find(marker);
    script.replace(at, marker.size(), jsonForScript(Json(std::string(value))));
  };
  put("@KEY@", invokeKey);
  put("@WINDOW@", windowLabel);
  put("@WEBVIEW@", webviewLabel);
  return script;
}

std::string bridgeWorldScript() {
  return R"JS((() => {
  const channel = window.webkit.messageHandlers.zuvo;
  const answer = (id, text) => window.dispatchEvent(new CustomEvent("zuvo-bridge-reply", { detail: id + " " + text }));
  window.addEventListener("zuvo-bridge-call", (event) => {
    const text = event.detail;
    if (typeof text !== "string") return;
    const space = text.indexOf(" ");
    const id = text.slice(0, space);
    const failed = (error) => answer(id, JSON.stringify({ err: String(error && error.message ? error.message : error) }));
    try {
      channel.postMessage(text.slice(space + 1)).then((reply) => answer(id, String(reply)), failed);
    } catch (error) {
      failed(error);
    }
  });
})();
)JS";
}

std::expected<Json, std::string> parseIpcMessage(std::string_view text) {
  if (text.size() > kMaxMessageBytes)
    return std::unexpected("invalid invoke message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxMessageDepth)
        return std::unexpected("invalid invoke message: nested deeper than " + std::to_string(kMaxMessageDepth) + " levels");
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  Json message = Json::parse(text, nullptr, false);
  if (message.is_discarded()) return std::unexpected(std::string("invalid invoke message: not JSON"));
  return message;
}

std::string replyText(const CommandResult& result) {
  constexpr auto replace = Json::error_handler_t::replace;
  if (!result) return Json{{"err", result.error()}}.dump(-1, ' ', false, replace);
  if (const auto* bytes = std::get_if<Bytes>(&*result)) {
    // An ArrayBuffer does not survive the trip to the page's world; base64 text does, and the
    // page's invoke turns it back into an ArrayBuffer.
    const std::size_t size = sodium_base64_encoded_len(bytes->data.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string encoded(size, '\0');
    sodium_bin2base64(encoded.data(), size, bytes->data.data(), bytes->data.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();  // the terminating NUL
    return R"({"okBytes":")" + encoded + R"("})";
  }
  return Json{{"ok", std::get<Json>(*result)}}.dump(-1, ' ', false, replace);
}

std::string runCallbackScript(std::uint64_t callbackId, const Json& payload) {
  return "!!(window.__ZUVO_INTERNALS__ && window.__ZUVO_INTERNALS__.runCallback(" + std::to_string(callbackId) + ", " +
         jsonForScript(payload) + "));";
}

std::string newInvokeKey() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  std::string hex(sizeof bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, sizeof bytes);
  hex.pop_back();
  return hex;
}

}  // namespace zuvo::bridge
