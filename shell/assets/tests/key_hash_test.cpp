/*
 * Checks keyHash128 by its outputs: different seeds, bytes and lengths give different hashes, one
 * flipped input bit changes about half of the output, and nothing outside the key is read. The
 * last test passes parts of the hash through reduceRange to see how evenly they fill bins. Seeds
 * and keys are fixed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "zuvo/assets/key_hash.hpp"
#include "zuvo/assets/table.hpp"  // reduceRange

namespace zuvo::assets {
namespace {

constexpr std::uint64_t kSeed = 0xB33780D1DB3DCB27ULL;

std::string countingKey(std::size_t length) {
  std::string key(length, '\0');
  // Cycles through '!' (33) to 'z' (122), so index 90 starts again at '!'.
  for (std::size_t i = 0; i < length; ++i) key[i] = static_cast<char>('!' + i % 90);
  return key;
}

int differingBits(Hash128 a, Hash128 b) {
  return std::popcount(a.low ^ b.low) + std::popcount(a.high ^ b.high);
}

TEST(KeyHash, DependsOnTheSeedTheBytesAndTheLength) {
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  std::size_t count = 0;
  for (std::size_t length = 0; length <= 70; ++length) {
    const std::string key = countingKey(length);
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, kSeed}) {
      const Hash128 h = keyHash128(seed, key);
      // 71 lengths times 3 seeds must leave 213 distinct pairs; one collision makes the set
      // smaller than the count.
      seen.emplace(h.low, h.high);
      ++count;
    }
  }
  EXPECT_EQ(seen.size(), count);
  // Zero bytes are bytes: a key and its copy with a NUL appended differ.
  for (const std::string& key : {std::string(), std::string("a"), std::string("/assets/x.js"),
                                std::string(16, 'q'), std::string(31, 'q')}) {
    EXPECT_NE(keyHash128(kSeed, key), keyHash128(kSeed, key + '\0')) << key.size();
  }
}

TEST(KeyHash, EveryInputBitFlipsAboutHalfTheOutput) {
  for (std::size_t length = 1; length <= 64; ++length) {
    const std::string key = countingKey(length);
    const Hash128 base = keyHash128(kSeed, key);
    int total = 0;
    int fewest = 128;
    for (std::size_t bit = 0; bit < length * 8; ++bit) {
      std::string flipped = key;
      // Bit 13, for example, flips 0x20 in byte 1.
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
      const int d = differingBits(base, keyHash128(kSeed, flipped));
      total += d;
      fewest = std::min(fewest, d);
    }
    const double mean = static_cast<double>(total) / static_cast<double>(length * 8);
    // Half of 128 bits is 64, and the mean may stray by 10. The check on the fewest catches a
    // single weak bit that the mean would hide.
    EXPECT_GT(mean, 54.0) << "length " << length;
    EXPECT_LT(mean, 74.0) << "length " << length;
    EXPECT_GT(fewest, 30) << "length " << length;
  }
}

TEST(KeyHash, ReadsOnlyTheKeysBytes) {
  const std::string wide = countingKey(80);
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at : {0u, 3u, 17u}) {
      const std::string copy = wide.substr(at, length);
      // The view is followed by more characters of the wide string, the copy by its terminator.
      EXPECT_EQ(keyHash128(kSeed, std::string_view(wide).substr(at, length)), keyHash128(kSeed, copy));
    }
  }
}

TEST(KeyHash, SpreadsBuildLikeKeysEvenlyOverBucketsAndSlots) {
  constexpr std::size_t kKeys = 20'000;
  constexpr std::size_t kBins = 50;
  std::vector<int> buckets(kBins, 0);
  std::vector<int> slots(kBins, 0);
  for (std::size_t i = 0; i < kKeys; ++i) {
    const Hash128 h = keyHash128(kSeed, "/assets/chunk-" + std::to_string(i) + ".js");
    ++buckets[reduceRange(static_cast<std::uint32_t>(h.low >> 32), kBins)];
    ++slots[reduceRange(static_cast<std::uint32_t>(h.high), kBins)];
  }
  // 20000 keys over 50 bins give 400, so each bin may hold 300 to 500.
  const int mean = static_cast<int>(kKeys / kBins);
  for (std::size_t b = 0; b < kBins; ++b) {
    EXPECT_NEAR(buckets[b], mean, mean / 4) << "bucket " << b;
    EXPECT_NEAR(slots[b], mean, mean / 4) << "slot " << b;
  }
}

}  // namespace
}  // namespace zuvo::assets
