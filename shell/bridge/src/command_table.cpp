/*
 * Keeps commands under the key acl::commandKey builds from plugin and name; adding a duplicate
 * returns false and leaves the first command in place.
 */
#include "zuvo/bridge/command_table.hpp"

#include "zuvo/acl/authority.hpp"

namespace zuvo::bridge {

bool CommandTable::add(std::string_view plugin, Command command) {
  std::string key = acl::commandKey(plugin, command.name);
  return commands_.emplace(std::move(key), std::move(command)).second;
}

const Command* CommandTable::find(std::string_view key) const {
  const auto it = commands_.find(key);
  return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace zuvo::bridge
