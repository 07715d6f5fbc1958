/*
 * Turns an icon file into the one 256 x 256 RGBA image that the generated window icon is built
 * from. readIco256 checks the header and directory, picks the first entry marked as 256 by 256,
 * and hands its bytes to decodePng or decodeBitmap depending on the leading signature. Both
 * decoders return tightly packed RGBA rows from top to bottom, so the size and opacity checks that
 * follow treat them alike. Failures travel back as messages, and readIco256 puts the file name in
 * front of them.
 */
#include <png.h>

#include <cstring>

#include "../common/write_file.hpp"
#include "context_gen.hpp"

namespace zuvo::tools {
namespace {

std::uint32_t le32(const std::uint8_t* p) noexcept {
  // Each byte is widened before the shift; as a plain int, p[3] << 24 could reach the sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) noexcept {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::expected<RgbaImage, std::string> decodePng(std::span<const std::uint8_t> data) {
  png_image image;
  // libpng requires the structure to be zeroed, with only the version set, before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) {
    return std::unexpected(std::string("PNG entry: ") + image.message);
  }
  // The format must be chosen before PNG_IMAGE_SIZE, which computes the buffer from it: 256 x 256
  // x 4 gives 262144 bytes.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::unexpected(std::string("PNG entry: ") + image.message);
  }
  return out;
}

// A 32-bit BITMAPINFOHEADER bitmap: bottom-up BGRA rows, height doubled for the AND mask.
std::expected<RgbaImage, std::string> decodeBitmap(std::span<const std::uint8_t> data) {
  // The length test runs first, so every header field read below lies inside the data.
  if (data.size() < 40 || le32(data.data()) < 40) return std::unexpected(std::string("bitmap header too short"));
  const std::uint32_t headerSize = le32(data.data());
  const auto width = static_cast<std::int32_t>(le32(data.data() + 4));
  const auto doubledHeight = static_cast<std::int32_t>(le32(data.data() + 8));
  const std::uint16_t bpp = le16(data.data() + 14);
  const std::uint32_t compression = le32(data.data() + 16);
  if (bpp != 32 || (compression != 0 && compression != 3)) {
    return std::unexpected("bitmap is not 32-bit BGRA (bpp " + std::to_string(bpp) + ")");
  }
  if (width <= 0 || doubledHeight <= 0) return std::unexpected(std::string("bitmap is not bottom-up"));
  const auto w = static_cast<std::uint32_t>(width);
  // The stored height counts the colour rows and the mask rows together: 512 means 256 rows of
  // pixels.
  const auto h = static_cast<std::uint32_t>(doubledHeight) / 2;
  const std::size_t pixels = static_cast<std::size_t>(w) * h * 4;
  if (data.size() < headerSize + pixels) return std::unexpected(std::string("bitmap pixels truncated"));
  RgbaImage out{w, h, std::vector<std::uint8_t>(pixels)};
  const std::uint8_t* src = data.data() + headerSize;
  for (std::uint32_t y = 0; y < h; ++y) {
    // Flips the image: with 256 rows, output row 0 comes from stored row 255.
    const std::uint8_t* row = src + static_cast<std::size_t>(h - 1 - y) * w * 4;
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * w * 4;
    for (std::uint32_t x = 0; x < w; ++x) {
      dst[x * 4 + 0] = row[x * 4 + 2];
      dst[x * 4 + 1] = row[x * 4 + 1];
      dst[x * 4 + 2] = row[x * 4 + 0];
      dst[x * 4 + 3] = row[x * 4 + 3];
    }
  }
  return out;
}

}  // namespace

std::expected<RgbaImage, std::string> readIco256(const std::filesystem::path& file) {
  auto bytes = readBytes(file);
  if (!bytes) return std::unexpected(bytes.error());
  const std::vector<std::uint8_t>& b = *bytes;
  if (b.size() < 6 || le16(b.data()) != 0 || le16(b.data() + 2) != 1) {
    return std::unexpected(file.string() + " is not an icon file");
  }
  const std::uint16_t count = le16(b.data() + 4);
  // The header takes 6 bytes and each entry 16, so three entries need at least 54 bytes.
  if (b.size() < 6 + static_cast<std::size_t>(count) * 16) return std::unexpected(file.string() + ": truncated directory");
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* e = b.data() + 6 + static_cast<std::size_t>(i) * 16;
    if (e[0] != 0 || e[1] != 0) continue;  // 0 means 256
    const std::uint32_t size = le32(e + 8);
    const std::uint32_t offset = le32(e + 12);
    if (static_cast<std::size_t>(offset) + size > b.size()) return std::unexpected(file.string() + ": entry out of bounds");
    const std::span<const std::uint8_t> data(b.data() + offset, size);
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // The length is tested before memcmp, so a very short entry goes to decodeBitmap, which
    // rejects it.
    auto image = data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0 ? decodePng(data)
                                                                                      : decodeBitmap(data);
    if (!image) return std::unexpected(file.string() + ": " + image.error());
    if (image->width != 256 || image->height != 256) return std::unexpected(file.string() + ": 256 entry is not 256 x 256");
    // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on.
    for (std::size_t p = 3; p < image->rgba.size(); p += 4) {
      if (image->rgba[p] != 255) return std::unexpected(file.string() + ": the 256 x 256 image is not opaque");
    }
    return image;
  }
  return std::unexpected(file.string() + " has no 256 x 256 image");
}

}  // namespace zuvo::tools
