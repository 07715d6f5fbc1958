#include "zuvo/plugins/process.hpp"

namespace zuvo::plugins::process {
namespace {

using bridge::CommandResult;
using bridge::Invocation;

class ProcessPlugin final : public app::Plugin {
 public:
  std::string_view name() const override { return "process"; }
  std::vector<app::Command> commands() override {
    std::vector<app::Command> out;
    out.push_back({.name = "exit", .execution = bridge::Execution::mainThread, .run = [](Invocation& inv) -> CommandResult {
                     int code = 0;
                     if (const auto it = inv.args.find("code"); it != inv.args.end()) {
                       if (!it->is_number_integer()) return std::unexpected(std::string("invalid args `code`: expected an integer"));
                       code = it->get<int>();
                     }
                     inv.app->exit(code);
                   }});
    out.push_back({.name = "restart", .execution = bridge::Execution::mainThread, .run = [](Invocation& inv) -> CommandResult {
                     auto restarted = inv.app->restart();  // returns only on failure
                     return std::unexpected(restarted ? std::string("restart failed") : restarted.error());
                   }});
    return out;
  }
};

}  // namespace

std::unique_ptr<app::Plugin> createProcessPlugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace zuvo::plugins::process
