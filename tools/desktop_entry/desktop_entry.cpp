/*
 * Installs or removes a per-user desktop entry that handles links of one scheme. Installing writes
 * the .desktop file first and then points the scheme's line in mimeapps.list at it; removing
 * undoes both in the same order. withDefault does the line editing as a pure text function, and
 * writeFileAtomically stores its result.
 */
#include "desktop_entry.hpp"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "../common/write_file.hpp"

namespace zuvo::tools {
namespace {

namespace fs = std::filesystem;

std::string handlerKey(const std::string& scheme) { return "x-scheme-handler/" + scheme; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool isSection(const std::string& line) { return !line.empty() && line.front() == '['; }

// mimeapps.list with the scheme's line in [Default Applications] set to `value`, or removed.
std::string withDefault(const std::string& text, const std::string& scheme, const std::string* value) {
  // The equals sign is part of the key, so a longer scheme that begins with the same letters does
  // not match.
  const std::string key = handlerKey(scheme) + "=";
  std::vector<std::string> out;
  bool inDefaults = false, written = false, sawDefaults = false;
  for (const auto& line : linesOf(text)) {
    if (isSection(line)) {
      // The section ends here without a line for the scheme, so it goes in just before the next
      // header and still belongs to [Default Applications].
      if (inDefaults && value && !written) {
        out.push_back(key + *value);
        written = true;
      }
      inDefaults = line == "[Default Applications]";
      sawDefaults = sawDefaults || inDefaults;
    } else if (inDefaults && line.starts_with(key)) {
      // The first match is replaced where it stands and further matches are dropped, so one line
      // remains; with a null `value` all of them go.
      if (value && !written) {
        out.push_back(key + *value);
        written = true;
      }
      continue;
    }
    out.push_back(line);
  }
  // Reached when the section is missing or is the last one. In the second case the end of the text
  // is still inside it, so no header is needed.
  if (value && !written) {
    if (!sawDefaults) out.push_back("[Default Applications]");
    out.push_back(key + *value);
  }
  std::string joined;
  for (const auto& line : out) joined += line + "\n";
  return joined;
}

std::string existingText(const fs::path& path) {
  auto text = readText(path);
  return text ? *text : std::string();
}

// The quotes keep a path with spaces together as one argument; a quote, backtick, dollar sign or
// backslash inside gets a backslash in front.
std::string quotedExec(const fs::path& exec) {
  std::string out = "\"";
  for (const char c : exec.string()) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::expected<DesktopEntryPlace, std::string> desktopEntryPlaceFromEnvironment() {
  const auto env = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  const std::string home = env("HOME");
  fs::path data = env("XDG_DATA_HOME"), config = env("XDG_CONFIG_HOME");
  // HOME is needed only if at least one of the two variables is unset or empty.
  if ((data.empty() || config.empty()) && home.empty())
    return std::unexpected(std::string("neither XDG_DATA_HOME/XDG_CONFIG_HOME nor HOME is set"));
  if (data.empty()) data = fs::path(home) / ".local/share";
  if (config.empty()) config = fs::path(home) / ".config";
  return DesktopEntryPlace{data / "applications", config / "mimeapps.list"};
}

std::string desktopEntryText(const fs::path& exec, const std::string& scheme) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Zuvo Terminal\n"
         "Comment=AI-powered investing terminal\n"
         "Exec=" + quotedExec(exec) + " %u\n"
         "Terminal=false\n"
         "Categories=Office;Finance;\n"
         "MimeType=" + handlerKey(scheme) + ";\n";
}

std::expected<void, std::string> installDesktopEntry(const DesktopEntryPlace& place, const fs::path& exec,
                                                     const std::string& scheme) {
  if (!exec.is_absolute()) return std::unexpected("the program's path must be absolute: " + exec.string());
  if (auto written = writeFileAtomically(place.applicationsDir / kDesktopFileName, desktopEntryText(exec, scheme)); !written)
    return written;
  const std::string value = kDesktopFileName;
  return writeFileAtomically(place.mimeappsList, withDefault(existingText(place.mimeappsList), scheme, &value));
}

std::expected<void, std::string> removeDesktopEntry(const DesktopEntryPlace& place, const std::string& scheme) {
  std::error_code ec;
  fs::remove(place.applicationsDir / kDesktopFileName, ec);
  if (ec) return std::unexpected("cannot remove " + (place.applicationsDir / kDesktopFileName).string() + ": " + ec.message());
  // Without a mimeapps.list there is no line to take out, and returning here avoids creating an
  // empty file.
  if (!fs::exists(place.mimeappsList)) return {};
  return writeFileAtomically(place.mimeappsList, withDefault(existingText(place.mimeappsList), scheme, nullptr));
}

}  // namespace zuvo::tools
