#include "zuvo/assets/provider.hpp"

#include "zuvo/assets/brotli.hpp"

namespace zuvo::assets {

std::expected<std::vector<std::uint8_t>, AssetError> EmbeddedAssetProvider::get(
    std::string_view path) const {
  const AssetEntry* entry = table_.assets.find(path);
  if (entry == nullptr) return std::unexpected(AssetError::notFound);
  auto bytes = inflateBrotli(entry->value);
  if (!bytes) return std::unexpected(AssetError::corrupt);
  return std::move(*bytes);
}

void EmbeddedAssetProvider::iterate(
    const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const {
  for (const AssetEntry& entry : table_.assets.entries) {
    if (auto bytes = inflateBrotli(entry.value)) visit(entry.key, *bytes);
  }
}

std::vector<CspHash> EmbeddedAssetProvider::scriptHashes(std::string_view page) const {
  std::vector<CspHash> hashes(table_.globalScriptHashes.begin(), table_.globalScriptHashes.end());
  if (const PageEntry* own = table_.pageHashes.find(page)) {
    hashes.insert(hashes.end(), own->hashes.begin(), own->hashes.end());
  }
  return hashes;
}

}  // namespace zuvo::assets
