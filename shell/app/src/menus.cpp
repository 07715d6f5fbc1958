#include "zuvo/app/menus.hpp"

#include <utility>

namespace zuvo::app {

std::expected<Menu, std::string> Menus::create() { return Menu{nextId_++}; }

std::expected<std::optional<Menu>, std::string> Menus::setAppMenu(Menu menu) {
  std::lock_guard lock(mutex_);
  // Menus carry no items, so neither taking the old one off the windows that use the
  // application-wide menu nor giving them the new one changes what they show.
  return std::exchange(appMenu_, menu);
}

std::optional<Menu> Menus::appMenu() const {
  std::lock_guard lock(mutex_);
  return appMenu_;
}

}  // namespace zuvo::app
