#pragma once
// Window geometry in physical pixels, monitors, and the edges a resize drags.

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace zuvo::app
