#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zuvo/assets/table.hpp"

namespace zuvo::assets {

enum class AssetError : std::uint8_t {
  notFound,  // no entry under that path
  corrupt,   // the stored stream did not inflate
};

// What the framework's asset server reads the application's pages from.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

  // Called once by the framework when the application is built.
  virtual void setup() {}
  // The entry's bytes, decompressed.
  [[nodiscard]] virtual std::expected<std::vector<std::uint8_t>, AssetError> get(
      std::string_view path) const = 0;
  // Every entry as (path, decompressed bytes); an entry that does not inflate is skipped.
  virtual void iterate(
      const std::function<void(std::string_view path, std::span<const std::uint8_t> bytes)>&
          visit) const = 0;
  // The hashes that apply to a page: global script hashes, then the page's own.
  [[nodiscard]] virtual std::vector<CspHash> scriptHashes(std::string_view page) const = 0;
};

// The box around the compiled-in table: holds the descriptor only; the data it points to
// stays in the executable's read-only data.
class EmbeddedAssetProvider final : public AssetProvider {
 public:
  explicit EmbeddedAssetProvider(EmbeddedAssetTable table) noexcept : table_(table) {}

  [[nodiscard]] std::expected<std::vector<std::uint8_t>, AssetError> get(
      std::string_view path) const override;
  void iterate(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit)
      const override;
  [[nodiscard]] std::vector<CspHash> scriptHashes(std::string_view page) const override;

  [[nodiscard]] const EmbeddedAssetTable& table() const noexcept { return table_; }

 private:
  EmbeddedAssetTable table_;
};

}  // namespace zuvo::assets
