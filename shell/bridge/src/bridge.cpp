/*
 * Takes a page's call through its checks in a fixed order (message shape, invoke key, command
 * name, permission, lookup), where the first failure answers and ends the call. A call that passes
 * becomes an Invocation and runs at once, on the pool, or as a deferred start. Work that may
 * finish on another thread posts its reply back to the main thread.
 */
#include "zuvo/bridge/bridge.hpp"

#include <atomic>
#include <utility>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::bridge {
namespace {

// A handler that trips over the shape of its arguments answers the page; only other faults
// are fatal reports.
CommandError argumentError(const Invocation& invocation, const Json::exception& e) {
  return {ErrorCategory::invalidInput, "invalid args for command " + invocation.key + ": " + e.what()};
}

CommandError faultOf(const Invocation& invocation) {
  return {ErrorCategory::internal, "command " + invocation.key + " failed unexpectedly"};
}

CommandResult runGuarded(const Command& command, Invocation& invocation) {
  try {
    return command.run(invocation);
  } catch (const Json::exception& e) {
    return std::unexpected(argumentError(invocation, e));
  } catch (...) {
    // A throwing handler is a fault: report it like any fatal error, but still answer the page.
    fatal::chainCurrentException();
    return std::unexpected(faultOf(invocation));
  }
}

}  // namespace

Bridge::Bridge(BridgeDeps deps) : deps_(std::move(deps)) {}

acl::Origin Bridge::originOf(const IpcCall& call) const {
  const std::string& url = call.pageUrl;
  if (url.starts_with(deps_.appOrigin + "/")) return acl::Origin::local();
  return acl::Origin::remote(url);
}

void Bridge::handle(IpcCall call, IpcReply reply) const {
  Json& message = call.message;
  if (!message.is_object()) return reply(fail(ErrorCategory::invalidInput, "invalid invoke message"));
  const auto key = message.find("key");
  if (key == message.end() || !key->is_string() || *key != deps_.invokeKey)
    return reply(fail(ErrorCategory::denied, std::string(kInvalidKeyText)));
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
    return reply(fail(ErrorCategory::invalidInput, "invalid invoke message: missing `cmd`"));
  const std::string commandKey = cmd->get<std::string>();

  // Asked before the lookup, so a refused caller gets denied whether or not the command exists.
  auto grants = deps_.authority->authorize(commandKey, call.windowLabel, call.webviewLabel, originOf(call));
  if (!grants) return reply(fail(ErrorCategory::denied, grants.error()));
  const Command* command = deps_.commands->find(commandKey);
  if (command == nullptr) return reply(fail(ErrorCategory::notFound, acl::commandNotFoundText(commandKey)));

  Invocation invocation;
  invocation.key = commandKey;
  invocation.plugin = std::string(acl::pluginOfCommandKey(commandKey));
  // Without a '|' find gives npos, and adding 1 wraps to 0, so the whole key is kept.
  invocation.command = commandKey.substr(commandKey.find('|') + 1);
  // Moved, not copied: a request body travels as a list of byte values and can be large.
  const auto args = message.find("args");
  invocation.args = args != message.end() && args->is_object() ? std::move(*args) : Json::object();
  invocation.windowLabel = std::move(call.windowLabel);
  invocation.webviewLabel = std::move(call.webviewLabel);
  invocation.grants = std::move(*grants);
  // Reads the invocation's list, since the local one has been moved from.
  invocation.scopes = deps_.authority->scopesFor(invocation.plugin, invocation.grants);

  if (command->execution == Execution::mainThread) return reply(runGuarded(*command, invocation));
  if (command->execution == Execution::deferred) {
    // Shared by all copies of the completion, which a handler may pass around.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    Completion done = [settled, post = deps_.postToMain, reply = std::make_shared<IpcReply>(std::move(reply))](
                          CommandResult result) {
      // exchange returns the old value, so one caller goes on even when two threads settle
      // together.
      if (settled->exchange(true)) return;
      post([reply, result = std::move(result)]() mutable { (*reply)(std::move(result)); });
    };
    try {
      command->start(invocation, done);
    } catch (const Json::exception& e) {
      // If start settled the call before it threw, this second answer is ignored.
      done(std::unexpected(argumentError(invocation, e)));
    } catch (...) {
      fatal::chainCurrentException();
      done(std::unexpected(faultOf(invocation)));
    }
    return;
  }
  // The task can outlive this call, so it owns its command, invocation and reply and does not
  // touch the Bridge.
  deps_.runOnPool([command = *command, invocation = std::move(invocation), reply = std::move(reply),
                   post = deps_.postToMain]() mutable {
    auto result = runGuarded(command, invocation);
    post([reply = std::move(reply), result = std::move(result)]() mutable { reply(std::move(result)); });
  });
}

}  // namespace zuvo::bridge
