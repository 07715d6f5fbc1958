/*
 * Serves decompressed files out of the compiled-in table and keeps inflated bytes within a budget.
 * Requests, iteration and the background thread all go through one inflate routine, which uses a
 * once-flag per table slot and a shared atomic byte count, so they can run at the same time. What
 * does not fit the budget is handed over in a buffer the caller owns. The background thread takes
 * the start page first, since the page's text decides what is inflated next.
 */
#include "zuvo/assets/provider.hpp"

#include <pthread.h>

#include <algorithm>

#include "zuvo/assets/brotli.hpp"
#include "zuvo/trace/startup_trace.hpp"

namespace zuvo::assets {

std::vector<std::string> pageReferences(std::string_view html) {
  std::vector<std::string> paths;
  std::size_t at = 0;
  for (;;) {
    // npos is the largest size_t, so min picks the nearer match and gives npos only when both
    // searches fail. The blank in the patterns keeps attributes such as data-src from matching.
    const std::size_t found = std::min(html.find(" src=\"/", at), html.find(" href=\"/", at));
    if (found == std::string_view::npos) break;
    const std::size_t start = html.find('"', found) + 1;
    const std::size_t end = html.find('"', start);
    if (end == std::string_view::npos) break;
    std::string path(html.substr(start, end - start));
    // Only the application's own files: "//host/…" names another origin.
    if (!path.starts_with("//") && std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(std::move(path));
    at = end + 1;
  }
  return paths;
}

// One record per table entry, under the same index, so a slot found in the table also addresses
// its cache record.
EmbeddedAssetProvider::EmbeddedAssetProvider(EmbeddedAssetTable table, std::size_t cacheBytes)
    : table_(table),
      cacheBytes_(cacheBytes),
      slots_(std::make_unique<Inflated[]>(table.assets.entries.size())) {}

EmbeddedAssetProvider::~EmbeddedAssetProvider() = default;

void EmbeddedAssetProvider::setup() {
  // A plain flag without a lock: calls to setup must not overlap.
  if (warmUpStarted_) return;
  warmUpStarted_ = true;
  warmUp_ = std::jthread([this](const std::stop_token& stop) {
    pthread_setname_np(pthread_self(), "asset warm-up");
    const auto entries = table_.assets.entries;
    std::vector<std::size_t> order;
    const auto add = [&](std::string_view key) {
      const AssetEntry* entry = table_.assets.find(key);
      // A page may name paths that the table does not hold; they are dropped here.
      if (entry == nullptr) return;
      const auto slot = static_cast<std::size_t>(entry - entries.data());
      if (std::find(order.begin(), order.end(), slot) == order.end()) order.push_back(slot);
    };
    std::vector<std::uint8_t> scratch;
    add("/index.html");
    if (!order.empty())
      if (const auto page = inflated(order.front(), scratch))
        for (const std::string& path :
             pageReferences(std::string_view(reinterpret_cast<const char*>(page->data()), page->size())))
          add(path);
    for (const AssetEntry& entry : entries)
      if (entry.key.starts_with("/assets/") && (entry.key.ends_with(".js") || entry.key.ends_with(".css")))
        add(entry.key);
    std::size_t done = 0;
    for (const std::size_t slot : order) {
      // A stop request is noticed between entries, so destroying the provider waits for an inflate
      // already in progress.
      if (stop.stop_requested() || keptBytes_.load() >= cacheBytes_) break;
      scratch.clear();
      (void)inflated(slot, scratch);
      ++done;
    }
    if (trace::startupTraceEnabled())
      trace::startupMark("assets inflated in the background: " + std::to_string(done) + " of " +
                         std::to_string(order.size()));
  });
}

void EmbeddedAssetProvider::waitForWarmUp() {
  if (warmUp_.joinable()) warmUp_.join();
}

std::expected<std::span<const std::uint8_t>, AssetError> EmbeddedAssetProvider::inflated(
    std::size_t slot, std::vector<std::uint8_t>& scratch) const {
  const std::span<const std::uint8_t> value = table_.assets.entries[slot].value;
  Inflated& kept = slots_[slot];
  bool inflatedHere = false;
  // Concurrent callers for one slot wait here until the first has finished, which makes the
  // unlocked reads of corrupt and bytes below well ordered. If the inflate throws, the flag stays
  // unset and a later call tries again.
  std::call_once(kept.once, [&] {
    inflations_.fetch_add(1);
    auto bytes = inflateBrotli(value);
    if (!bytes) {
      kept.corrupt = true;
      return;
    }
    // Keep it only while the budget allows; the first request pays the inflate either way.
    std::size_t used = keptBytes_.load();
    // Space is claimed before the bytes are published, so the kept total never passes the budget.
    // A failed exchange reloads used and the limit is tested again. With a budget of 100 and 60 in
    // use, an entry of 50 goes to scratch instead.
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
  // This view lasts only until the caller changes or drops scratch; a view of kept bytes lasts as
  // long as the provider.
  return std::span<const std::uint8_t>(scratch);
}

std::expected<std::vector<std::uint8_t>, AssetError> EmbeddedAssetProvider::get(
    std::string_view path) const {
  const AssetEntry* entry = table_.assets.find(path);
  if (entry == nullptr) return std::unexpected(AssetError::notFound);
  std::vector<std::uint8_t> scratch;
  auto bytes = inflated(static_cast<std::size_t>(entry - table_.assets.entries.data()), scratch);
  if (!bytes) return std::unexpected(bytes.error());
  // Equal pointers mean the bytes were inflated into scratch, which is returned without a copy;
  // kept bytes must be copied. For an empty entry either way gives an empty vector.
  if (bytes->data() == scratch.data()) return scratch;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void EmbeddedAssetProvider::iterate(
    const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const {
  for (std::size_t slot = 0; slot < table_.assets.entries.size(); ++slot) {
    // A new buffer per entry: the span given to visit may point into it and must not be held after
    // the call.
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
