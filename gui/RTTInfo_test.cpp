/*
 * Builds three records in a row and checks their consecutive ids and that kinship runs from child
 * to parent.
 */
#include "gui/RTTInfo.h"

#include <gtest/gtest.h>

#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/ParameterSlot.h"

namespace {

TEST(RTTInfoTest, IdsFollowConstructionAndParentsLink) {
  // Read first because other records may already have taken ids.
  const std::uint32_t next = Gui::RTTInfo::PeekNextId();
  const Gui::RTTInfo base(nullptr);
  const Gui::RTTInfo derived(&base);
  const Gui::RTTInfo other(nullptr);
  EXPECT_EQ(base.GetId(), next);
  EXPECT_EQ(derived.GetId(), next + 1);
  EXPECT_EQ(other.GetId(), next + 2);
  EXPECT_EQ(derived.GetParent(), &base);
  EXPECT_TRUE(derived.IsKindOf(base));
  EXPECT_FALSE(base.IsKindOf(derived));
  EXPECT_FALSE(other.IsKindOf(base));
}

}  // namespace
