#pragma once
// Native objects the page refers to by id (closed with "plugin:resources|close"). Thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>

#include "zuvo/app/status.hpp"

namespace zuvo::app {

class ResourceTable : public std::enable_shared_from_this<ResourceTable> {
 public:
  template <typename T>
  std::uint64_t add(std::shared_ptr<T> resource) {
    return addErased(std::move(resource), typeid(T));
  }
  // Nothing when the id is unknown or names a resource of another type.
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> get(std::uint64_t rid) const {
    return std::static_pointer_cast<T>(getErased(rid, typeid(T)));
  }
  Status close(std::uint64_t rid);

 private:
  struct Entry {
    std::shared_ptr<void> object;
    std::type_index type;
  };
  std::uint64_t addErased(std::shared_ptr<void> resource, std::type_index type);
  [[nodiscard]] std::shared_ptr<void> getErased(std::uint64_t rid, std::type_index type) const;
  mutable std::mutex mutex_;
  std::map<std::uint64_t, Entry> resources_;
  std::uint64_t nextId_ = 1;
};

}  // namespace zuvo::app
