#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuvo/assets/table.hpp"

namespace zuvo::tools {

// The seed tried first; the next ones follow from it deterministically, so the same build
// output always yields the same table.
inline constexpr std::uint64_t kFirstSeed = 0xB33780D1DB3DCB27ULL;
inline constexpr std::size_t kKeysPerBucket = 5;

struct PerfectHashLayout {
  std::uint64_t seed = 0;
  std::vector<assets::Displacement> displacements;
  std::vector<std::size_t> slotOfKey;  // slotOfKey[i] = slot of keys[i]
};

// Compress-hash-displace: buckets by g, largest bucket first, the first (d1, d2) that puts all
// of a bucket's keys into free slots; another seed if a bucket finds none. Keys must be unique.
std::expected<PerfectHashLayout, std::string> buildPerfectHash(std::span<const std::string> keys,
                                                               std::uint64_t firstSeed = kFirstSeed);

struct BuildFile {
  std::string key;  // "/assets/index-D0UmkcGi.js"
  std::vector<std::uint8_t> bytes;
};

// Every regular file below `root` (hidden folders included), keyed by URL path, sorted by key.
std::expected<std::vector<BuildFile>, std::string> readBuildOutput(const std::filesystem::path& root);

// Texts of the inline <script> elements of an HTML page (those without a src attribute).
std::vector<std::string> inlineScripts(std::string_view html);

std::expected<std::vector<std::uint8_t>, std::string> compressBrotli(std::span<const std::uint8_t> bytes);

// The C++ source that defines `zuvo::assets::<function>()` returning the table of these files.
std::expected<std::string, std::string> assetTableSource(
    const std::vector<BuildFile>& files, std::string_view function = "embeddedAssetTable");

}  // namespace zuvo::tools
