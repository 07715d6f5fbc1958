#pragma once
// The HTTP plugin: "fetch", "fetch_send", "fetch_read_body", "fetch_cancel" and
// "fetch_cancel_body". Requests run on the plugin's own network thread, limited to the URL scope
// of the call (redirects too), with TLS always verified.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "zuvo/app/plugin.hpp"
#include "zuvo/app/resource_table.hpp"

namespace zuvo::plugins::http {

struct HttpSettings {
  // Set: one more certificate authority trusted besides the system's (the local configuration's
  // stand-in CA).
  std::optional<std::string> extraCaFile;
  // Requests and bodies open at once; past it the least recently used idle body is dropped.
  std::size_t maxOpenTransfers = 64;
  // Bytes of a body held before its transfer is paused until the page reads.
  std::size_t bufferLimit = std::size_t{1} << 20;
};

// Requests and bodies are handed to the page as resources of `resources`.
std::unique_ptr<app::Plugin> createHttpPlugin(app::ResourceTable& resources, HttpSettings settings = {});

}  // namespace zuvo::plugins::http
