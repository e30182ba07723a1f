/*
 * Checks what the timeline manager has set up once a TimelineWorld exists: its name and identity,
 * its class list, the lookup of nodes by name, and the menus and icons of the classes. Menus are
 * trees, so a helper flattens each into one line of text that can be compared with a literal.
 */
#include "engine/scene/QyTimelineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefEventNode.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyDefTimeLineEventNodeBase.h"
#include "engine/scene/QyDefTimeLineFlowControlEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySgEventNode.h"
#include "engine/scene/QySgTimeLineEventNode.h"
#include "engine/scene/QySgTimeLineFlowControlEventNode.h"
#include "engine/scene/QySgTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// "label=TAG" for a leaf, "label{...}" for a submenu.
std::string Describe(const QyEditorMenuItem& item) {
  // The item passed in is not named in the text, just what lies below it, so a menu without
  // entries gives an empty string. A submenu is described by calling this again: "Add Event" with
  // one leaf becomes "Add Event{Event ( No Duration )=QEvD}".
  std::string text;
  for (const QyEditorMenuItem* child : item.GetChildren()) {
    if (!text.empty()) text += ", ";
    text += child->GetLabel().GetText();
    // An item counts as a leaf when it has no children, and its parameter is then read as the tag
    // of a class.
    if (child->GetChildren().GetCount() != 0) {
      text += "{" + Describe(*child) + "}";
    } else {
      const std::uint32_t tag = child->GetParameter();
      // The tag's first character sits in the lowest byte, so QEvD is unpacked starting with Q
      // from the low eight bits.
      text += "=" + std::string{static_cast<char>(tag), static_cast<char>(tag >> 8),
                                static_cast<char>(tag >> 16), static_cast<char>(tag >> 24)};
      // The check sits inside the helper so that it covers each leaf of the menus compared below;
      // the label tells which one failed.
      EXPECT_EQ(child->GetCreationMessage()->GetPackedWord(), 0x00010003u) << child->GetLabel().GetText();
    }
  }
  return text;
}

TEST(QyTimelineManagerTest, InitListsTheTenClassesAndTheManagerIsTheirs) {
  TimelineWorld world;
  QyTimelineManager& manager = TimelineWorld::Timelines();
  EXPECT_STREQ(manager.GetName(), "QyTimelineManager");
  EXPECT_EQ(manager.GetClassId().m_uiTag, QyMakeTag("QTLM"));
  EXPECT_EQ(QyTimelineManager::StaticClassDesc()->GetClassFlag(), 30u);
  const std::vector<QyClassDesc*> expected = {QyTimelineManager::StaticClassDesc(),
                                              QyDefTimelineNode::StaticClassDesc(),
                                              QySgTimelineNode::StaticClassDesc(),
                                              QyDefTimeLineEventNode::StaticClassDesc(),
                                              QySgTimeLineEventNode::StaticClassDesc(),
                                              QyDefTimeLineEventNodeBase::StaticClassDesc(),
                                              QyDefEventNode::StaticClassDesc(),
                                              QySgEventNode::StaticClassDesc(),
                                              QyDefTimeLineFlowControlEventNode::StaticClassDesc(),
                                              QySgTimeLineFlowControlEventNode::StaticClassDesc()};
  // The list is compared as a whole, so a missing, extra or moved class fails. A new class in the
  // manager's Init needs its entry here too.
  EXPECT_EQ(std::vector<QyClassDesc*>(manager.GetClasses().begin(), manager.GetClasses().end()), expected);
  for (QyClassDesc* desc : expected) EXPECT_EQ(desc->GetManager(), &manager) << desc->GetName().GetText();

  // Nodes are found by class and name, as the game's script functions find
  // its timelines.
  const QyClassId* identity = nullptr;
  // The lookup takes the manager's tag and the class's tag and answers the manager, which is then
  // searched by name.
  EXPECT_EQ(QyApp::FindClassDesc(QyMakeTag("QTLM"), QyMakeTag("QEVD"), &identity), &manager);
  QySgNode* cut =
      TimelineWorld::Instance(world.MakeDefinition<QyDefTimelineNode>("CutDef"), "Cut_01", nullptr);
  // The node was made as Cut_01, so the match ignores case.
  EXPECT_EQ(manager.FindSgByName("CUT_01").Get(), cut);
}

TEST(QyTimelineManagerTest, MenusAndIconsOfTheClasses) {
  TimelineWorld world;
  // Of the ten listed classes, QyDefTimeLineEventNodeBase has no row here. The runtime classes and
  // the flow-control definition have an empty menu but still an icon.
  const struct {
    QyClassDesc* desc;
    const char* menu;
    const char* icon;
  } cases[] = {
      {QyTimelineManager::StaticClassDesc(), "Add TimeLine=QTLD, Event ( No Duration )=QEvD",
       "Icons/QyTimelineNode.bmp"},
      {QyDefTimelineNode::StaticClassDesc(),
       "Add Event{TimeLine Event ( Has Duration)=QEVD, TimeLine Flow Control Event ( Has Duration)=QEFD, "
       "Event ( No Duration )=QEvD}",
       "Icons/QyTimelineNode.bmp"},
      {QySgTimelineNode::StaticClassDesc(), "", "Icons/QyTimelineNode.bmp"},
      {QyDefEventNode::StaticClassDesc(), "Add Event{Event ( No Duration )=QEvD}", "Icons/QyEventNode.bmp"},
      {QySgEventNode::StaticClassDesc(), "", "Icons/QyEventNode.bmp"},
      {QyDefTimeLineEventNode::StaticClassDesc(),
       "Add Event{Add Event ( No Duration )=QEvD}, Add Director Node=QDID, Add Audio Node=QAUD",
       "Icons/QyTimeLineEventNode.bmp"},
      {QySgTimeLineEventNode::StaticClassDesc(), "", "Icons/QyTimeLineEventNode.bmp"},
      {QyDefTimeLineFlowControlEventNode::StaticClassDesc(), "", "Icons/QyTimelineNode.bmp"},
      {QySgTimeLineFlowControlEventNode::StaticClassDesc(), "", "Icons/QyTimelineNode.bmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.desc->GetEditorMenu().GetRoot()), c.menu) << c.desc->GetName().GetText();
    // Both icon slots are checked, because the classes shown here pass the same icon twice to
    // SetIcons.
    EXPECT_STREQ(c.desc->GetIcon(0).GetText(), c.icon) << c.desc->GetName().GetText();
    EXPECT_STREQ(c.desc->GetIcon(1).GetText(), c.icon) << c.desc->GetName().GetText();
  }
}

}  // namespace
