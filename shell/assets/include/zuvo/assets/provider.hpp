#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// The paths a page refers to with src="/…" or href="/…" (its scripts, preloads, style sheets,
// icons), in the order it names them, each once.
[[nodiscard]] std::vector<std::string> pageReferences(std::string_view html);

// The box around the compiled-in table. Values stay compressed in the executable; each entry
// is inflated on its first request and its bytes kept for the rest of the run, as long as all
// kept bytes stay within `cacheBytes` (beyond it an entry is inflated per request).
class EmbeddedAssetProvider final : public AssetProvider {
 public:
  static constexpr std::size_t kDefaultCacheBytes = 64u << 20;

  explicit EmbeddedAssetProvider(EmbeddedAssetTable table, std::size_t cacheBytes = kDefaultCacheBytes);
  ~EmbeddedAssetProvider() override;
  EmbeddedAssetProvider(const EmbeddedAssetProvider&) = delete;
  EmbeddedAssetProvider& operator=(const EmbeddedAssetProvider&) = delete;

  // Starts inflating, on a thread of its own, "/index.html", the files it refers to in their
  // order, then every other script and style sheet, as far as the budget keeps them: the web
  // view's first requests then find their bytes ready instead of inflating them on the thread
  // that answers them. A second call does nothing; the provider's end stops the thread.
  void setup() override;
  // Blocks until that thread has finished (tests).
  void waitForWarmUp();

  [[nodiscard]] std::expected<std::vector<std::uint8_t>, AssetError> get(
      std::string_view path) const override;
  void iterate(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit)
      const override;
  [[nodiscard]] std::vector<CspHash> scriptHashes(std::string_view page) const override;

  [[nodiscard]] const EmbeddedAssetTable& table() const noexcept { return table_; }
  // How many times a value was inflated so far (for tests and the benchmark).
  [[nodiscard]] std::size_t inflations() const noexcept { return inflations_.load(); }

 private:
  struct Inflated {
    std::once_flag once;
    bool corrupt = false;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // null: not kept
  };

  // The entry's inflated bytes: kept ones, or freshly inflated into `scratch`.
  [[nodiscard]] std::expected<std::span<const std::uint8_t>, AssetError> inflated(
      std::size_t slot, std::vector<std::uint8_t>& scratch) const;

  EmbeddedAssetTable table_;
  std::size_t cacheBytes_;
  std::unique_ptr<Inflated[]> slots_;
  mutable std::atomic<std::size_t> keptBytes_{0};
  mutable std::atomic<std::size_t> inflations_{0};
  bool warmUpStarted_ = false;
  // Last: stopped and joined before the slots it fills go.
  std::jthread warmUp_;
};

}  // namespace zuvo::assets
