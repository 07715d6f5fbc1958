#pragma once
// Every command of every registered plugin, by command key ("plugin:window|maximize").

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "zuvo/bridge/command.hpp"

namespace zuvo::bridge {

class CommandTable {
 public:
  // False when the key is already taken (a plugin may not shadow another's command).
  bool add(std::string_view plugin, Command command);
  [[nodiscard]] const Command* find(std::string_view key) const;
  [[nodiscard]] std::size_t size() const noexcept { return commands_.size(); }

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace zuvo::bridge
