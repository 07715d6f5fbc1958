#pragma once
// The desktop entry that makes the program the handler of its link scheme: the `.desktop` file in
// the user's applications folder and its line in the user's mimeapps.list.

#include <expected>
#include <filesystem>
#include <string>

namespace zuvo::tools {

struct DesktopEntryPlace {
  std::filesystem::path applicationsDir;  // $XDG_DATA_HOME/applications
  std::filesystem::path mimeappsList;     // $XDG_CONFIG_HOME/mimeapps.list
};

// From XDG_DATA_HOME / XDG_CONFIG_HOME, or their defaults under HOME.
std::expected<DesktopEntryPlace, std::string> desktopEntryPlaceFromEnvironment();

inline constexpr const char* kDesktopFileName = "zuvo-terminal.desktop";

// The entry's text for the executable at `exec` handling `scheme` links.
std::string desktopEntryText(const std::filesystem::path& exec, const std::string& scheme);

// Writes the entry and makes it the scheme's default handler; other lines of mimeapps.list stay.
std::expected<void, std::string> installDesktopEntry(const DesktopEntryPlace& place, const std::filesystem::path& exec,
                                                     const std::string& scheme);
// Removes the entry and its default-handler line.
std::expected<void, std::string> removeDesktopEntry(const DesktopEntryPlace& place, const std::string& scheme);

}  // namespace zuvo::tools
