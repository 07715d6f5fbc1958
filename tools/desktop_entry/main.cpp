// zuvo-desktop-entry install <program> | uninstall
// Makes the program the desktop's handler of "zuvo" links for this user, or undoes it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop_entry.hpp"

// Exit code 2 means wrong usage, 1 a failed step and 0 success. The argument count is checked per
// verb, so argv[2] is read only when install has its program.
int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (!((verb == "install" && argc == 3) || (verb == "uninstall" && argc == 2))) {
    std::fprintf(stderr, "usage: zuvo-desktop-entry install <program> | uninstall\n");
    return 2;
  }
  auto place = zuvo::tools::desktopEntryPlaceFromEnvironment();
  if (!place) {
    std::fprintf(stderr, "zuvo-desktop-entry: %s\n", place.error().c_str());
    return 1;
  }
  // The program's path is made absolute against the current folder, because installDesktopEntry
  // refuses a relative one.
  auto done = verb == "install"
                  ? zuvo::tools::installDesktopEntry(*place, std::filesystem::absolute(argv[2]), "zuvo")
                  : zuvo::tools::removeDesktopEntry(*place, "zuvo");
  if (!done) {
    std::fprintf(stderr, "zuvo-desktop-entry: %s\n", done.error().c_str());
    return 1;
  }
  std::printf("%s %s\n", verb == "install" ? "installed" : "removed",
              (place->applicationsDir / zuvo::tools::kDesktopFileName).c_str());
  return 0;
}
