#include "gui/GuiSortedPtrArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Named {
  explicit Named(const char* text) : name(text) {}
  const Gui::GString<char>& GetKeyName() const { return name; }
  Gui::GString<char> name;
};

TEST(GuiSortedPtrArrayTest, KeepsHashOrderAndFindsByName) {
  std::vector<std::unique_ptr<Named>> objects;
  Gui::GuiSortedPtrArray<Named> array(256);
  EXPECT_EQ(array.GetCapacity(), 256u);
  EXPECT_EQ(array.LowerBound(5), 0u);
  for (const char* name : {"VF", "S", "SC", "alpha", "\xE9t\xE9", "zeta", ""}) {
    objects.push_back(std::make_unique<Named>(name));
    array.InsertSorted(objects.back().get());
  }
  for (std::uint32_t i = 1; i < array.GetCount(); ++i)
    EXPECT_LE(array[i - 1]->name.GetHash(), array[i]->name.GetHash());
  for (const auto& object : objects)
    EXPECT_EQ(array.Find(object->name), object.get()) << object->name.c_str();
  EXPECT_EQ(array.Find("missing"), nullptr);
  EXPECT_EQ(array.FindRange(Gui::GString<char>("missing").GetHash()).first, -1);
}

TEST(GuiSortedPtrArrayTest, EqualHashesStayFindableNewestFirst) {
  // "SC" and "QG" both hash to 0xE1: ((1*2)^'S')*2 ^ 'C' = ((1*2)^'Q')*2 ^ 'G'.
  ASSERT_EQ(Gui::GString<char>("SC").GetHash(), Gui::GString<char>("QG").GetHash());
  Named older("SC");
  Named newer("QG");
  Named twin("SC");
  Gui::GuiSortedPtrArray<Named> array;
  array.InsertSorted(&older);
  array.InsertSorted(&newer);
  const auto range = array.FindRange(0xE1);
  ASSERT_EQ(range.first, 0);
  ASSERT_EQ(range.last, 1);
  EXPECT_EQ(array[0], &newer);
  EXPECT_EQ(array.Find("SC"), &older);
  EXPECT_EQ(array.Find("QG"), &newer);
  // A second object of the same name stands first and is found first;
  // removing it brings the older one back.
  array.InsertSorted(&twin);
  EXPECT_EQ(array.Find("SC"), &twin);
  array.RemoveObject(&twin);
  EXPECT_EQ(array.Find("SC"), &older);
  // Every occurrence goes.
  array.InsertSorted(&older);
  array.RemoveObject(&older);
  EXPECT_EQ(array.Find("SC"), nullptr);
  EXPECT_EQ(array.GetCount(), 1u);
}

}  // namespace
