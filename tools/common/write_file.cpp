/*
 * Reads files whole, replaces them through a temporary file, and turns bytes into C++ string
 * literals for generated sources. Failures come back as text in std::expected.
 */
#include "write_file.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zuvo::tools {

std::expected<std::vector<std::uint8_t>, std::string> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path.string());
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  // Reaching the end of the file does not set badbit, so only a real read error, not an empty
  // file, fails here.
  if (in.bad()) return std::unexpected("cannot read " + path.string());
  return bytes;
}

std::expected<std::string, std::string> readText(const std::filesystem::path& path) {
  auto bytes = readBytes(path);
  if (!bytes) return std::unexpected(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& path,
                                                     std::string_view contents) {
  // A missing or unreadable target counts as different and goes on to the write.
  if (auto existing = readText(path); existing && *existing == contents) return {};
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  // The temporary file sits beside the target ("a.cpp" gives "a.cpp.tmp"), so the rename stays
  // within one directory.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return std::unexpected("cannot create " + tmp.string());
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Flushing brings out buffered write errors before the check; the enclosing scope then closes
    // the file ahead of the rename.
    out.flush();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return std::unexpected("cannot write " + tmp.string());
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return std::unexpected("cannot replace " + path.string() + ": " + ec.message());
  }
  return {};
}

std::string cppStringLiteral(std::string_view bytes, std::size_t lineWidth) {
  // Octal escapes always take three digits, so the character after one is never absorbed.
  std::string out = "\"";
  std::size_t column = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // The width is tested before a byte is added, so an escape is never split but may overrun: at
    // width 10 and column 9 it ends at 13.
    if (column >= lineWidth) {
      out += "\"\n    \"";
      column = 0;
    }
    // Escaping "?" prevents trigraphs in the generated source.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
      column += 1;
    } else {
      // Room for a backslash, three octal digits and the terminator: byte 10 becomes \012.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
      column += 4;
    }
  }
  out += '"';
  return out;
}

}  // namespace zuvo::tools
