#pragma once
// The seam between the framework and a windowing back end (GTK/WebKit here, a fake in tests):
// the event loop, the scheme, window creation. The program picks the back end by handing a
// `RuntimeFactory` to the builder. Called on the main thread unless it says otherwise.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zuvo/app/runtime_window.hpp"
#include "zuvo/app/scheme.hpp"
#include "zuvo/app/window_options.hpp"

namespace zuvo::app {

// A server certificate the web view accepts on one host besides the system's trust (the local
// configuration's stand-in).
struct AllowedCertificate {
  std::string file;  // PEM
  std::string host;
};

// What a back end is created with.
struct RuntimeOptions {
  bool automation = false;  // WebDriver may drive the web views
  std::string applicationName;
  std::string applicationVersion;
  std::string applicationId;
  std::vector<AllowedCertificate> allowedCertificates;
};

class Runtime;
// Creates the back end; fails when it cannot start (no display). The program names the back end.
using RuntimeFactory = std::function<std::expected<std::unique_ptr<Runtime>, std::string>(const RuntimeOptions&)>;

class Runtime {
 public:
  virtual ~Runtime() = default;
  // Thread-safe: runs `task` on the main thread (at once when already there is not implied).
  virtual void post(std::function<void()> task) = 0;
  [[nodiscard]] virtual bool onMainThread() const = 0;
  virtual void registerScheme(SchemeHandler handler) = 0;
  virtual std::expected<std::unique_ptr<RuntimeWindow>, std::string> createWindow(WindowOptions spec) = 0;
  // Runs the event loop until `quit`; returns the exit code.
  virtual int run() = 0;
  virtual void quit(int code) = 0;
};

}  // namespace zuvo::app
