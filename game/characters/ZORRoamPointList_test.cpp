/*
 * Tests which tag names become roam points, how the list's storage grows, how a random pick
 * respects the radius, and how the index shuffle behind that pick uses the random generator. The
 * sets are built in memory and loaded through XQSetImage. Tests that depend on random draws seed
 * the generator first, which makes their results repeatable.
 */
#include "game/characters/ZORRoamPointList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyRand.h"
#include "game/characters/ZORAIUtilities.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

TEST(ZORRoamPointListTest, RoamPointsAreTagsWithRoamAfterTheirPrefix) {
  SetImageBuilder builder = SetImageBuilder::Minimal();
  // The accepted names include one with nothing after the word and one with another prefix, as
  // only characters six to nine count. The rejected ones differ in case, are too short, or have
  // the word in another place.
  const std::vector<std::pair<std::string, bool>> names = {
      {"LOCT_ROAM_1", true}, {"LOCT_ROAM", true}, {"xxxxxROAMyy", true}, {"LOCT_roam_2", false},
      {"LOCT_ROA", false},   {"ROAM", false},     {"LOCT_XROAM", false}, {"", false},
  };
  // x rises by one per tag, so each collected point shows which name it came from; the three
  // accepted names come first and give x = 0, 1 and 2.
  float x = 0.0f;
  for (const auto& [name, roams] : names) {
    SetImageBuilder::Tag tag;
    tag.name = name;
    tag.x = x;
    tag.y = 1.0f;
    tag.z = -x;
    builder.tags.push_back(tag);
    x += 1.0f;
  }
  XQSetImage set;
  ASSERT_EQ(set.Load(builder.Build()), nullptr);
  ZORRoamPointList list;
  list.Init();
  list.CollectFromSet(set);
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetPoint(0), XQVector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(list.GetPoint(1), XQVector3(1.0f, 1.0f, -1.0f));
  EXPECT_EQ(list.GetPoint(2), XQVector3(2.0f, 1.0f, -2.0f));
  // A second set adds to the list until it is cleared.
  list.CollectFromSet(set);
  EXPECT_EQ(list.GetCount(), 6u);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetCapacity(), 0u);
}

TEST(ZORRoamPointListTest, TheStorageDoublesUntilItHoldsTheIndex) {
  ZORRoamPointList list;
  list.Init();
  struct Case {
    std::uint32_t index;
    std::uint32_t count;
    std::uint32_t capacity;
  };
  // The cases share one list, so their order matters. Index 4 takes the capacity from 2 over 4 to
  // 8, index 2 is below the count and changes nothing, and index 8 doubles the capacity to 16.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 2, 2}, Case{4, 5, 8}, Case{2, 5, 8}, Case{8, 9, 16}}) {
    XQVector3* point = list.GetOrGrow(c.index);
    ASSERT_NE(point, nullptr);
    point->x = static_cast<float>(c.index);
    EXPECT_EQ(list.GetCount(), c.count) << c.index;
    EXPECT_EQ(list.GetCapacity(), c.capacity) << c.index;
  }
  EXPECT_EQ(list.GetPoint(4).x, 4.0f);
  // Index 3 was skipped by the jump from 1 to 4 and still holds the zeros it was created with.
  EXPECT_EQ(list.GetPoint(3).x, 0.0f);
}

TEST(ZORRoamPointListTest, APickIsAPointStrictlyWithinTheRadius) {
  ZORRoamPointList list;
  list.Init();
  const XQVector3 centre(0.0f, 0.0f, 0.0f);
  XQVector3 out(7.0f, 7.0f, 7.0f);
  EXPECT_FALSE(list.PickRandomWithin(out, 5.0f, centre));
  EXPECT_EQ(out, XQVector3(7.0f, 7.0f, 7.0f));
  *list.GetOrGrow(0) = XQVector3(3.0f, 0.0f, 4.0f);  // exactly 5 away
  *list.GetOrGrow(1) = XQVector3(0.0f, 9.0f, 0.0f);
  // The squared distances are 9 + 16 = 25 and 81, and neither is below 25.
  EXPECT_FALSE(list.PickRandomWithin(out, 5.0f, centre));
  EXPECT_EQ(out, XQVector3(7.0f, 7.0f, 7.0f));
  *list.GetOrGrow(2) = XQVector3(1.0f, 0.0f, 1.0f);
  *list.GetOrGrow(3) = XQVector3(0.0f, 0.0f, -2.0f);
  QySRand(7);
  std::vector<int> picked(4, 0);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(list.PickRandomWithin(out, 5.0f, centre));
    for (std::uint32_t k = 0; k < 4; ++k)
      if (out == list.GetPoint(k)) ++picked[k];
  }
  // Only the two inside, each some of the time.
  EXPECT_EQ(picked[0] + picked[1], 0);
  EXPECT_GT(picked[2], 0);
  EXPECT_GT(picked[3], 0);
  EXPECT_EQ(picked[2] + picked[3], 200);
}

TEST(ZORShuffleIndicesTest, SwapsKeepEveryIndexAndShortListsDrawNothing) {
  QySRand(3);
  std::vector<std::int32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7};
  ZORShuffleIndices(indices, 32);
  std::vector<std::int32_t> sorted = indices;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NE(indices, sorted);
  // Two draws per swap, positions taken modulo the count.
  QySRand(11);
  // The expected order is worked out by hand from the same seed, so a change in the number or
  // order of draws fails here.
  std::vector<std::int32_t> expected = {0, 1, 2};
  for (int i = 0; i < 5; ++i) {
    const auto a = static_cast<std::size_t>(QyRand()) % 3;
    const auto b = static_cast<std::size_t>(QyRand()) % 3;
    std::swap(expected[a], expected[b]);
  }
  QySRand(11);
  std::vector<std::int32_t> three = {0, 1, 2};
  ZORShuffleIndices(three, 5);
  EXPECT_EQ(three, expected);
  // One entry: nothing is drawn.
  QySRand(5);
  const std::int32_t first = QyRand();
  QySRand(5);
  std::vector<std::int32_t> one = {9};
  ZORShuffleIndices(one, 4);
  EXPECT_EQ(one, std::vector<std::int32_t>{9});
  // The generator must still give its first number after the seed, which proves that the one-entry
  // shuffle took none.
  EXPECT_EQ(QyRand(), first);
}

}  // namespace
