#include "engine/core/QyRandomIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/common/QyRand.h"

namespace {

TEST(QyRandomIndexTest, SmallCounts) {
  struct Case {
    std::int32_t count;
    std::int32_t previous;
    std::int32_t expected;
  } cases[] = {
      {0, 0, 0}, {0, 7, 0}, {0, -3, 0},  // no count, no index
      {1, 0, 1},                         // one entry after 0 names none
      {1, 5, 0}, {2, 0, 1}, {2, 1, 0},
  };
  for (std::uint32_t seed : {1u, 2u, 12345u}) {
    QySRand(seed);
    for (const Case& c : cases)
      EXPECT_EQ(QyRandomIndex(c.count, c.previous), c.expected)
          << c.count << ", " << c.previous << " seed " << seed;
  }
}

TEST(QyRandomIndexTest, NeverRepeatsThePreviousIndex) {
  QySRand(77);
  for (std::int32_t count = 2; count <= 12; ++count) {
    std::set<std::int32_t> afterZero;
    for (std::int32_t previous = 0; previous < count; ++previous) {
      for (int i = 0; i < 400; ++i) {
        const std::int32_t index = QyRandomIndex(count, previous);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, count);
        ASSERT_NE(index, previous) << count;
        if (previous == 0) afterZero.insert(index);
      }
    }
    // After 0 every other index comes up (k spans 0 to count - 2).
    EXPECT_EQ(afterZero.size(), static_cast<std::size_t>(count - 1)) << count;
    EXPECT_EQ(afterZero.count(0), 0u);
  }
}

TEST(QyRandomIndexTest, DrawsOnceFromTheSharedGeneratorExceptForNoCount) {
  QySRand(5);
  const std::int32_t first = QyRand();
  QySRand(5);
  QyRandomIndex(0, 3);
  EXPECT_EQ(QyRand(), first);  // no draw for a count of 0

  QySRand(5);
  QyRandomIndex(10, 3);
  const std::int32_t second = QyRand();
  QySRand(5);
  QyRand();
  EXPECT_EQ(QyRand(), second);

  // The index follows the drawn fraction: k = (value mod 1000) / 1000 x 9.
  QySRand(5);
  const std::int32_t k = static_cast<std::int32_t>(static_cast<double>(first % 1000) / 1000.0 * 9.0);
  QySRand(5);
  EXPECT_EQ(QyRandomIndex(10, 3), (3 + k + 1) % 10);
}

TEST(QyRandomIndexTest, ExtremeInputsAreDefined) {
  QySRand(9);
  for (int i = 0; i < 100; ++i) {
    const std::int32_t a = QyRandomIndex(-1, INT32_MAX);  // the sum wraps to INT32_MIN
    EXPECT_EQ(a, 0);
    const std::int32_t b = QyRandomIndex(INT32_MIN, 0);
    EXPECT_GE(b, 1);
    // A previous index past the count wraps the sum; the result is only defined.
    const std::int32_t c = QyRandomIndex(INT32_MAX, INT32_MAX);
    EXPECT_GT(c, -INT32_MAX);
  }
}

}  // namespace
