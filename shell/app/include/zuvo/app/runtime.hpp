#pragma once
// The seam between the framework and a windowing back end (GTK/WebKit here, a fake in tests).
// Everything here is called on the main thread unless it says otherwise.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuvo/bridge/command.hpp"
#include "zuvo/bridge/ipc.hpp"
#include "zuvo/context/config.hpp"
#include "zuvo/context/context.hpp"

namespace zuvo::app {

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct Monitor {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;
  double scaleFactor = 1;
  PhysicalPosition workAreaPosition;
  PhysicalSize workAreaSize;
};

enum class ResizeDirection : std::uint8_t { east, north, northEast, northWest, south, southEast, southWest, west };

using Status = std::expected<void, std::string>;

using bridge::CommandResult;
using bridge::IpcCall;
using bridge::IpcHandler;
using bridge::IpcReply;
using bridge::Json;

// A response of the application's own scheme.
struct SchemeResponse {
  int status = 200;
  std::string mimeType;
  std::map<std::string, std::string> headers;
  std::vector<std::uint8_t> body;
};
using SchemeHandler = std::function<SchemeResponse(std::string_view path)>;

class RuntimeWindow {
 public:
  virtual ~RuntimeWindow() = default;
  [[nodiscard]] virtual const std::string& label() const = 0;
  [[nodiscard]] virtual std::string title() const = 0;
  [[nodiscard]] virtual PhysicalSize innerSize() const = 0;
  [[nodiscard]] virtual PhysicalSize outerSize() const = 0;
  [[nodiscard]] virtual PhysicalPosition innerPosition() const = 0;
  [[nodiscard]] virtual PhysicalPosition outerPosition() const = 0;
  [[nodiscard]] virtual double scaleFactor() const = 0;
  [[nodiscard]] virtual bool isMaximized() const = 0;
  [[nodiscard]] virtual bool isMinimized() const = 0;
  [[nodiscard]] virtual bool isFullscreen() const = 0;
  [[nodiscard]] virtual bool isFocused() const = 0;
  [[nodiscard]] virtual bool isDecorated() const = 0;
  [[nodiscard]] virtual bool isResizable() const = 0;
  [[nodiscard]] virtual bool isMaximizable() const = 0;
  [[nodiscard]] virtual bool isMinimizable() const = 0;
  [[nodiscard]] virtual bool isClosable() const = 0;
  [[nodiscard]] virtual bool isVisible() const = 0;
  [[nodiscard]] virtual bool isEnabled() const = 0;
  [[nodiscard]] virtual bool isAlwaysOnTop() const = 0;
  [[nodiscard]] virtual std::optional<std::string> theme() const = 0;  // "light" / "dark"
  [[nodiscard]] virtual std::optional<Monitor> currentMonitor() const = 0;
  [[nodiscard]] virtual std::optional<Monitor> primaryMonitor() const = 0;
  [[nodiscard]] virtual std::vector<Monitor> availableMonitors() const = 0;
  [[nodiscard]] virtual std::optional<Monitor> monitorFromPoint(double x, double y) const = 0;
  [[nodiscard]] virtual std::expected<PhysicalPosition, std::string> cursorPosition() const = 0;

  virtual Status maximize() = 0;
  virtual Status unmaximize() = 0;
  virtual Status minimize() = 0;
  virtual Status unminimize() = 0;
  virtual Status show() = 0;
  virtual Status hide() = 0;
  virtual Status setFocus() = 0;
  virtual Status startDragging() = 0;
  virtual Status startResizeDragging(ResizeDirection direction) = 0;
  virtual Status close() = 0;

  // The web view of this window (one per window here).
  [[nodiscard]] virtual const std::string& webviewLabel() const = 0;
  // Runs a script in the page's world of the main frame, only while it shows a document of the
  // application's own origin. `undelivered` hears why when it does not run there, throws, or
  // evaluates to false (no receiver in the page).
  virtual void evaluateScript(std::string script, std::function<void(std::string why)> undelivered) = 0;
  // Whether the window shows menu items (this framework's menus carry none).
  [[nodiscard]] virtual bool showsMenuBar() const = 0;
};

struct WindowOptions {
  const context::WindowSettings* settings = nullptr;
  std::optional<context::WindowIcon> icon;
  std::string startUrl;        // "zuvo://localhost/index.html"
  // The one origin the view loads at the top and the scripts below reach ("zuvo://localhost").
  std::string trustedOrigin;
  std::string initScript;      // the page's world, document start, top frame of own documents only
  std::string bridgeScript;    // the bridge world (which alone has the message handler), same documents
  IpcHandler onIpc;
  // A top-level navigation away from the trusted origin: refused, the URL handed on here.
  std::function<void(std::string url)> onOutwardNavigation;
  std::function<void()> onClosed;  // after the window is gone
};

class Runtime {
 public:
  virtual ~Runtime() = default;
  // Thread-safe: runs `task` on the main thread (at once when already there is not implied).
  virtual void post(std::function<void()> task) = 0;
  [[nodiscard]] virtual bool onMainThread() const = 0;
  virtual void registerScheme(SchemeHandler handler) = 0;
  virtual std::expected<std::unique_ptr<RuntimeWindow>, std::string> createWindow(WindowOptions options) = 0;
  // Runs the event loop until `quit`; returns the exit code.
  virtual int run() = 0;
  virtual void quit(int code) = 0;
};

}  // namespace zuvo::app
