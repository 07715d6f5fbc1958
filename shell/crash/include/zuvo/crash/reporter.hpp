#pragma once
// Crash reporting over the Sentry envelope protocol. One process-wide client: `initCrashReporter`
// starts it, installs its fatal-error hook (which reports, flushes and then hands on to the hook
// it replaced) and returns the guard that closes it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::crash {

struct CrashReporterSettings {
  std::string release;
  std::string environment;
  std::string serverName;
  bool attachStacktrace = false;
  bool debug = false;
  bool sendDefaultPii = false;
  double sampleRate = 1.0;
  std::size_t maxBreadcrumbs = 100;
  std::chrono::milliseconds shutdownTimeout{2000};
  // Unset: taken from HTTP_PROXY / http_proxy and HTTPS_PROXY / https_proxy.
  std::optional<std::string> httpProxy;
  std::optional<std::string> httpsProxy;
  // Set: the one certificate authority trusted for the ingestion host (the local configuration).
  std::optional<std::string> caFile;
};

class Scope {
 public:
  void setScopeTag(std::string key, std::string value);
};

class CrashGuard {
 public:
  CrashGuard() = default;
  CrashGuard(CrashGuard&& other) noexcept : active_(std::exchange(other.active_, false)) {}
  CrashGuard& operator=(CrashGuard&&) = delete;
  CrashGuard(const CrashGuard&) = delete;
  ~CrashGuard();
  explicit CrashGuard(bool active) : active_(active) {}

 private:
  friend void closeCrashReporter(CrashGuard&);
  bool active_ = false;
};

// A transport receives one finished envelope (URL, auth header, body) on the sender thread.
struct Outgoing {
  std::string url;
  std::string authHeader;
  std::string body;
};
using Transport = std::function<void(const Outgoing&)>;

// A DSN that does not parse is a fatal error ("invalid value for DSN: …").
CrashGuard initCrashReporter(std::string_view dsn, CrashReporterSettings settings);
// The same with another transport (tests).
CrashGuard initCrashReporter(std::string_view dsn, CrashReporterSettings settings, Transport transport);

void configureCrashScope(const std::function<void(Scope&)>& configure);
// Flushes (at most the shutdown time-out) and closes.
void closeCrashReporter(CrashGuard& guard);

// Reports a fatal error as the hook does, without handing it on (used by the hook; tests).
void captureFatal(const fatal::FatalInfo& info);
bool flushCrashReports(std::chrono::milliseconds timeout);

// The HTTP transport over libcurl with the settings' proxies and trust.
Transport makeHttpTransport(const CrashReporterSettings& settings);

}  // namespace zuvo::crash
