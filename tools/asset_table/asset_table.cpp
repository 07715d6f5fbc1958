#include "asset_table.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "../common/write_file.hpp"
#include "zuvo/assets/script_hash.hpp"

namespace zuvo::tools {
namespace {

std::uint64_t nextSeed(std::uint64_t seed) noexcept {
  // splitmix64 step
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

struct KeyHash {
  std::uint32_t g, f1, f2;
};

std::optional<PerfectHashLayout> tryLayout(std::span<const std::string> keys, std::uint64_t seed) {
  const std::size_t n = keys.size();
  const std::size_t bucketCount = (n + kKeysPerBucket - 1) / kKeysPerBucket;
  std::vector<KeyHash> hashes(n);
  std::vector<std::vector<std::size_t>> buckets(bucketCount);
  for (std::size_t i = 0; i < n; ++i) {
    const assets::Hash128 h = assets::keyHash128(seed, keys[i]);
    hashes[i] = {static_cast<std::uint32_t>(h.low >> 32), static_cast<std::uint32_t>(h.low),
                 static_cast<std::uint32_t>(h.high)};
    buckets[assets::reduceRange(hashes[i].g, bucketCount)].push_back(i);
  }
  std::vector<std::size_t> order(bucketCount);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  PerfectHashLayout layout{seed, std::vector<assets::Displacement>(bucketCount, {0, 0}),
                           std::vector<std::size_t>(n, 0)};
  std::vector<bool> taken(n, false);
  std::vector<std::size_t> slots;
  for (const std::size_t b : order) {
    const auto& members = buckets[b];
    if (members.empty()) continue;
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        slots.clear();
        bool ok = true;
        for (const std::size_t k : members) {
          const std::uint32_t mixed =
              hashes[k].f2 + hashes[k].f1 * d1 + d2 * assets::kDisplacementStep;
          const std::size_t slot = assets::reduceRange(mixed, n);
          if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
            ok = false;
            break;
          }
          slots.push_back(slot);
        }
        if (!ok) continue;
        for (std::size_t j = 0; j < members.size(); ++j) {
          taken[slots[j]] = true;
          layout.slotOfKey[members[j]] = slots[j];
        }
        layout.displacements[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return std::nullopt;
  }
  return layout;
}

bool iequalsPrefix(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != word[i]) return false;
  }
  return true;
}

// Writes the keys, in slot order, as one 64-byte-aligned block in which a key that fits in a
// cache line never crosses one; returns each key's offset in the block.
std::vector<std::size_t> writeKeyBlock(std::ostringstream& out, std::string_view name,
                                       const std::vector<std::string_view>& keys) {
  constexpr std::size_t kLine = 64;
  std::string block;
  std::vector<std::size_t> offsets;
  for (const std::string_view key : keys) {
    const std::size_t used = block.size() % kLine;
    if (key.size() <= kLine && used + key.size() > kLine) block.append(kLine - used, '\0');
    offsets.push_back(block.size());
    block += key;
  }
  out << "alignas(64) constexpr char " << name << "[] =\n    " << cppStringLiteral(block) << ";\n\n";
  return offsets;
}

}  // namespace

std::expected<PerfectHashLayout, std::string> buildPerfectHash(std::span<const std::string> keys,
                                                               std::uint64_t firstSeed) {
  if (keys.empty()) return std::unexpected(std::string("no keys to place"));
  if (std::set<std::string_view>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::unexpected(std::string("duplicate key"));
  }
  std::uint64_t seed = firstSeed;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    if (auto layout = tryLayout(keys, seed)) return std::move(*layout);
    seed = nextSeed(seed);
  }
  return std::unexpected(std::string("no seed places every key"));
}

std::expected<std::vector<BuildFile>, std::string> readBuildOutput(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    return std::unexpected("not a directory: " + root.string());
  }
  std::vector<BuildFile> files;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path relative = std::filesystem::relative(it->path(), root, ec);
    std::string key;
    for (const auto& part : relative) key += "/" + part.generic_string();
    auto bytes = readBytes(it->path());
    if (!bytes) return std::unexpected(bytes.error());
    files.push_back({std::move(key), std::move(*bytes)});
  }
  if (ec) return std::unexpected("cannot list " + root.string() + ": " + ec.message());
  std::sort(files.begin(), files.end(),
            [](const BuildFile& a, const BuildFile& b) { return a.key < b.key; });
  return files;
}

