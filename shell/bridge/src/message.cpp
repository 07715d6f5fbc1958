#include "zuvo/bridge/message.hpp"

#include <sodium.h>

namespace zuvo::bridge {

std::expected<Json, CommandError> parseIpcMessage(std::string_view text) {
  if (text.size() > kMaxMessageBytes)
    return fail(ErrorCategory::invalidInput, "invalid invoke message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxMessageDepth)
        return fail(ErrorCategory::invalidInput, "invalid invoke message: nested deeper than " + std::to_string(kMaxMessageDepth) + " levels");
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  Json message = Json::parse(text, nullptr, false);
  if (message.is_discarded()) return fail(ErrorCategory::invalidInput, "invalid invoke message: not JSON");
  return message;
}

std::string replyText(const CommandResult& result) {
  constexpr auto replace = Json::error_handler_t::replace;
  if (!result)
    return Json{{"err", result.error().message}, {"category", categoryName(result.error().category)}}.dump(-1, ' ', false, replace);
  if (const auto* bytes = std::get_if<Bytes>(&*result)) {
    // An ArrayBuffer does not survive the trip to the page's world; base64 text does, and the
    // page's invoke turns it back into an ArrayBuffer.
    const std::size_t size = sodium_base64_encoded_len(bytes->data.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string encoded(size, '\0');
    sodium_bin2base64(encoded.data(), size, bytes->data.data(), bytes->data.size(), sodium_base64_VARIANT_ORIGINAL);
    encoded.pop_back();  // the terminating NUL
    return R"({"okBytes":")" + encoded + R"("})";
  }
  // Written around the value's own text rather than through a wrapping object, which would copy it.
  std::string text = R"({"ok":)";
  text += std::get<Json>(*result).dump(-1, ' ', false, replace);
  text += '}';
  return text;
}

}  // namespace zuvo::bridge
