#pragma once
// One owning pointer per libcurl handle kind: nothing in the shell cleans up a curl handle by hand.

#include <curl/curl.h>

#include <memory>

namespace zuvo::curl {

// Releases with `release` when the pointer goes; null is never passed to it.
template <auto release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* handle) const {
    if (handle) (void)release(handle);
  }
};
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

using EasyPtr = Owned<CURL, curl_easy_cleanup>;
using MultiPtr = Owned<CURLM, curl_multi_cleanup>;
using HeaderListPtr = Owned<curl_slist, curl_slist_free_all>;
using UrlPtr = Owned<CURLU, curl_url_cleanup>;
// Text libcurl allocated for us (curl_url_get, curl_easy_escape).
inline void freeText(char* text) { curl_free(text); }
using TextPtr = Owned<char, freeText>;

}  // namespace zuvo::curl