std::vector<std::string> inlineScripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (iequalsPrefix(html, at, "<!--")) {
      const std::size_t end = html.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    if (!iequalsPrefix(html, at, "<script") || at + 7 >= html.size() ||
        !(html[at + 7] == '>' || html[at + 7] == ' ' || html[at + 7] == '\t' ||
          html[at + 7] == '\n' || html[at + 7] == '\r' || html[at + 7] == '/')) {
      ++at;
      continue;
    }
    // Attributes up to the closing ">" (quoted values may hold ">").
    std::size_t i = at + 7;
    char quote = 0;
    bool hasSrc = false;
    for (; i < html.size(); ++i) {
      const char c = html[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      } else if ((html[i - 1] == ' ' || html[i - 1] == '\t' || html[i - 1] == '\n' ||
                  html[i - 1] == '\r') &&
                 iequalsPrefix(html, i, "src") && i + 3 < html.size() &&
                 (html[i + 3] == '=' || html[i + 3] == ' ' || html[i + 3] == '>')) {
        hasSrc = true;
      }
    }
    if (i >= html.size()) break;
    const std::size_t bodyStart = i + 1;
    std::size_t close = bodyStart;
    while ((close = html.find('<', close)) != std::string_view::npos &&
           !iequalsPrefix(html, close, "</script")) {
      ++close;
    }
    if (close == std::string_view::npos) break;
    if (!hasSrc) scripts.emplace_back(html.substr(bodyStart, close - bodyStart));
    at = close + 8;
  }
  return scripts;
}

std::expected<std::vector<std::uint8_t>, std::string> compressBrotli(
    std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            bytes.size(), bytes.data(), &size, out.data()) != BROTLI_TRUE) {
    return std::unexpected(std::string("brotli compression failed"));
  }
  out.resize(size);
  return out;
}

