#pragma once
// A command the page can call: its name, where it runs, and its handler.

#include <cstdint>
#include <functional>
#include <string>

#include "zuvo/bridge/invocation.hpp"
#include "zuvo/bridge/result.hpp"

namespace zuvo::bridge {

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

}  // namespace zuvo::bridge
