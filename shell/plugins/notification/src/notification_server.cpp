/*
 * Talks to the desktop notification server over D-Bus without blocking. A public call creates a
 * Pending, which owns the caller's callback, a cancellable and a timer covering the whole
 * operation; work then runs from withBus, which connects or reuses bus_, through call to the reply
 * handler, which ends in Pending::finish. Posting a notification takes two round trips, since the
 * body is escaped or not according to the capabilities just fetched. The NotificationServer must
 * be owned by a shared_ptr, and a running main loop on the calling thread's context is needed for
 * replies and time-outs to arrive.
 */
#include "notification_server.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "zuvo/plugins/notification.hpp"

namespace zuvo::plugins::notification {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

using Clock = std::chrono::steady_clock;
using SourcePtr = glib::Owned<GSource, g_source_unref>;

// The session bus's address from the environment; nothing is started for us without one.
std::optional<std::string> sessionBusAddress() {
  // An empty variable counts as unset and falls through to the runtime directory, whose path must
  // be absolute.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    const auto socket = std::filesystem::path(runtime) / "bus";
    std::error_code ec;
    if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
  }
  return std::nullopt;
}

std::string silenceText(std::chrono::milliseconds budget) {
  return "The desktop notification server did not answer within " + std::to_string(budget.count()) + " ms";
}

std::string callFailureText(const glib::ErrorSlot& error, std::chrono::milliseconds budget) {
  if (error.matches(G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      error.matches(G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return "No desktop notification server is running";
  if (error.matches(G_IO_ERROR, G_IO_ERROR_TIMED_OUT) || error.matches(G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
      error.matches(G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT))
    return silenceText(budget);
  // A remote error reads "GDBus.Error:<name>: <message>"; the page gets the message.
  std::string message = error.message();
  // For example "GDBus.Error:org.example.Refused: not now" becomes "not now": the search finds the
  // first colon followed by a space, so the colon after "Error" is passed over.
  if (message.starts_with("GDBus.Error:")) {
    if (const auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  return "The desktop notification server refused the call: " + message;
}

// One call's settlement: the first of answer, failure or time-out wins; the rest is cancelled.
template <typename T>
class Pending : public std::enable_shared_from_this<Pending<T>> {
 public:
  static std::shared_ptr<Pending> start(std::chrono::milliseconds budget, std::function<void(Answer<T>)> done) {
    auto pending = std::shared_ptr<Pending>(new Pending(budget, std::move(done)));
    pending->timer_.reset(g_timeout_source_new(static_cast<guint>(budget.count())));
    // The timer data is a weak_ptr because Pending owns the timer: a strong one would form a cycle
    // lasting until the source is destroyed. GLib deletes it together with the source.
    g_source_set_callback(
        pending->timer_.get(),
        [](gpointer data) -> gboolean {
          if (auto self = static_cast<std::weak_ptr<Pending>*>(data)->lock())
            self->finish(std::unexpected(silenceText(self->budget_)));
          return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<Pending>(pending), [](gpointer data) { delete static_cast<std::weak_ptr<Pending>*>(data); });
    g_source_attach(pending->timer_.get(), g_main_context_get_thread_default());
    return pending;
  }

  void finish(Answer<T> answer) {
    if (done_ == nullptr) return;
    // Emptying done_ before anything else runs makes a second finish a no-op, including the one
    // caused by the cancel below, whose operation reports back later as an error.
    auto done = std::exchange(done_, nullptr);
    // Unreferencing alone would leave the source attached to its context, so it is destroyed
    // explicitly.
    if (timer_) g_source_destroy(timer_.get());
    g_cancellable_cancel(cancellable_.get());
    done(std::move(answer));
  }

  [[nodiscard]] GCancellable* cancellable() const { return cancellable_.get(); }
  // What is left of the budget for the next call on the bus, at least 1 ms.
  [[nodiscard]] int remainingMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    // With a budget of 300 ms and 120 ms used, 180 remain. Past the deadline the difference turns
    // negative, and GDBus reads -1 as its default time-out, so the value is held at 1 or more.
    return static_cast<int>(std::max<long long>(1, left));
  }

 private:
  Pending(std::chrono::milliseconds budget, std::function<void(Answer<T>)> done)
      : budget_(budget), deadline_(Clock::now() + budget), done_(std::move(done)), cancellable_(g_cancellable_new()) {}

  std::chrono::milliseconds budget_;
  Clock::time_point deadline_;
  std::function<void(Answer<T>)> done_;
  glib::GObjectPtr<GCancellable> cancellable_;
  SourcePtr timer_;
};

std::vector<std::string> stringsOf(GVariant* tuple) {
  std::vector<std::string> out;
  glib::GVariantPtr list(g_variant_get_child_value(tuple, 0));
  // The iterator holds no reference, and "&s" yields pointers into the array, so list must outlive
  // the loop; emplace_back makes the copies.
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  const gchar* item = nullptr;
  while (g_variant_iter_next(&iter, "&s", &item)) out.emplace_back(item);
  return out;
}

}  // namespace

NotificationServer::NotificationServer(std::string appName, std::chrono::milliseconds budget)
    : appName_(std::move(appName)), budget_(budget) {}

void NotificationServer::withBus(GCancellable* cancellable, std::function<void(Answer<GDBusConnection*>)> next) {
  // An open connection is handed over at once, so next may run before withBus returns, as it does
  // when no address is found.
  if (bus_ && !g_dbus_connection_is_closed(bus_.get())) return next(bus_.get());
  const auto address = sessionBusAddress();
  if (!address) return next(std::unexpected(std::string("No session bus: desktop notifications are unavailable")));
  struct Context {
    std::weak_ptr<NotificationServer> server;
    std::function<void(Answer<GDBusConnection*>)> next;
  };
  g_dbus_connection_new_for_address(
      address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Context> context(static_cast<Context*>(data));
        glib::ErrorSlot error;
        glib::GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_finish(result, error.out()));
        if (!bus) return context->next(std::unexpected("Cannot reach the session bus: " + error.message()));
        GDBusConnection* raw = bus.get();
        // Calls begun before the first connection arrives each open their own, and the last to
        // finish replaces bus_. A call on a replaced connection keeps its own reference.
        if (auto server = context->server.lock()) server->bus_ = std::move(bus);
        // Without a server left to hold it, the connection lives for this call only.
        context->next(raw);
      },
      new Context{weak_from_this(), std::move(next)});
}

void NotificationServer::call(GCancellable* cancellable, int timeoutMs, const char* method, GVariant* parameters,
                              const char* replyType, Reply reply) {
  // Parameters are floating: sunk here, so they are dropped even if the call never starts.
  std::shared_ptr<GVariant> owned(parameters ? g_variant_ref_sink(parameters) : nullptr,
                                  glib::ReleaseWith<g_variant_unref>{});
  // cancellable, method and replyType are kept as bare pointers while connecting: the names must
  // be string literals or live as long, and reply must hold the Pending that owns cancellable.
  // owned is a shared_ptr because std::function needs copyable captures.
  withBus(cancellable, [self = shared_from_this(), cancellable, timeoutMs, method, owned, replyType,
                        reply = std::move(reply)](Answer<GDBusConnection*> bus) mutable {
    if (!bus) return reply(std::unexpected(bus.error()));
    struct Context {
      std::shared_ptr<NotificationServer> server;
      glib::GObjectPtr<GDBusConnection> bus;
      Reply reply;
    };
    // The connection is needed to finish the call and the server for its budget in the error text,
    // so both are referenced until the reply.
    auto* pending = new Context{self, glib::GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(*bus))),
                                std::move(reply)};
    // GDBus turns a reply of another type than replyType into an error, so the reply handlers can
    // unpack without checking.
    g_dbus_connection_call(
        *bus, kService, kPath, kInterface, method, owned.get(), G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
        timeoutMs, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Context> context(static_cast<Context*>(data));
          glib::ErrorSlot error;
          glib::GVariantPtr answer(g_dbus_connection_call_finish(context->bus.get(), result, error.out()));
          if (!answer) return context->reply(std::unexpected(callFailureText(error, context->server->budget_)));
          context->reply(std::move(answer));
        },
        pending);
  });
}

