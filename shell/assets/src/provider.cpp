#include "zuvo/assets/provider.hpp"

#include "zuvo/assets/brotli.hpp"

namespace zuvo::assets {

EmbeddedAssetProvider::EmbeddedAssetProvider(EmbeddedAssetTable table, std::size_t cacheBytes)
    : table_(table),
      cacheBytes_(cacheBytes),
      slots_(std::make_unique<Inflated[]>(table.assets.entries.size())) {}

std::expected<std::span<const std::uint8_t>, AssetError> EmbeddedAssetProvider::inflated(
    std::size_t slot, std::vector<std::uint8_t>& scratch) const {
  const std::span<const std::uint8_t> value = table_.assets.entries[slot].value;
  Inflated& kept = slots_[slot];
  bool inflatedHere = false;
  std::call_once(kept.once, [&] {
    inflations_.fetch_add(1);
    auto bytes = inflateBrotli(value);
    if (!bytes) {
      kept.corrupt = true;
      return;
    }
    // Keep it only while the budget allows; the first request pays the inflate either way.
    std::size_t used = keptBytes_.load();
    while (used + bytes->size() <= cacheBytes_) {
      if (keptBytes_.compare_exchange_weak(used, used + bytes->size())) {
        kept.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        return;
      }
    }
    scratch = std::move(*bytes);
    inflatedHere = true;
  });
  if (kept.corrupt) return std::unexpected(AssetError::corrupt);
  if (kept.bytes) return std::span<const std::uint8_t>(*kept.bytes);
  if (!inflatedHere) {
    // Not kept (over budget) and not inflated by this call: inflate for this request only.
    inflations_.fetch_add(1);
    auto bytes = inflateBrotli(value);
    if (!bytes) return std::unexpected(AssetError::corrupt);
    scratch = std::move(*bytes);
  }
  return std::span<const std::uint8_t>(scratch);
}

std::expected<std::vector<std::uint8_t>, AssetError> EmbeddedAssetProvider::get(
    std::string_view path) const {
  const AssetEntry* entry = table_.assets.find(path);
  if (entry == nullptr) return std::unexpected(AssetError::notFound);
  std::vector<std::uint8_t> scratch;
  auto bytes = inflated(static_cast<std::size_t>(entry - table_.assets.entries.data()), scratch);
  if (!bytes) return std::unexpected(bytes.error());
  if (bytes->data() == scratch.data()) return scratch;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void EmbeddedAssetProvider::iterate(
    const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const {
  for (std::size_t slot = 0; slot < table_.assets.entries.size(); ++slot) {
    std::vector<std::uint8_t> scratch;
    if (auto bytes = inflated(slot, scratch)) visit(table_.assets.entries[slot].key, *bytes);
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
