#pragma once
// Commands the page can call: one record per command, grouped by plugin name.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/acl/authority.hpp"

namespace zuvo::app {
class AppHandle;
}

namespace zuvo::bridge {

using Json = nlohmann::json;

// A result that is bytes reaches the page as an ArrayBuffer.
struct Bytes {
  std::vector<std::uint8_t> data;
};
using CommandValue = std::variant<Json, Bytes>;
// The error is the text the page's promise rejects with.
using CommandResult = std::expected<CommandValue, std::string>;

struct Invocation {
  std::string plugin;   // "window"
  std::string command;  // "maximize"
  std::string key;      // "plugin:window|maximize"
  Json args;
  std::string windowLabel;
  std::string webviewLabel;
  std::vector<const acl::CommandGrant*> grants;  // matching grants (owned by the authority)
  acl::ApplicableScopes scopes;
  std::shared_ptr<app::AppHandle> app;
};

enum class Execution : std::uint8_t {
  mainThread,  // answered at once on the main thread; must not block
  taskPool,    // runs on the task pool; the reply is posted back to the main thread
  deferred,    // `start` runs on the main thread and must not block; the completion answers later
};

// Settles a deferred call; callable from any thread, once (later calls are ignored).
using Completion = std::function<void(CommandResult)>;

struct Command {
  std::string name;
  Execution execution = Execution::mainThread;
  std::function<CommandResult(Invocation&)> run = {};
  std::function<void(Invocation&, Completion)> start = {};  // deferred commands only
};

// Every command of every registered plugin, by command key.
class CommandTable {
 public:
  // False when the key is already taken (a plugin may not shadow another's command).
  bool add(std::string_view plugin, Command command);
  [[nodiscard]] const Command* find(std::string_view key) const;
  [[nodiscard]] std::size_t size() const noexcept { return commands_.size(); }

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Helpers for handlers reading their arguments.
std::expected<std::string, std::string> stringArg(const Json& args, std::string_view name);
std::expected<std::uint64_t, std::string> unsignedArg(const Json& args, std::string_view name);

}  // namespace zuvo::bridge