void NotificationServer::fetchCapabilities(GCancellable* cancellable, std::function<int()> timeoutMs,
                                           std::function<void(Answer<std::vector<std::string>>)> next) {
  call(cancellable, timeoutMs(), "GetCapabilities", nullptr, "(as)",
       [next = std::move(next)](Answer<glib::GVariantPtr> answer) {
         if (!answer) return next(std::unexpected(answer.error()));
         next(stringsOf(answer->get()));
       });
}

void NotificationServer::capabilities(std::function<void(Answer<std::vector<std::string>>)> done) {
  auto pending = Pending<std::vector<std::string>>::start(budget_, std::move(done));
  fetchCapabilities(pending->cancellable(), [pending] { return pending->remainingMs(); },
                    [pending](Answer<std::vector<std::string>> answer) { pending->finish(std::move(answer)); });
}

void NotificationServer::notify(std::string summary, std::string body, std::function<void(Answer<std::uint32_t>)> done) {
  auto pending = Pending<std::uint32_t>::start(budget_, std::move(done));
  // Capabilities are fetched anew for each notification, not cached.
  fetchCapabilities(
      pending->cancellable(), [pending] { return pending->remainingMs(); },
      [self = shared_from_this(), pending, summary = std::move(summary),
       body = std::move(body)](Answer<std::vector<std::string>> capabilities) {
        if (!capabilities) return pending->finish(std::unexpected(capabilities.error()));
        const bool markup = std::ranges::find(*capabilities, "body-markup") != capabilities->end();
        const std::string shown = markup ? escapeBodyMarkup(body) : body;
        // Both builders stay empty, and g_variant_new consumes them. They need explicit types
        // because an empty array has no element to infer one from.
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // In the freedesktop signature, 0 means no notification is replaced and -1 leaves the
        // expiry to the server.
        GVariant* parameters = g_variant_new("(susssasa{sv}i)", self->appName_.c_str(), 0u, "", summary.c_str(),
                                             shown.c_str(), &actions, &hints, -1);
        self->call(pending->cancellable(), pending->remainingMs(), "Notify", parameters, "(u)",
                   [pending](Answer<glib::GVariantPtr> answer) {
                     if (!answer) return pending->finish(std::unexpected(answer.error()));
                     guint32 id = 0;
                     g_variant_get(answer->get(), "(u)", &id);
                     pending->finish(id);
                   });
      });
}

std::string escapeBodyMarkup(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  // A single pass never escapes its own output: "a & b" gives "a &amp; b", while a typed "&amp;"
  // becomes "&amp;amp;". UTF-8 multibyte sequences pass unchanged, as none of their bytes equals
  // an ASCII character.
  for (const char c : body) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace zuvo::plugins::notification
