/*
 * Passes two page commands on to the program's process controls, both on the main thread. The
 * plugin keeps no state but a reference to those controls, which must outlive it.
 */
#include "zuvo/plugins/process.hpp"

namespace zuvo::plugins::process {
namespace {

using bridge::CommandResult;
using bridge::Invocation;

class ProcessPlugin final : public app::Plugin {
 public:
  explicit ProcessPlugin(app::ProcessControls& process) : process_(process) {}
  std::string_view name() const override { return "process"; }
  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    out.push_back({.name = "exit", .execution = bridge::Execution::mainThread, .run = [this](Invocation& inv) -> CommandResult {
                     int code = 0;
                     // A missing `code` means 0, but a null one is refused, as is a fraction such
                     // as 1.5: neither is an integer in the JSON.
                     if (const auto it = inv.args.find("code"); it != inv.args.end()) {
                       if (!it->is_number_integer()) return bridge::fail(bridge::ErrorCategory::invalidInput, "invalid args `code`: expected an integer");
                       code = it->get<int>();
                     }
                     process_.exit(code);
                   }});
    out.push_back({.name = "restart", .execution = bridge::Execution::mainThread, .run = [this](Invocation&) -> CommandResult {
                     auto restarted = process_.restart();  // returns only on failure
                     // Getting here is an error in any case: a result without an error text still
                     // gets the general message.
                     return bridge::fail(bridge::ErrorCategory::unavailable, restarted ? std::string("restart failed") : restarted.error());
                   }});
    return out;
  }

 private:
  app::ProcessControls& process_;
};

}  // namespace

std::unique_ptr<app::Plugin> createProcessPlugin(app::ProcessControls& process) {
  return std::make_unique<ProcessPlugin>(process);
}

}  // namespace zuvo::plugins::process
