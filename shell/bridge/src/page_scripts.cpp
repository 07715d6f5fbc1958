/*
 * Builds the JavaScript that carries a page's commands to the native side and back. The page
 * script numbers each call, keeps its promise in a pending map and sends the id, a space and the
 * JSON message as a DOM event. The bridge-world script posts the JSON to the native handler and
 * sends the reply back behind the same id, which finds the promise to settle. Both scripts must
 * agree on the event names and this framing, and replies must have the shape replyText writes.
 */
#include "zuvo/bridge/page_scripts.hpp"

namespace zuvo::bridge {
namespace {

std::string jsonForScript(const Json& value) {
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

// A second run in the same page returns early, which keeps the first key, callbacks and pending
// calls. Each reply removes its pending entry before settling it, so a repeated or unknown id is
// ignored.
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
  // A refusal is {category, message}: what went wrong, for the page to branch on, and its text,
  // which is also what the refusal reads as.
  const failureShape = Object.freeze({ toString() { return this.message; } });
  const failure = (category, message) => Object.freeze(Object.assign(Object.create(failureShape), { category, message }));
  const settle = (reply) => {
    if (reply !== null && typeof reply === "object" && "err" in reply)
      throw failure(typeof reply.category === "string" ? reply.category : "internal", String(reply.err));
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
      call.reject(error !== null && typeof error === "object" && typeof error.category === "string" ? error
        : failure("internal", String(error && error.message ? error.message : error)));
    }
  });
  const internals = Object.freeze({
    invoke(cmd, args) {
      const id = nextCall++;
      let text;
      try {
        text = JSON.stringify({ id, cmd, key, args: args === undefined ? {} : args });
      } catch (error) {
        return Promise.reject(failure("invalidInput", "invalid invoke arguments: " + String(error && error.message ? error.message : error)));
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
  // The marker must be in the script, since replace throws when find returns npos. The template
  // puts no quotes around markers because the JSON text brings its own: k"ey goes in as "k\"ey".
  const auto put = [&](std::string_view marker, std::string_view value) {
    const auto at = script.find(marker);
    script.replace(at, marker.size(), jsonForScript(Json(std::string(value))));
  };
  put("@KEY@", invokeKey);
  put("@WINDOW@", windowLabel);
  put("@WEBVIEW@", webviewLabel);
  return script;
}

// Needs a message handler named zuvo whose postMessage returns a promise. The id in front of the
// JSON lets a failure be answered without parsing the message; a throw and a rejection both become
// an internal error, so the page's promise does not stay pending.
std::string bridgeWorldScript() {
  return R"JS((() => {
  const channel = window.webkit.messageHandlers.zuvo;
  const answer = (id, text) => window.dispatchEvent(new CustomEvent("zuvo-bridge-reply", { detail: id + " " + text }));
  window.addEventListener("zuvo-bridge-call", (event) => {
    const text = event.detail;
    if (typeof text !== "string") return;
    const space = text.indexOf(" ");
    const id = text.slice(0, space);
    const failed = (error) =>
      answer(id, JSON.stringify({ err: String(error && error.message ? error.message : error), category: "internal" }));
    try {
      channel.postMessage(text.slice(space + 1)).then((reply) => answer(id, String(reply)), failed);
    } catch (error) {
      failed(error);
    }
  });
})();
)JS";
}

// The double negation gives a plain boolean: false when the page has no internals or the id is not
// registered, true once the callback has returned.
std::string runCallbackScript(std::uint64_t callbackId, const Json& payload) {
  return "!!(window.__ZUVO_INTERNALS__ && window.__ZUVO_INTERNALS__.runCallback(" + std::to_string(callbackId) + ", " +
         jsonForScript(payload) + "));";
}

}  // namespace zuvo::bridge
