#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "asset_table.hpp"
#include "bench.hpp"
#include "zuvo/assets/brotli.hpp"
#include "zuvo/assets/embedded.hpp"
#include "zuvo/assets/provider.hpp"

namespace zuvo::bench {
namespace {

// Lookup of every key of `map` against std::unordered_map holding the same keys.
void compareLookup(const std::string& name, const assets::PerfectHashMap<assets::AssetEntry>& map) {
  // Probes are separate copies of the keys, so both maps really compare bytes.
  std::vector<std::string> probes;
  std::unordered_map<std::string, std::span<const std::uint8_t>> baseline;
  for (const assets::AssetEntry& e : map.entries) {
    probes.emplace_back(e.key);
    baseline.emplace(std::string(e.key), e.value);
  }
  const std::size_t n = probes.size();
  const std::size_t calls = 1'000'000;

  std::size_t found = 0;
  const auto lookup = [&](std::size_t i) {
    const assets::AssetEntry* e = map.find(probes[i % n]);
    found += e != nullptr;
    keep(e);
  };
  const std::size_t before = allocationCount();
  nanosPerCall(calls, lookup, 1);
  const std::size_t allocations = allocationCount() - before;
  const auto [ours, theirs] = sideBySide(calls, lookup, [&](std::size_t i) {
    auto it = baseline.find(probes[i % n]);
    found += it != baseline.end();
    keep(it);
  });
  reportMeasure({.name = name + " (" + std::to_string(n) + " keys)",
                 .ours = ours,
                 .baseline = theirs,
                 .unit = "ns",
                 .baselineName = "std::unordered_map on the same keys",
                 .goal = "≤ 1.0×, 0 allocations",
                 .note = "allocations during lookup: " + std::to_string(allocations),
                 .digits = 1});
  if (found == 0) std::printf("(no key found?)\n");
}

// A map of `count` keys shaped like the build's chunk names, laid out by the table generator.
struct SyntheticMap {
  std::vector<std::string> keys;
  std::vector<assets::Displacement> displacements;
  std::vector<assets::AssetEntry> entries;
  assets::PerfectHashMap<assets::AssetEntry> map;
};

SyntheticMap syntheticMap(std::size_t count) {
  SyntheticMap m;
  for (std::size_t i = 0; i < count; ++i) {
    m.keys.push_back("/assets/" + std::string("Panel") + std::to_string(i * 7919 % 1000) + "-Dx" +
                     std::to_string(i * 104729 % 100000) + "q.js");
  }
  auto layout = tools::buildPerfectHash(m.keys);
  if (!layout) return m;
  m.displacements = layout->displacements;
  m.entries.resize(count);
  for (std::size_t i = 0; i < count; ++i) m.entries[layout->slotOfKey[i]] = {m.keys[i], {}};
  m.map = {.seed = layout->seed, .displacements = m.displacements, .entries = m.entries};
  return m;
}

}  // namespace

void runAssetBenchmarks() {
  const assets::EmbeddedAssetTable table = assets::embeddedAssetTable();
  // With at most 20 entries libstdc++'s unordered_map compares keys one by one without hashing;
  // the second line shows the same comparison where the standard map has to hash.
  compareLookup("embedded asset lookup", table.assets);
  const SyntheticMap larger = syntheticMap(80);
  if (!larger.entries.empty()) compareLookup("asset lookup, build-like keys", larger.map);

  // Serving the largest script: the provider (inflates once, then hands out its kept bytes)
  // against inflating the Brotli value on every request.
  const assets::AssetEntry* largest = nullptr;
  for (const assets::AssetEntry& e : table.assets.entries) {
    if (e.key.ends_with(".js") && (largest == nullptr || e.value.size() > largest->value.size())) {
      largest = &e;
    }
  }
  if (largest == nullptr) {
    std::printf("serving the largest chunk: the build has no script\n");
    return;
  }
  if (const auto inflated = assets::inflateBrotli(largest->value); !inflated) {
    std::printf("serving the largest chunk: %s does not inflate: %s\n", std::string(largest->key).c_str(),
                inflated.error().c_str());
    return;
  }
  constexpr std::size_t kRequests = 40;
  const std::string key(largest->key);
  const assets::EmbeddedAssetProvider provider(table);
  // Best of five rounds, the first request of the run (the one that inflates) included in each.
  double served = 1e300;
  for (int round = 0; round < 5; ++round) {
    const assets::EmbeddedAssetProvider fresh(table);
    served = std::min(served, nanosPerCall(kRequests, [&](std::size_t) { keep(fresh.get(key)); }, 1));
  }
  for (std::size_t i = 0; i < kRequests; ++i) keep(provider.get(key));
  const double inflateEach =
      nanosPerCall(kRequests, [&](std::size_t) { keep(assets::inflateBrotli(largest->value)); }, 5);
  reportMeasure({.name = "serving the largest chunk (" + key + ")",
                 .ours = served / 1000.0,
                 .baseline = inflateEach / 1000.0,
                 .unit = "µs per request",
                 .baselineName = "Brotli inflate on every request",
                 .goal = "each asset inflated at most once per run",
                 .note = "inflations for " + std::to_string(kRequests) +
                         " requests: " + std::to_string(provider.inflations()),
                 .digits = 0});
}

}  // namespace zuvo::bench
