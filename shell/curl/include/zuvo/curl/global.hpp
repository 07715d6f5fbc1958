#pragma once
// libcurl's process-wide set-up, done once whichever user of libcurl comes first.

#include <curl/curl.h>

namespace zuvo::curl {

inline void initializeOnce() {
  [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
}

}  // namespace zuvo::curl
