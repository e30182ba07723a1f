/*
 * Checks that a menu starts with an empty root, that an added entry keeps its label, message and
 * parameter, and that entries can hold entries of their own.
 */
#include "engine/core/QyEditorMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(QyEditorMenuTest, EntriesCarryLabelAndMessage) {
  QyEditorMenu menu;
  EXPECT_TRUE(menu.GetRoot().GetLabel().IsEmpty());
  EXPECT_EQ(menu.GetRoot().GetCreationMessage(), nullptr);
  EXPECT_EQ(menu.GetRoot().GetChildren().GetCapacity(), 16u);
  menu.SetTitle("Scene");
  EXPECT_TRUE(menu.GetTitle().EqualsText("Scene"));

  QyEditorMenuItemDesc create;
  create.label = "Light";
  create.flag = true;
  create.handlerIndex = 1;
  create.messageIndex = 1;
  create.parameter = 0x5447494Cu;  // a four-character class tag
  QyEditorMenuItem* item = menu.AddItem(create);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->GetLabel().EqualsText("Light"));
  ASSERT_NE(item->GetCreationMessage(), nullptr);
  // Handler 1 fills the upper 16 bits, message 1 is shifted left by one, and the flag is bit 0.
  EXPECT_EQ(item->GetCreationMessage()->GetPackedWord(), 0x00010003u);
  EXPECT_EQ(item->GetCreationMessage()->GetHandler(), nullptr);
  EXPECT_EQ(item->GetParameter(), 0x5447494Cu);
  EXPECT_EQ(item->GetCreationMessage()->GetParameter(), 0x5447494Cu);
  EXPECT_EQ(item->GetTarget(), nullptr);
  ASSERT_EQ(menu.GetRoot().GetChildren().GetCount(), 1u);
  EXPECT_EQ(menu.GetRoot().GetChildren()[0], item);

  // Sub-entries nest; the tree is freed with the menu.
  QyEditorMenuItemDesc sub;
  sub.label = "Spot";
  sub.handlerIndex = 2;
  sub.messageIndex = 0x7FFF;
  // Twenty children exceed the initial capacity of 16, so the array has to grow.
  for (int i = 0; i < 20; ++i) item->AddItem(sub);
  EXPECT_EQ(item->GetChildren().GetCount(), 20u);
  // 0x7FFF is the largest message index that fits in 15 bits; shifted left with a clear flag it
  // gives 0xFFFE.
  EXPECT_EQ(item->GetChildren()[19]->GetCreationMessage()->GetPackedWord(), 0x0002FFFEu);
}

}  // namespace
