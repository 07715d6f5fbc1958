#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench.hpp"
#include "zuvo/assets/brotli.hpp"
#include "zuvo/assets/embedded.hpp"

namespace zuvo::bench {

void runAssetBenchmarks() {
  const assets::EmbeddedAssetTable table = assets::embeddedAssetTable();
  // Probes are separate copies of the keys, so both maps really compare bytes.
  std::vector<std::string> probes;
  std::unordered_map<std::string, std::span<const std::uint8_t>> baseline;
  for (const assets::AssetEntry& e : table.assets.entries) {
    probes.emplace_back(e.key);
    baseline.emplace(std::string(e.key), e.value);
  }
  const std::size_t n = probes.size();
  const std::size_t calls = 2'000'000;

  std::size_t found = 0;
  const std::size_t before = allocationCount();
  const double ours = nanosPerCall(calls, [&](std::size_t i) {
    const assets::AssetEntry* e = table.assets.find(probes[i % n]);
    found += e != nullptr;
    keep(e);
  });
  const std::size_t allocations = allocationCount() - before;
  const double theirs = nanosPerCall(calls, [&](std::size_t i) {
    auto it = baseline.find(probes[i % n]);
    found += it != baseline.end();
    keep(it);
  });
  std::printf("asset lookup (%zu keys): perfect hash %.1f ns, std::unordered_map %.1f ns, ratio %.2f "
              "(goal <= 1), allocations during lookup: %zu\n",
              n, ours, theirs, ours / theirs, allocations);

  // Inflating the largest script per request, against copying its inflated bytes.
  const assets::AssetEntry* largest = nullptr;
  for (const assets::AssetEntry& e : table.assets.entries) {
    if (std::string_view(e.key).ends_with(".js") && (largest == nullptr || e.value.size() > largest->value.size())) {
      largest = &e;
    }
  }
  if (largest == nullptr) {
    std::printf("brotli inflate: the build has no script\n");
    return;
  }
  const auto inflated = assets::inflateBrotli(largest->value);
  if (!inflated) {
    std::printf("brotli inflate: %s does not inflate: %s\n", std::string(largest->key).c_str(),
                inflated.error().c_str());
    return;
  }
  std::vector<std::uint8_t> copy(inflated->size());
  const double inflate = nanosPerCall(20, [&](std::size_t) { keep(assets::inflateBrotli(largest->value)); }, 5);
  const double memcopy = nanosPerCall(20, [&](std::size_t) {
    std::memcpy(copy.data(), inflated->data(), inflated->size());
    keep(copy);
  }, 5);
  std::printf("brotli inflate of %s (%zu -> %zu bytes): %.0f us, %.0f MB/s, ratio to a plain copy %.1f\n",
              std::string(largest->key).c_str(), largest->value.size(), inflated->size(), inflate / 1000.0,
              static_cast<double>(inflated->size()) / (inflate / 1e9) / 1e6, inflate / memcopy);
  if (found == 0) std::printf("(no key found?)\n");
}

}  // namespace zuvo::bench
