#pragma once
// The opener plugin: "open_url" hands a URL of the opener scope to the desktop's default handler;
// "reveal_item_in_dir" shows a file in the file manager, only from the program's own data folder,
// the downloads or the documents folder. With link-click interception on, the
// page's outward links (target "_blank", or clicked with Ctrl or Shift) open the same way.

#include <functional>
#include <memory>
#include <string>

#include "zuvo/app/plugin.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::plugins::opener {

// Opens a URI with the desktop's default handler (GIO here); tests give their own.
using UriLauncher = std::function<app::Status(const std::string& uri)>;
// Shows a file, selected, in the file manager.
using ItemRevealer = std::function<app::Status(const std::string& path)>;

// Items are revealed only inside the data folder of `config`'s identifier and the user's
// download and document folders.
std::unique_ptr<app::Plugin> createOpenerPlugin(const context::ApplicationConfig& config, bool interceptLinkClicks);
std::unique_ptr<app::Plugin> createOpenerPlugin(const context::ApplicationConfig& config, bool interceptLinkClicks,
                                                UriLauncher launch, ItemRevealer reveal);

// The page script of the interception.
[[nodiscard]] std::string linkInterceptionScript();

}  // namespace zuvo::plugins::opener
