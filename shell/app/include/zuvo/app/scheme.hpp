#pragma once
// A response of the application's own scheme, and the handler that makes one for a path.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::app {

struct SchemeResponse {
  int status = 200;
  std::string mimeType;
  std::map<std::string, std::string> headers;
  std::vector<std::uint8_t> body;
};
using SchemeHandler = std::function<SchemeResponse(std::string_view path)>;

}  // namespace zuvo::app
