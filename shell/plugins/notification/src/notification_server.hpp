#pragma once
// The freedesktop notification service, reached over a private session-bus connection. Each call
// runs asynchronously on the calling thread's main context and settles once: with the answer, an
// error, or a time-out when the bus or the server stays silent past the budget.

#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zuvo/glib/error.hpp"
#include "zuvo/glib/ptr.hpp"

namespace zuvo::plugins::notification {

template <typename T>
using Answer = std::expected<T, std::string>;

class NotificationServer : public std::enable_shared_from_this<NotificationServer> {
 public:
  NotificationServer(std::string appName, std::chrono::milliseconds budget);

  // The server's capabilities ("body", "body-markup", …).
  void capabilities(std::function<void(Answer<std::vector<std::string>>)> done);
  // Posts one notification (no actions, icon or hints); the server's id for it.
  void notify(std::string summary, std::string body, std::function<void(Answer<std::uint32_t>)> done);

 private:
  using Reply = std::function<void(Answer<glib::GVariantPtr>)>;
  // Hands `next` an open connection to the session bus (made once, again after it closed).
  void withBus(GCancellable* cancellable, std::function<void(Answer<GDBusConnection*>)> next);
  void call(GCancellable* cancellable, int timeoutMs, const char* method, GVariant* parameters,
            const char* replyType, Reply reply);
  void fetchCapabilities(GCancellable* cancellable, std::function<int()> timeoutMs,
                         std::function<void(Answer<std::vector<std::string>>)> next);

  std::string appName_;
  std::chrono::milliseconds budget_;
  glib::GObjectPtr<GDBusConnection> bus_;
};

}  // namespace zuvo::plugins::notification
