// Where the page's downloads and file choices land on disk, apart from any dialog: the name a
// download may take, putting a finished temporary file in place, and the file a test run's
// chooser answers with.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zuvo::gtk {

// Only the last part of the name the page suggests, never a folder of its choosing.
std::filesystem::path safeFileName(const std::string& suggested);

// The temporary name a download is written under beside its folder's other files; hidden.
std::filesystem::path temporaryPath(const std::filesystem::path& folder, const std::filesystem::path& name,
                                    const std::string& unique);

// `name` in `folder`, or "name (n).ext" when that file exists already.
std::filesystem::path freeTarget(const std::filesystem::path& folder, const std::filesystem::path& name);

// Moves the finished temporary file to `target` (replacing it), in one rename; across file
// systems through a temporary copy beside the target, then a rename. The temporary file is gone
// afterwards either way.
std::expected<void, std::string> moveIntoPlace(const std::filesystem::path& temporary,
                                               const std::filesystem::path& target);

// The newest regular file of `folder` that `accepts` takes, if any.
std::optional<std::filesystem::path> newestFile(const std::filesystem::path& folder,
                                                const std::function<bool(const std::filesystem::path&)>& accepts);

}  // namespace zuvo::gtk
