#pragma once
// One owning pointer per GLib handle kind: nothing in the shell frees a GLib value by hand.
// A library built on GLib names its own kinds with `Owned` (WebKit's replies, libsecret's
// passwords) next to where it is used.

#include <glib-object.h>

#include <memory>

namespace zuvo::glib {

// Frees with `release` when the pointer goes; null is never passed to it.
template <auto release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* handle) const {
    if (handle) release(handle);
  }
};
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

inline void unrefObject(gpointer object) { g_object_unref(object); }
template <typename T>
using GObjectPtr = Owned<T, unrefObject>;

// Takes an extra reference (for objects handed to us "transfer none").
template <typename T>
GObjectPtr<T> retain(T* object) {
  return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

inline void freeMemory(gpointer memory) { g_free(memory); }
using GCharPtr = Owned<char, freeMemory>;
using GUriPtr = Owned<GUri, g_uri_unref>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;
using GVariantPtr = Owned<GVariant, g_variant_unref>;

}  // namespace zuvo::glib
