/*
 * Checks that the three switches go from 0 to 1 across Init, and that registration yields them as
 * settings in a fixed order plus a single menu entry.
 */
#include "engine/render/QyEntityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyEditorMenu.h"

namespace {

TEST(QyEntityManagerTest, SwitchesComeOnAtInitAndAreSettings) {
  QyEntityManager manager;
  EXPECT_EQ(manager.GetPriority(), -930);
  EXPECT_EQ(manager.GetEnableProjector(), 0u);
  EXPECT_EQ(manager.GetEnableReflectors(), 0u);
  EXPECT_EQ(manager.GetReflectorUpdateFreq(), 0u);
  EXPECT_EQ(manager.Init(), 1);
  EXPECT_STREQ(manager.GetName(), "QyEntityManager");
  EXPECT_EQ(manager.GetEnableProjector(), 1u);
  EXPECT_EQ(manager.GetEnableReflectors(), 1u);
  EXPECT_EQ(manager.GetReflectorUpdateFreq(), 1u);
  // Matches the number of classes Init adds, so listing another class there means raising this
  // count.
  EXPECT_EQ(manager.GetClasses().GetCount(), 14u);

  QyAttributeList attributes;
  QyEditorMenu menu;
  manager.RegisterAttributes(&attributes, &menu);
  std::vector<std::string> names;
  // The names are copied into strings, so the comparison owns its text.
  for (const QyAttribute* child : attributes.GetChildren()) names.emplace_back(child->GetName().GetText());
  EXPECT_EQ(names, (std::vector<std::string>{"m_uiEnableProjector", "m_uiEnableReflectors",
                                             "m_uiReflectorUpdateFreq"}));
  // The attributes were given addresses of the manager's own fields, so they are dropped while the
  // manager still exists.
  attributes.DeleteChildren();
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items[0]->GetLabel().GetText(), "Add Locater");
  EXPECT_EQ(items[0]->GetParameter(), QyMakeTag("QODN"));
  manager.Shutdown();
}

}  // namespace
