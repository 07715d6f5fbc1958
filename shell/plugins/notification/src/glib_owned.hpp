/*
 * Wraps raw GLib pointers in std::unique_ptr with the matching release function baked into the
 * type, and gives a GError* out-parameter an owner that frees it on reuse and on destruction.
 */
#pragma once
// Owning pointers for the GLib handles this plugin holds, and the GError adapter.

#include <glib-object.h>

#include <memory>
#include <string>
#include <string_view>

namespace zuvo::glib {

template <auto release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* handle) const {
    // std::shared_ptr runs its deleter on a null pointer too, unlike std::unique_ptr, so the check
    // is needed when this serves as a shared_ptr's deleter.
    if (handle) release(handle);
  }
};
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

inline void unrefObject(gpointer object) { g_object_unref(object); }
template <typename T>
using GObjectPtr = Owned<T, unrefObject>;
using GVariantPtr = Owned<GVariant, g_variant_unref>;

class ErrorSlot {
 public:
  ErrorSlot() = default;
  ErrorSlot(const ErrorSlot&) = delete;
  ErrorSlot& operator=(const ErrorSlot&) = delete;
  ~ErrorSlot() { clear(); }
  [[nodiscard]] GError** out() {
    // GLib expects the location to hold null before a call, so an earlier error is freed first.
    clear();
    return &raw_;
  }
  [[nodiscard]] explicit operator bool() const { return raw_ != nullptr; }
  [[nodiscard]] const GError* get() const { return raw_; }
  [[nodiscard]] bool matches(GQuark domain, int code) const { return raw_ && g_error_matches(raw_, domain, code); }
  [[nodiscard]] std::string message(std::string_view otherwise = "unknown error") const {
    return std::string(raw_ ? std::string_view(raw_->message) : otherwise);
  }

 private:
  void clear() {
    if (raw_) g_error_free(raw_);
    raw_ = nullptr;
  }
  GError* raw_ = nullptr;
};

}  // namespace zuvo::glib
