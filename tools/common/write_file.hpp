#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zuvo::tools {

// Whole file as bytes, or a message naming the file.
std::expected<std::vector<std::uint8_t>, std::string> readBytes(const std::filesystem::path& path);
std::expected<std::string, std::string> readText(const std::filesystem::path& path);

// Writes through a temporary file in the same folder and renames it over `path`, so a reader
// never sees half a file and an unchanged output keeps its time stamp.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& path,
                                                     std::string_view contents);

// C++ string-literal body for arbitrary bytes (octal escapes where needed), split into
// adjacent literals of about `lineWidth` characters.
std::string cppStringLiteral(std::string_view bytes, std::size_t lineWidth = 100);

}  // namespace zuvo::tools
