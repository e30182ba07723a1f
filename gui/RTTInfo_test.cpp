#include "gui/RTTInfo.h"

#include <gtest/gtest.h>

#include "gui/GString.h"

namespace {

TEST(RTTInfoTest, IdsFollowConstructionAndParentsLink) {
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

TEST(GStringTest, AssignCopiesAndNullEmpties) {
  Gui::GString<char> name("FEL_Root_Layer");
  EXPECT_STREQ(name.c_str(), "FEL_Root_Layer");
  name.Assign(nullptr);
  EXPECT_TRUE(name.IsEmpty());
  Gui::GString<char16_t> wide(u"Calvorn");
  EXPECT_EQ(wide.Length(), 7u);
}

}  // namespace
