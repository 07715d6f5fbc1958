/*
 * Keeps shared objects under increasing numeric ids, each stored with its type, and takes one
 * mutex for every lookup or change.
 */
#include "zuvo/app/resource_table.hpp"

#include <string>

#include "zuvo/bridge/error.hpp"

namespace zuvo::app {

std::uint64_t ResourceTable::addErased(std::shared_ptr<void> resource, std::type_index type) {
  std::lock_guard lock(mutex_);
  const std::uint64_t rid = nextId_++;
  resources_.emplace(rid, Entry{std::move(resource), type});
  return rid;
}

std::shared_ptr<void> ResourceTable::getErased(std::uint64_t rid, std::type_index type) const {
  std::lock_guard lock(mutex_);
  const auto it = resources_.find(rid);
  // An id held under another type gives null, just like an unknown id.
  return it == resources_.end() || it->second.type != type ? nullptr : it->second.object;
}

Status ResourceTable::close(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  // Only the table's reference goes; pointers already handed out keep the object alive.
  if (resources_.erase(rid) == 0) return std::unexpected(bridge::invalidResource(rid).message);
  return {};
}

}  // namespace zuvo::app
