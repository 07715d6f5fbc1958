#include "zuvo/crash/reporter.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "zuvo/crash/dsn.hpp"
#include "zuvo/crash/event.hpp"
#include "zuvo/crash/queue.hpp"

namespace zuvo::crash {
namespace {

struct Client {
  Dsn dsn;
  CrashReporterSettings settings;
  std::map<std::string, std::string> tags;
  std::unique_ptr<SenderQueue> queue;
  // Set by the first wait of a shutdown (a fatal error's flush, or the close): every later wait
  // of the same shutdown shares it, so together they take at most the shutdown time-out.
  std::optional<std::chrono::steady_clock::time_point> shutdownDeadline;
};

std::mutex clientMutex;
std::shared_ptr<Client> client;

std::shared_ptr<Client> current() {
  std::lock_guard lock(clientMutex);
  return client;
}

std::chrono::milliseconds untilShutdownDeadline(Client& shutting) {
  using namespace std::chrono;
  std::lock_guard lock(clientMutex);
  if (!shutting.shutdownDeadline) shutting.shutdownDeadline = steady_clock::now() + shutting.settings.shutdownTimeout;
  const auto left = duration_cast<milliseconds>(*shutting.shutdownDeadline - steady_clock::now());
  return std::max(left, milliseconds(0));
}

double now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void Scope::setScopeTag(std::string key, std::string value) {
  std::lock_guard lock(clientMutex);
  if (client) client->tags[std::move(key)] = std::move(value);
}

CrashGuard::~CrashGuard() {
  if (active_) closeCrashReporter(*this);
}

CrashGuard initCrashReporter(std::string_view dsn, CrashReporterSettings settings) {
  Transport transport = makeHttpTransport(settings);
  return initCrashReporter(dsn, std::move(settings), std::move(transport));
}

CrashGuard initCrashReporter(std::string_view dsnText, CrashReporterSettings settings, Transport transport) {
  auto dsn = parseDsn(dsnText);
  if (!dsn) fatal::fatal(dsn.error());
  auto made = std::make_shared<Client>();
  made->dsn = std::move(*dsn);
  made->settings = std::move(settings);
  const std::string url = made->dsn.envelopeUrl();
  const std::string auth = authHeader(made->dsn);
  made->queue = std::make_unique<SenderQueue>(
      [transport = std::move(transport), url, auth](const std::string& body) { transport({url, auth, body}); });
  {
    std::lock_guard lock(clientMutex);
    client = std::move(made);
  }
  fatal::installPanicHook([previous = fatal::takePanicHook()](const fatal::FatalInfo& info) {
    captureFatal(info);
    if (auto active = current()) active->queue->flush(untilShutdownDeadline(*active));
    if (previous) previous(info);
  });
  return CrashGuard(true);
}

void configureCrashScope(const std::function<void(Scope&)>& configure) {
  Scope scope;
  configure(scope);
}

void captureFatal(const fatal::FatalInfo& info) {
  auto active = current();
  if (!active) return;
  FatalEvent event;
  event.eventId = newEventId();
  event.timestamp = now();
  event.message = std::string(fatal::payloadText(info.payload).value_or("(a payload that is not text)"));
  event.file = info.location.file;
  event.line = info.location.line;
  event.threadName = fatal::currentThreadName();
  if (active->settings.attachStacktrace) event.frames = captureStack(2);
  event.release = active->settings.release;
  event.environment = active->settings.environment;
  event.serverName = active->settings.serverName;
  {
    std::lock_guard lock(clientMutex);
    event.tags = active->tags;
  }
  active->queue->trySend(envelope(active->dsn, event));
}

bool flushCrashReports(std::chrono::milliseconds timeout) {
  auto active = current();
  return !active || active->queue->flush(timeout);
}

void closeCrashReporter(CrashGuard& guard) {
  if (!guard.active_) return;
  guard.active_ = false;
  std::shared_ptr<Client> closing;
  {
    std::lock_guard lock(clientMutex);
    closing = std::exchange(client, nullptr);
  }
  if (closing) closing->queue->close(untilShutdownDeadline(*closing));
}

}  // namespace zuvo::crash
