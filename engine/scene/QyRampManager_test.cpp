/*
 * Pins down the two tables of the ramp manager: the class descriptors that Init lists, with their
 * order, and the editor menu that RegisterAttributes builds. Each test makes its own local
 * manager, and the menu test never calls Init, since the menu does not depend on the class list.
 * Adding, removing or reordering a class or a menu entry means changing the expected tables here
 * as well.
 */
#include "engine/scene/QyRampManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSetAttr.h"

namespace {

TEST(QyRampManagerTest, InitListsTheElevenClassesInOrder) {
  QyRampManager manager;
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_STREQ(manager.GetName(), "QyRampManager");
  // Descriptors are compared by address, which works because StaticClassDesc hands out the same
  // object for a class on each call.
  const QyClassDesc* expected[] = {QyDefRamp::StaticClassDesc(),
                                   QySgRamp::StaticClassDesc(),
                                   QyDefRampLinear::StaticClassDesc(),
                                   QyDefRampSinWave::StaticClassDesc(),
                                   QyDefRampRandom::StaticClassDesc(),
                                   QySgRampRandom::StaticClassDesc(),
                                   QyDefRampMultiPointLinear::StaticClassDesc(),
                                   QyDefRampMultiPointBezier1D::StaticClassDesc(),
                                   QyRampMultiPointBezier2D::StaticClassDesc(),
                                   QyDefSetAttr::StaticClassDesc(),
                                   QySgSetAttr::StaticClassDesc()};
  QyArray<QyClassDesc*>& classes = manager.GetClasses();
  // Asserted rather than expected, so that a short list ends the test before the loop indexes
  // beyond it.
  ASSERT_EQ(classes.GetCount(), 11u);
  for (std::uint32_t i = 0; i < 11; ++i) EXPECT_EQ(classes[i], expected[i]) << i;
}

TEST(QyRampManagerTest, MenuOffersTheNodesToAdd) {
  QyRampManager manager;
  QyEditorMenu menu;
  // The attribute list may be null here because the manager ignores that argument.
  manager.RegisterAttributes(nullptr, &menu);
  const QyEditorMenuItem& root = menu.GetRoot();
  ASSERT_EQ(root.GetChildren().GetCount(), 3u);
  // Locates one entry: `group` is the position of the submenu under the root, `index` the position
  // inside that submenu. Group 1, index 2 is the Bezier2D ramp.
  struct Entry {
    std::uint32_t group, index;
    const char* label;
    std::uint32_t tag;
  };
  // Labels are compared exactly, including the trailing space of the set-attribute entry.
  const Entry entries[] = {
      {0, 0, "Add Linear Ramp", QyMakeTag('Q', 'R', 'L', 'L')},
      {0, 1, "Add Sin-Wave Ramp", QyMakeTag('Q', 'R', 'S', 'W')},
      {0, 2, "Add Random Ramp", QyMakeTag('Q', 'R', 'R', 'N')},
      {1, 0, "Add MultiPoint Ramp", QyMakeTag('Q', 'R', 'M', 'L')},
      {1, 1, "Add MultiPoint Bezier1D Ramp", QyMakeTag('Q', 'R', 'B', 'O')},
      {1, 2, "Add MultiPoint Bezier2D Ramp", QyMakeTag('Q', 'R', 'B', 'T')},
      {2, 0, "Add SetAttrNode ", QyMakeTag('Q', 'R', 'S', 'A')},
  };
  EXPECT_STREQ(root.GetChildren()[0]->GetLabel().GetText(), "Fixed Function Ramps");
  EXPECT_STREQ(root.GetChildren()[1]->GetLabel().GetText(), "User Set Function Ramps");
  EXPECT_STREQ(root.GetChildren()[2]->GetLabel().GetText(), "Other Value Setting Nodes");
  for (const Entry& e : entries) {
    const QyEditorMenuItem* item = root.GetChildren()[e.group]->GetChildren()[e.index];
    EXPECT_STREQ(item->GetLabel().GetText(), e.label);
    EXPECT_EQ(item->GetParameter(), e.tag) << e.label;
    // Stops the test here on null, as the next check dereferences the message.
    ASSERT_NE(item->GetCreationMessage(), nullptr);
    // The packed 1, 1 and true are the values the manager puts into every item description, so one
    // expectation serves all entries.
    EXPECT_EQ(item->GetCreationMessage()->GetPackedWord(), QyMessage::Pack(1, 1, true)) << e.label;
  }
}

}  // namespace
