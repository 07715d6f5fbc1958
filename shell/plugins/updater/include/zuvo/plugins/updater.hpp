#pragma once
// The updater plugin: "check" asks the configured feed (one verified-TLS GET) whether a release
// newer than the running one is offered and hands it to the page as a resource;
// "download_and_install" downloads that release over https, streams its download events to the
// page's channel, verifies the package's minisign signature against the configured public key and
// puts it in place of the installed executable. Nothing unverified is ever written there.
// The feed's format: README.md beside this folder's sources.

#include <memory>
#include <optional>
#include <string>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/resource_table.hpp"
#include "zuvo/app/window_registry.hpp"

namespace zuvo::plugins::updater {

struct UpdaterOptions {
  std::string currentVersion;
  // The installed executable the package replaces.
  std::string executablePath;
  // Set: the one certificate authority trusted for the feed and the package (the local
  // configuration's stand-in CA); otherwise the system's store.
  std::optional<std::string> caFile;
};

// Endpoints and public key come from the plugin's settings entry at initialisation.
std::unique_ptr<app::Plugin> createUpdaterPlugin(app::ResourceTable& resources, app::WindowRegistry& windows,
                                                 UpdaterOptions options);

}  // namespace zuvo::plugins::updater
