#pragma once
// The updater's two transfers over libcurl, TLS always verified: the feed's answer, and the
// package with its progress.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace zuvo::plugins::updater {

struct TransferOptions {
  std::optional<std::string> caFile;  // set: the one CA trusted; else the system's store
  std::size_t maxBytes = 0;
};

struct FeedAnswer {
  long status = 0;
  std::string body;
};

// One GET of an https URL (no redirects).
std::expected<FeedAnswer, std::string> fetchFeed(const std::string& url, const TransferOptions& options);

struct DownloadCallbacks {
  std::function<void(std::optional<std::uint64_t> contentLength)> started;
  std::function<void(std::size_t chunkLength)> chunk;
};

// The package's bytes; https only, redirects too; any status but 200 fails.
std::expected<std::string, std::string> downloadPackage(const std::string& url, const TransferOptions& options,
                                                        const DownloadCallbacks& callbacks);

}  // namespace zuvo::plugins::updater
