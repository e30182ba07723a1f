/*
 * Checks that refused loads leave the stack alone and that a name becomes free again once its
 * object ends.
 */
#include "engine/core/QyLoadNesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(QyLoadNestingTest, RefusesANameUnderWayAndLoadsNestedTooDeeply) {
  {
    const QyLoadNesting outer("Data\\A.Qvp");
    ASSERT_TRUE(outer.IsEntered());
    // The temporary ends with this statement; since it never entered, it pops nothing and the
    // outer load stays listed.
    EXPECT_FALSE(QyLoadNesting("data\\a.QVP").IsEntered());  // ASCII case ignored
    EXPECT_FALSE(QyLoadNesting(nullptr).IsEntered());
    {
      const QyLoadNesting inner("Data\\B.Qvw");
      EXPECT_TRUE(inner.IsEntered());
      EXPECT_EQ(QyLoadNesting::GetDepth(), 2);
    }
    EXPECT_EQ(QyLoadNesting::GetDepth(), 1);
    EXPECT_TRUE(QyLoadNesting("Data\\B.Qvw").IsEntered());  // left again: may be loaded anew
  }
  // Held by pointer so that the loop below can end the loads innermost first.
  std::vector<std::unique_ptr<QyLoadNesting>> chain;
  for (int i = 0; i < QY_LOAD_NESTING_MAX; ++i) {
    chain.push_back(std::make_unique<QyLoadNesting>(("L" + std::to_string(i)).c_str()));
    EXPECT_TRUE(chain.back()->IsEntered()) << i;
  }
  EXPECT_FALSE(QyLoadNesting("OneTooMany").IsEntered());
  while (!chain.empty()) chain.pop_back();
  EXPECT_EQ(QyLoadNesting::GetDepth(), 0);
}

}  // namespace
