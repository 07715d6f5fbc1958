#pragma once
// A window with its web view as the back end holds it. Main thread only.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zuvo/app/geometry.hpp"
#include "zuvo/app/status.hpp"

namespace zuvo::app {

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

}  // namespace zuvo::app
