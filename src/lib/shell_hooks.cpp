#include "zuvo/program/program.hpp"

namespace zuvo::program {

app::Status installAppMenu(app::Menus& menus) {
  auto menu = menus.create();
  if (!menu) return std::unexpected(menu.error());
  auto previous = menus.setAppMenu(*menu);
  if (!previous) return std::unexpected(previous.error());
  return {};
}

void onSecondInstance(app::WindowRegistry& windows, std::vector<std::string> arguments, std::string workingDirectory) {
  // A second start only raises the window; its arguments (a deep link among them) are not used.
  (void)arguments;
  (void)workingDirectory;
  auto window = windows.getWebviewWindow("main");
  if (!window) return;
  (void)window->unminimize();
  (void)window->show();
  (void)window->setFocus();
}

}  // namespace zuvo::program
