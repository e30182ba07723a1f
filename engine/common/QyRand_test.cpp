/*
 * Pins the sequence and its range: from seed 1 the next state is 1103527590, which divided by
 * 65536 gives the expected first value, 16838.
 */
#include "engine/common/QyRand.h"

#include <gtest/gtest.h>

namespace {

TEST(QyRandTest, FollowsTheExampleGeneratorOfTheCStandard) {
  QySRand(1);
  const std::int32_t expected[] = {16838, 5758, 10113, 17515};
  for (std::int32_t value : expected) EXPECT_EQ(QyRand(), value);

  // Reseeding restarts; every value is 15 bits.
  QySRand(1);
  EXPECT_EQ(QyRand(), 16838);
  QySRand(0xDEADBEEFu);
  for (int i = 0; i < 10000; ++i) {
    const std::int32_t value = QyRand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, QY_RAND_MAX);
  }
}

}  // namespace
