/*
 * Checks the ratios and the changed flag of one system, then of three systems chained by
 * overrides. ClearChanged is called before a step so that the flag shows what that step did.
 */
#include "gui/CoordSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(CoordSystemTest, RatiosFollowTheSizesAndEqualOrEmptySizesKeepTheFlag) {
  Gui::CoordSystem system;
  EXPECT_TRUE(system.HasChanged());
  EXPECT_EQ(system.GetScale(), (Gui::Vector2{1.0f, 1.0f}));
  system.ClearChanged();
  EXPECT_TRUE(system.SetReferenceSize(1000, 1000));
  EXPECT_TRUE(system.HasChanged());
  EXPECT_EQ(system.GetScale(), (Gui::Vector2{1000.0f / 1024.0f, 1000.0f / 768.0f}));
  // The layout is still 1024 x 768, so the ratios are 1024 / 1000 and 768 / 1000.
  EXPECT_EQ(system.GetLayoutToReference(), (Gui::Vector2{1.024f, 0.768f}));
  system.ClearChanged();
  struct Case {
    std::int32_t width;
    std::int32_t height;
    bool accepted;
  } cases[] = {{1024, 768, true}, {0, 768, false}, {800, 0, false}, {-5, 600, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(system.SetScreenSize(c.width, c.height), c.accepted);
    EXPECT_EQ(system.SetVirtualSize(c.width, c.height), c.accepted);
    EXPECT_FALSE(system.HasChanged()) << c.width << "x" << c.height;
  }
  EXPECT_EQ(system.GetLayoutWidth(), 1024);
  EXPECT_EQ(system.GetReferenceToScreen(), (Gui::Vector2{1000.0f / 1024.0f, 1000.0f / 768.0f}));
  EXPECT_TRUE(system.SetScreenSize(2000, 500));
  EXPECT_TRUE(system.HasChanged());
  // The reference is still 1000 x 1000: 2000 / 1000 = 2 and 500 / 1000 = 0.5.
  EXPECT_EQ(system.GetScreenToReference(), (Gui::Vector2{2.0f, 0.5f}));
}

TEST(CoordSystemTest, QueriesFollowTheOverrideChainAndACopyHasNone) {
  Gui::CoordSystem root;
  Gui::CoordSystem target;
  Gui::CoordSystem inner;
  target.SetReferenceSize(512, 512);
  inner.SetVirtualSize(2048, 1536);
  inner.ClearChanged();
  root.SetOverride(&target);
  target.SetOverride(&inner);
  // Both go to `inner`, whose scale is 1024 / 2048 = 0.5 each way.
  EXPECT_EQ(root.GetScale(), inner.GetScale());
  EXPECT_FALSE(root.HasChanged());
  // Copies root's own sizes and raised flag and cuts the link to `inner`, so root's chain now ends
  // at `target`.
  target.CopyFrom(root);
  EXPECT_EQ(target.GetOverride(), nullptr);
  EXPECT_EQ(target.GetReferenceWidth(), 1024);
  EXPECT_TRUE(target.HasChanged());
  EXPECT_EQ(root.GetScale(), (Gui::Vector2{1.0f, 1.0f}));
  // A ring of overrides ends where it started.
  target.SetOverride(&root);
  EXPECT_EQ(root.GetScale(), (Gui::Vector2{1.0f, 1.0f}));
}

}  // namespace