std::expected<std::string, std::string> assetTableSource(const std::vector<BuildFile>& files,
                                                         std::string_view function) {
  if (files.empty()) return std::unexpected(std::string("the build output holds no file"));
  const bool hasIndex = std::any_of(files.begin(), files.end(),
                                    [](const BuildFile& f) { return f.key == "/index.html"; });
  if (!hasIndex) return std::unexpected(std::string("the build output has no /index.html"));

  std::vector<std::string> keys;
  for (const BuildFile& f : files) keys.push_back(f.key);
  auto layout = buildPerfectHash(keys);
  if (!layout) return std::unexpected("asset map: " + layout.error());

  std::ostringstream out;
  out << "// Generated by zuvo-asset-table from the built front end. Do not edit.\n"
      << "#include <cstdint>\n#include <span>\n#include <string_view>\n\n#include \"zuvo/assets/embedded.hpp\"\n\n"
      << "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
      << "namespace zuvo::assets {\nnamespace {\n\n";

  std::vector<std::size_t> compressedSize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto compressed = compressBrotli(files[i].bytes);
    if (!compressed) return std::unexpected(files[i].key + ": " + compressed.error());
    compressedSize[i] = compressed->size();
    out << "// " << files[i].key << " (" << files[i].bytes.size() << " bytes, "
        << compressed->size() << " compressed)\n"
        << "constexpr unsigned char kData" << i << "[" << compressed->size() + 1 << "] =\n    "
        << cppStringLiteral(std::string_view(reinterpret_cast<const char*>(compressed->data()),
                                             compressed->size()))
        << ";\n\n";
  }

  // Entries in slot order.
  std::vector<std::size_t> fileInSlot(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) fileInSlot[layout->slotOfKey[i]] = i;
  std::vector<std::string_view> assetKeysInSlots;
  for (const std::size_t i : fileInSlot) assetKeysInSlots.emplace_back(files[i].key);
  const auto assetKeyAt = writeKeyBlock(out, "kAssetKeys", assetKeysInSlots);
  out << "alignas(64) constexpr AssetEntry kAssetEntries[] = {\n";
  for (std::size_t slot = 0; slot < fileInSlot.size(); ++slot) {
    const std::size_t i = fileInSlot[slot];
    out << "    {std::string_view(kAssetKeys + " << assetKeyAt[slot] << ", " << files[i].key.size()
        << "), std::span<const std::uint8_t>(kData" << i << ", " << compressedSize[i] << ")},\n";
  }
  out << "};\n\nconstexpr Displacement kAssetDisplacements[] = {\n";
  for (const auto& d : layout->displacements) out << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
  out << "};\n\n";

  // One hash per script file, in key order.
  std::size_t scriptCount = 0;
  out << "constexpr CspHash kGlobalScriptHashes[] = {\n";
  for (const BuildFile& f : files) {
    if (f.key.ends_with(".js")) {
      out << "    {CspHashKind::script, \"" << assets::cspScriptHash(f.bytes) << "\"},\n";
      ++scriptCount;
    }
  }
  if (scriptCount == 0) out << "    {CspHashKind::script, \"\"},\n";  // arrays cannot be empty
  out << "};\n\n";

  // One page entry per HTML file, with the hashes of its inline scripts.
  std::vector<std::string> pageKeys;
  std::vector<std::vector<std::string>> pageHashes;
  for (const BuildFile& f : files) {
    if (!f.key.ends_with(".html")) continue;
    pageKeys.push_back(f.key);
    std::vector<std::string> hashes;
    for (const std::string& script : inlineScripts(
             std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()))) {
      hashes.push_back(assets::cspScriptHash(script));
    }
    pageHashes.push_back(std::move(hashes));
  }
  auto pageLayout = buildPerfectHash(pageKeys);
  if (!pageLayout) return std::unexpected("page map: " + pageLayout.error());
  for (std::size_t p = 0; p < pageKeys.size(); ++p) {
    if (pageHashes[p].empty()) continue;
    out << "constexpr CspHash kPageHashes" << p << "[] = {\n";
    for (const std::string& h : pageHashes[p]) out << "    {CspHashKind::script, \"" << h << "\"},\n";
    out << "};\n\n";
  }
  std::vector<std::size_t> pageInSlot(pageKeys.size());
  for (std::size_t p = 0; p < pageKeys.size(); ++p) pageInSlot[pageLayout->slotOfKey[p]] = p;
  std::vector<std::string_view> pageKeysInSlots;
  for (const std::size_t p : pageInSlot) pageKeysInSlots.emplace_back(pageKeys[p]);
  const auto pageKeyAt = writeKeyBlock(out, "kPageKeys", pageKeysInSlots);
  out << "alignas(64) constexpr PageEntry kPageEntries[] = {\n";
  for (std::size_t slot = 0; slot < pageInSlot.size(); ++slot) {
    const std::size_t p = pageInSlot[slot];
    out << "    {std::string_view(kPageKeys + " << pageKeyAt[slot] << ", " << pageKeys[p].size()
        << "), std::span<const CspHash>(";
    if (!pageHashes[p].empty()) out << "kPageHashes" << p;
    out << ")},\n";
  }
  out << "};\n\nconstexpr Displacement kPageDisplacements[] = {\n";
  for (const auto& d : pageLayout->displacements) out << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
  out << "};\n\n}  // namespace\n\n";

  const auto hex = [](std::uint64_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << std::setw(16) << std::setfill('0') << v << "ULL";
    return s.str();
  };
  out << "EmbeddedAssetTable " << function << "() noexcept;\n\n"
      << "EmbeddedAssetTable " << function << "() noexcept {\n  return EmbeddedAssetTable{\n"
      << "      .assets = {.seed = " << hex(layout->seed)
      << ", .displacements = kAssetDisplacements, .entries = kAssetEntries},\n"
      << "      .globalScriptHashes = std::span<const CspHash>(kGlobalScriptHashes, " << scriptCount
      << "),\n"
      << "      .pageHashes = {.seed = " << hex(pageLayout->seed)
      << ", .displacements = kPageDisplacements, .entries = kPageEntries},\n"
      << "  };\n}\n\n}  // namespace zuvo::assets\n";
  return out.str();
}

}  // namespace zuvo::tools
