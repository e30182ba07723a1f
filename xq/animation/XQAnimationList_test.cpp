/*
 * Checks that XQAnimationList keeps entries in append order, duplicates included, and that Find
 * returns the earliest match, telling letter case apart and giving null for a null name.
 */
#include "xq/animation/XQAnimationList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XQAnimationListTest, KeepsOrderAndFindsTheFirstExactName) {
  XQAnimationList list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  XQAnimationList::Entry* walk = list.Append("walk", 1, 0);
  list.Append("run", 2, 1);
  XQAnimationList::Entry* again = list.Append("walk", 3, 2);
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.Find("walk"), walk);
  EXPECT_EQ(list.Find("WALK"), nullptr);
  EXPECT_EQ(list.Find(nullptr), nullptr);
  std::string order;
  for (XQAnimationList::Entry* e = list.GetFirst(); e; e = e->next) order += std::string(e->fileName) + ",";
  EXPECT_EQ(order, "walk,run,walk,");
  // The third Append argument comes back as newFlags.
  EXPECT_EQ(again->newFlags, 2);
}

}  // namespace
