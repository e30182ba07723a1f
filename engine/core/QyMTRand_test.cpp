/*
 * Checks the generator against fixed outputs and against a second, plainly written implementation,
 * then checks the floats and ranges derived from it. Many tests run two generators from the same
 * seed in step: one gives the raw output or fraction, from which the expected result of the other
 * is worked out. This holds only while both draw equally often, so an extra or missing draw shows
 * up as a mismatch.
 */
#include "engine/core/QyMTRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The generator written out plainly, every index taken modulo the state length.
class ReferenceTwister {
 public:
  explicit ReferenceTwister(std::uint32_t seed) {
    // The inner assignment carries each word into the next step, so the words form one chain
    // starting from the seed.
    for (std::uint32_t i = 0; i < 351; ++i) m_state[i] = seed = seed * 29943829u - 1u;
  }
  std::uint32_t Next() {
    if (m_index == 351) {
      for (std::uint32_t k = 0; k < 351; ++k) {
        const std::uint32_t y = (m_state[k] & 0xFFF80000u) | (m_state[(k + 1) % 351] & 0x0007FFFFu);
        // Replacing in place matters: from k = 176 on, the word 175 ahead wraps to one already
        // renewed in this pass, and k = 350 takes its low bits from the new word 0.
        m_state[k] = m_state[(k + 175) % 351] ^ (y >> 1) ^ ((y & 1u) ? 0xEABD75F5u : 0u);
      }
      m_index = 0;
    }
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x655E5280u;
    y ^= (y << 15) & 0xFFD58000u;
    y ^= y >> 17;
    return y;
  }

 private:
  std::uint32_t m_state[351];
  std::uint32_t m_index = 351;
};

// Seed 0 is a usable seed: its first state word is 0 * 29943829 - 1 = 0xFFFFFFFF, so the state is
// not all zero.
TEST(QyMTRandTest, FirstOutputsOfSeedsOneAndZero) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t outputs[3];
  } cases[] = {
      {1, {0x68DE5269u, 0xFC5471FBu, 0x81FCF833u}},
      {0, {0x0ACB5648u, 0x4ECDEDD8u, 0x42234EDBu}},
  };
  for (const Case& c : cases) {
    QyMTRand generator(c.seed);
    for (std::uint32_t expected : c.outputs) EXPECT_EQ(generator.Next(), expected) << "seed " << c.seed;
  }
}

TEST(QyMTRandTest, FollowsThePlainFormulaAcrossManyRegenerations) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
    QyMTRand generator(seed);
    ReferenceTwister reference(seed);
    // 2113 outputs use six whole states and the first seven words of a seventh, so the step from
    // one state to the next is crossed six times.
    for (int i = 0; i < 351 * 6 + 7; ++i) ASSERT_EQ(generator.Next(), reference.Next()) << seed << " @" << i;
  }
}

TEST(QyMTRandTest, ReseedingRestartsTheSequence) {
  QyMTRand generator(1);
  // Stops inside the second state, so Seed must reset the read position as well as the words.
  for (int i = 0; i < 500; ++i) generator.Next();
  generator.Seed(1);
  EXPECT_EQ(generator.Next(), 0x68DE5269u);
}

TEST(QyMTRandTest, NextFloatTakesTheTop23BitsAndStaysBelowOne) {
  QyMTRand generator(9);
  QyMTRand twin(9);
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t w = (twin.Next() >> 9) | 0x3F800000u;
    const float f = generator.NextFloat();
    EXPECT_EQ(f, std::bit_cast<float>(w) - 1.0f);
    EXPECT_EQ(generator.GetLastFloatBits(), w);
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  // The largest value: all 23 bits set.
  EXPECT_EQ(std::bit_cast<float>(0x3FFFFFFFu) - 1.0f, 1.0f - 0x1p-23f);
}

TEST(QyMTRandTest, RangeEdges) {
  QyMTRand generator(3);
  // The width is 1 and the fraction stays below 1, so the offset truncates to 0.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(generator.Range(5, 5), 5);

  // An empty range still draws one output.
  QyMTRand a(4), b(4);
  EXPECT_EQ(a.GetLastFloatBits(), 0u);
  EXPECT_EQ(a.Range(3, 1), INT32_MIN);
  EXPECT_EQ(a.GetLastFloatBits(), (b.Next() >> 9) | 0x3F800000u);
  // Equal second outputs prove that the empty range drew exactly one.
  EXPECT_EQ(a.Next(), b.Next());
}

TEST(QyMTRandTest, RangeCoversEveryValueOfASmallRange) {
  QyMTRand generator(11);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t v = generator.Range(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);

  for (int i = 0; i < 1000; ++i) {
    // With a negative low end the offset, here 0 to 4, is truncated before low is added, so no
    // value is favoured by rounding toward zero.
    const std::int32_t v = generator.Range(-7, -3);
    ASSERT_GE(v, -7);
    ASSERT_LE(v, -3);
  }
}

TEST(QyMTRandTest, RangeIsLowPlusTheTruncatedScaledFraction) {
  QyMTRand generator(21);
  QyMTRand twin(21);
  for (int i = 0; i < 1000; ++i) {
    const float r = twin.NextFloat();
    // The width is 1000 + 1000 + 1 = 2001; a fraction of 0.5 gives 1000.5, truncated to 1000, and
    // the result 0.
    const std::int32_t expected = -1000 + static_cast<std::int32_t>(2001.0f * r);
    ASSERT_EQ(generator.Range(-1000, 1000), expected);
  }
}

TEST(QyMTRandTest, ExtremeRangesWrapTheirWidthWithoutOverflow) {
  QyMTRand generator(7);
  for (int i = 0; i < 200; ++i) {
    // The width 2^32 wraps to 0: always the low end.
    EXPECT_EQ(generator.Range(INT32_MIN, INT32_MAX), INT32_MIN);
    // Widths past 2^31 wrap negative; the result still never passes high.
    EXPECT_LE(generator.Range(0, INT32_MAX), INT32_MAX);
    EXPECT_LE(generator.Range(-10, INT32_MAX - 1), INT32_MAX - 1);
    EXPECT_LE(generator.Range(INT32_MIN, 0), 0);
    // Below the wrap the range holds.
    const std::int32_t v = generator.Range(-1000000000, 1000000000);
    // The width 2000000001 still fits a signed 32-bit integer, so the scale stays positive.
    EXPECT_GE(v, -1000000000);
    EXPECT_LE(v, 1000000000);
  }
  // Width 2^31 wraps to INT32_MIN, a negative scale: -1 plus a non-positive
  // offset, wrapped to 32 bits, and capped at high.
  QyMTRand a(8), b(8);
  const float r = b.NextFloat();
  // For a fraction of 0.5 the offset is -1073741824 and the result -1073741825, which is below
  // low.
  const auto offset = static_cast<std::int64_t>(static_cast<float>(INT32_MIN) * r);
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(-1 + offset));
  EXPECT_EQ(a.Range(-1, INT32_MAX - 1), std::min(wrapped, INT32_MAX - 1));
}

TEST(QyMTRandTest, TheGlobalGeneratorIsOneInstance) {
  // The seed may come from the clock, so only the identity of the object is checked, not its
  // outputs.
  QyMTRand& first = QyMTRand::Get();
  EXPECT_EQ(&first, &QyMTRand::Get());
  first.Next();
}

}  // namespace
