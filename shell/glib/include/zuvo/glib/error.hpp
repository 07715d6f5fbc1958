#pragma once
// The one adapter from GLib's error out-parameter to the shell's error texts:
//   glib::ErrorSlot error;
//   if (!g_some_call(..., error.out())) return std::unexpected(error.text("could not …"));

#include <glib.h>

#include <string>
#include <string_view>

namespace zuvo::glib {

class ErrorSlot {
 public:
  ErrorSlot() = default;
  ErrorSlot(const ErrorSlot&) = delete;
  ErrorSlot& operator=(const ErrorSlot&) = delete;
  ~ErrorSlot() { clear(); }

  // For the call's `GError**`; an error left from an earlier call is dropped first.
  [[nodiscard]] GError** out() {
    clear();
    return &raw_;
  }
  [[nodiscard]] explicit operator bool() const { return raw_ != nullptr; }
  [[nodiscard]] const GError* get() const { return raw_; }
  [[nodiscard]] bool matches(GQuark domain, int code) const { return raw_ && g_error_matches(raw_, domain, code); }
  // GLib's message, or `otherwise` when the call set no error.
  [[nodiscard]] std::string message(std::string_view otherwise = "unknown error") const {
    return std::string(raw_ ? std::string_view(raw_->message) : otherwise);
  }
  // "<context>: <message>".
  [[nodiscard]] std::string text(std::string_view context, std::string_view otherwise = "unknown error") const {
    return std::string(context) + ": " + message(otherwise);
  }

 private:
  void clear() {
    if (raw_) g_error_free(raw_);
    raw_ = nullptr;
  }
  GError* raw_ = nullptr;
};

}  // namespace zuvo::glib
