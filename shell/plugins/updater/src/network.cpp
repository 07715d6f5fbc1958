/*
 * Fetches the feed and the package over https with libcurl, holding the body in memory. fetchFeed
 * and downloadPackage each give perform a fresh Sink, which gathers the body and reports progress
 * to the callbacks it has. The follow flag separates them: the feed takes no redirects and returns
 * whatever status came, while the package follows redirects and must answer 200. Both calls block
 * until the transfer ends.
 */
#include "network.hpp"

#include <memory>

#include "zuvo/curl/global.hpp"
#include "zuvo/curl/ptr.hpp"

namespace zuvo::plugins::updater {
namespace {

std::string sendFailure(const std::string& url, std::string_view why) {
  return "error sending request for url (" + url + "): " + std::string(why);
}

// The URL as libcurl reads it, refused unless it is https.
std::expected<curl::UrlPtr, std::string> httpsUrl(const std::string& url) {
  curl::UrlPtr parsed(curl_url());
  // Without flags curl_url_set guesses no scheme, so a bare host name is refused here.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return std::unexpected("the update URL is not a URL: " + url);
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::unexpected("the update URL has no scheme: " + url);
  const bool https = std::string_view(scheme) == "https";
  curl_free(scheme);
  if (!https) return std::unexpected("the update URL is not https: " + url);
  return parsed;
}

// State of one transfer. A maxBytes of 0 means no limit, and callbacks stays null for the feed.
struct Sink {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
  const DownloadCallbacks* callbacks = nullptr;
  bool started = false;

  // The flag lets only the first chunk announce the transfer. length stays negative when the
  // server names no size, which becomes nullopt.
  void start() {
    if (started) return;
    started = true;
    if (!callbacks || !callbacks->started) return;
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    callbacks->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
  }

  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* sink = static_cast<Sink*>(self);
    const std::size_t n = size * count;
    // Counts the bytes received, whatever length was announced. With a limit of 10 and 8 held, 2
    // more pass and 3 are refused.
    if (sink->maxBytes != 0 && sink->body.size() + n > sink->maxBytes) {
      sink->tooLarge = true;
      // Returning a count other than n makes libcurl abort the transfer; tooLarge lets perform
      // report the real cause.
      return 0;
    }
    sink->start();
    sink->body.append(data, n);
    if (sink->callbacks && sink->callbacks->chunk) sink->callbacks->chunk(n);
    return n;
  }
};

std::expected<long, std::string> perform(const std::string& url, const TransferOptions& options, bool follow, Sink& sink) {
  curl::initializeOnce();
  auto parsed = httpsUrl(url);
  if (!parsed) return std::unexpected(parsed.error());
  curl::EasyPtr easy(curl_easy_init());
  if (!easy) return std::unexpected(std::string("out of memory"));
  CURL* h = easy.get();
  sink.easy = h;
  sink.maxBytes = options.maxBytes;
  char errorText[CURL_ERROR_SIZE] = {};
  // libcurl uses this handle without copying it, so parsed must outlive the transfer. Passing the
  // parsed form means the URL checked is the URL fetched.
  curl_easy_setopt(h, CURLOPT_CURLU, parsed->get());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  // httpsUrl saw only the first URL, so redirect targets are held to https here.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  // The body of a failed answer is never taken for the package, nor counted as its progress.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, follow ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.caFile) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile->c_str());
  // Only connecting has a fixed time limit; a long download may go on while data keeps coming.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer ends: under 1 byte/s for a minute.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Sink::onData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(h);
  // Tested before code, which would only say that writing failed.
  if (sink.tooLarge) return std::unexpected("the update at " + url + " is larger than " + std::to_string(options.maxBytes) + " bytes");
  if (code != CURLE_OK) return std::unexpected(sendFailure(url, errorText[0] ? errorText : curl_easy_strerror(code)));
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

std::expected<FeedAnswer, std::string> fetchFeed(const std::string& url, const TransferOptions& options) {
  Sink sink;
  auto status = perform(url, options, false, sink);
  if (!status) return std::unexpected(status.error());
  return FeedAnswer{*status, std::move(sink.body)};
}

std::expected<std::string, std::string> downloadPackage(const std::string& url, const TransferOptions& options,
                                                        const DownloadCallbacks& callbacks) {
  Sink sink;
  sink.callbacks = &callbacks;
  auto status = perform(url, options, true, sink);
  if (!status) return std::unexpected(status.error());
  // Statuses from 400 up already failed in perform; this refuses the rest, such as 204 or a
  // redirect that names no target.
  if (*status != 200) return std::unexpected("the update package at " + url + " answered " + std::to_string(*status));
  sink.start();  // an empty package still started
  return std::move(sink.body);
}

}  // namespace zuvo::plugins::updater
