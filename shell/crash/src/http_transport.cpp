/*
 * Makes the function that posts one finished envelope with libcurl. Proxy and certificate choices
 * are settled once, when the transport is made, and each call then uses a fresh handle that is
 * released when the call ends. Failures are not reported back to the caller.
 */
#include <cstdlib>

#include "zuvo/crash/reporter.hpp"
#include "zuvo/curl/global.hpp"
#include "zuvo/curl/ptr.hpp"

namespace zuvo::crash {
namespace {

// The upper-case name wins, and an empty value counts as unset.
std::optional<std::string> fromEnvironment(const char* upper, const char* lower) {
  for (const char* name : {upper, lower})
    if (const char* value = std::getenv(name); value && *value) return std::string(value);
  return std::nullopt;
}

// Reports every byte as taken, since a smaller number would make curl abort the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

Transport makeHttpTransport(const CrashReporterSettings& settings) {
  curl::initializeOnce();
  // A proxy set to an empty text still counts as set, so it turns the proxy off without asking the
  // environment.
  const auto httpProxy = settings.httpProxy ? settings.httpProxy : fromEnvironment("HTTP_PROXY", "http_proxy");
  const auto httpsProxy = settings.httpsProxy ? settings.httpsProxy : fromEnvironment("HTTPS_PROXY", "https_proxy");
  const auto caFile = settings.caFile;
  return [httpProxy, httpsProxy, caFile](const Outgoing& out) {
    curl::EasyPtr easy(curl_easy_init());
    if (!easy) return;
    curl::HeaderListPtr headers;
    curl_slist* list = curl_slist_append(nullptr, out.authHeader.c_str());
    if (list) list = curl_slist_append(list, "Content-Type: application/x-sentry-envelope");
    headers.reset(list);
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, out.url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // curl keeps only the pointer, so `out.body` must stay unchanged until the transfer ends.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, out.body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(out.body.size()));
    // Keeps curl from using signals for its time-outs, which matters because this runs on a sender
    // thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 15000L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    // TLS is always verified; the local configuration trusts exactly its own CA.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caFile) curl_easy_setopt(h, CURLOPT_CAINFO, caFile->c_str());
    const bool https = out.url.starts_with("https:");
    const auto& proxy = https ? httpsProxy : httpProxy;
    // An empty proxy text switches off curl's own environment look-up, so only these two apply.
    curl_easy_setopt(h, CURLOPT_PROXY, proxy ? proxy->c_str() : "");
    curl_easy_perform(h);
  };
}

}  // namespace zuvo::crash
