/*
 * Compares the framework generator with the engine's draw by draw, then checks range edges through
 * the base interface and the effect of equal and different seeds. The seeds are fixed, so each run
 * sees the same numbers.
 */
#include "xq/util/XQRandomMersenneTwister.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "engine/core/QyMTRand.h"

namespace {

TEST(XQRandomMersenneTwisterTest, RunsOnTheEngineCore) {
  // The same seed gives the engine generator's ranges, draw for draw.
  XQRandomMersenneTwister framework(1);
  QyMTRand engine(1);
  // Includes a range of one number, a reversed one and the full int range. Both generators stay in
  // step only if these special cases use up the same number of outputs.
  const std::int32_t ranges[][2] = {{0, 9},      {5, 5},       {3, 1},
                                    {-100, 100}, {0, 1000000}, {INT32_MIN, INT32_MAX}};
  for (int round = 0; round < 200; ++round)
    for (const auto& range : ranges)
      ASSERT_EQ(framework.IRandom(range[0], range[1]), engine.Range(range[0], range[1]));

  // The first draw of seed 1 takes the top 23 bits of 0x68DE5269.
  XQRandomMersenneTwister fresh(1);
  // Shifting by 9 keeps 23 bits, and dividing by 2^23 puts f in [0, 1). Here 3436329 / 8388608 is
  // about 0.4096, so the draw from 0 to 999 gives 409.
  const float f = static_cast<float>(0x68DE5269u >> 9) / 8388608.0f;
  EXPECT_EQ(fresh.IRandom(0, 999), static_cast<std::int32_t>(1000.0f * f));
}

TEST(XQRandomMersenneTwisterTest, RangeEdgesThroughTheInterface) {
  std::unique_ptr<XQRandom> random = std::make_unique<XQRandomMersenneTwister>(42);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(random->IRandom(5, 5), 5);
    EXPECT_EQ(random->IRandom(3, 1), INT32_MIN);
    const std::int32_t v = random->IRandom(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  // All ten numbers must turn up within 500 draws, both ends included.
  EXPECT_EQ(seen.size(), 10u);
}

TEST(XQRandomMersenneTwisterTest, EqualSeedsGiveEqualSequences) {
  XQRandomMersenneTwister a(0), b(0), c(1);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t x = a.IRandom(0, 1 << 30);
    ASSERT_EQ(x, b.IRandom(0, 1 << 30));
    // One difference in 1000 draws is enough, as two seeds may agree on a single draw by chance.
    differs |= x != c.IRandom(0, 1 << 30);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
