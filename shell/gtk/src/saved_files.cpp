/*
 * Turns a suggested download name into a plain file name, picks a path for it and moves the
 * finished file there. Names from temporaryPath start with a dot, which is also what newestFile
 * skips, so half-written files are not picked up. Failures are reported through error codes or the
 * returned value.
 */
#include "saved_files.hpp"

#include <system_error>

namespace zuvo::gtk {
namespace fs = std::filesystem;

fs::path safeFileName(const std::string& suggested) {
  fs::path name = fs::path(suggested).filename();
  // A trailing slash leaves an empty last part, so "a/" becomes "download".
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

fs::path temporaryPath(const fs::path& folder, const fs::path& name, const std::string& unique) {
  return folder / ("." + name.string() + "." + unique + ".part");
}

fs::path freeTarget(const fs::path& folder, const fs::path& name) {
  // A path that cannot be examined counts as free and ends the search.
  std::error_code ignored;
  fs::path target = folder / name;
  for (int n = 1; fs::exists(target, ignored) && n < 1000; ++n)
    target = folder / (name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string());
  return target;
}

std::expected<void, std::string> moveIntoPlace(const fs::path& temporary, const fs::path& target) {
  std::error_code error;
  fs::rename(temporary, target, error);
  if (!error) return {};
  // Only a cross-device error can be cured by copying; others end here, with a separate code for
  // the cleanup so the message keeps the rename's error.
  if (error != std::errc::cross_device_link) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return std::unexpected("could not save " + target.string() + ": " + error.message());
  }
  // Another file system: copy beside the target first, so the target appears whole or not at all.
  const fs::path beside = temporaryPath(target.parent_path(), target.filename(), "copy");
  std::error_code copyError;
  fs::copy_file(temporary, beside, fs::copy_options::overwrite_existing, copyError);
  // Sharing copyError sends a failed copy and a failed rename through the same cleanup.
  if (!copyError) fs::rename(beside, target, copyError);
  std::error_code ignored;
  fs::remove(temporary, ignored);
  if (copyError) {
    fs::remove(beside, ignored);
    return std::unexpected("could not save " + target.string() + ": " + copyError.message());
  }
  return {};
}

std::optional<fs::path> newestFile(const fs::path& folder, const std::function<bool(const fs::path&)>& accepts) {
  std::error_code error;
  std::optional<fs::path> newest;
  fs::file_time_type newestTime{};
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (!it->is_regular_file(error) || path.filename().string().starts_with(".") || !accepts(path)) continue;
    const auto time = it->last_write_time(error);
    // One unreadable entry is skipped; increment then resets the error, so the loop goes on.
    if (error) continue;
    if (!newest || time > newestTime) {
      newest = path;
      newestTime = time;
    }
  }
  return newest;
}

}  // namespace zuvo::gtk
