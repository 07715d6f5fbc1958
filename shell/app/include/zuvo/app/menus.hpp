#pragma once
// Menus and the application-wide menu. This framework's menus carry no items. Thread-safe.

#include <atomic>
#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>

namespace zuvo::app {

struct Menu {
  std::uint64_t id = 0;
};

class Menus {
 public:
  std::expected<Menu, std::string> create();
  // The previous application-wide menu, if any.
  std::expected<std::optional<Menu>, std::string> setAppMenu(Menu menu);
  [[nodiscard]] std::optional<Menu> appMenu() const;

 private:
  mutable std::mutex mutex_;
  std::optional<Menu> appMenu_;
  std::atomic<std::uint64_t> nextId_{1};
};

}  // namespace zuvo::app
