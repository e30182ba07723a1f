/*
 * Checks the script family from registration to running nodes. One group reads what registration
 * and Init leave behind, another walks the command table without any manager, and the rest drive
 * script nodes directly. The frame delta is global state, so the test that changes it sets it back
 * to 0 before it ends.
 */
#include "engine/scene/QyScriptManager.h"

#include <gtest/gtest.h>

#include "engine/common/QyBounds.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefScriptNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QyScriptCommandTrigger.h"
#include "engine/scene/QySgScriptNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// The node bases registered (by the timeline world), then the script family.
class QyScriptManagerTest : public ::testing::Test {
 protected:
  // The world member is constructed before this body runs, so the base node classes already exist
  // when the script family is registered on top of them.
  QyScriptManagerTest() { QyScriptManager::RegisterFamily(); }
  ~QyScriptManagerTest() override {
    // This body runs before the world member is destroyed. Instances go before the definitions
    // they were made from, and the null check covers a registration that made no manager.
    if (QyScriptManager* scripts = QyScriptManager::Find()) {
      scripts->DestroySgNodes();
      scripts->DestroyDefNodes();
    }
  }

  TimelineWorld world;
};

TEST_F(QyScriptManagerTest, RegistrationMakesTheManagerWhichListsItsClassesAndCommands) {
  QyScriptManager* scripts = QyScriptManager::Find();
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(QyDefScriptNode::StaticClassDesc()->GetManager(), scripts);
  EXPECT_EQ(QySgScriptNode::StaticClassDesc()->GetManager(), scripts);
  // Init is called directly here; the order of the list below is the order in which it adds the
  // classes.
  EXPECT_EQ(scripts->Init(), 1);
  ASSERT_EQ(scripts->GetClasses().GetCount(), 3u);
  EXPECT_EQ(scripts->GetClasses()[0], QyScriptManager::StaticClassDesc());
  EXPECT_EQ(scripts->GetClasses()[1], QyDefScriptNode::StaticClassDesc());
  EXPECT_EQ(scripts->GetClasses()[2], QySgScriptNode::StaticClassDesc());

  // The "Script" text is a string attribute of the definition.
  const QyAttribute* script =
      QyClassDesc::FindAttributeInChain(QyDefScriptNode::StaticClassDesc(), QyString("Script"));
  // An ASSERT rather than an EXPECT, since the next line dereferences the pointer.
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetDataTypeCode(), static_cast<std::uint32_t>(QY_DATATYPE_STRING));
}

// Uses no fixture: GetCommands is static and its table does not depend on a registered manager.
TEST(QyScriptCommandTest, TheTableNamesTwoCommandsAndTheTriggerDoesNothing) {
  const auto commands = QyScriptManager::GetCommands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_STREQ(commands[0].m_strName.GetText(), "SendMessage");
  EXPECT_EQ(commands[0].m_uiId, 2u);
  EXPECT_EQ(commands[0].m_pHandler, nullptr);
  EXPECT_STREQ(commands[1].m_strName.GetText(), "TiggerEvent");
  EXPECT_EQ(commands[1].m_uiId, 3u);
  EXPECT_EQ(commands[1].m_pHandler, &QyScriptCommandTrigger::Get());
  // Calling through the base reference exercises the virtual overrides, as a user of the table
  // would.
  QyScriptCommandBase& trigger = *commands[1].m_pHandler;
  EXPECT_EQ(trigger.Execute(), 1);
  trigger.Begin();
  trigger.Parse();
  trigger.Reset();
  trigger.Save();
  trigger.Load();
  trigger.End();
  // Even Parse and Load leave the event name empty.
  EXPECT_EQ(QyScriptCommandTrigger::Get().GetEventName().GetLength(), 0u);
}

TEST_F(QyScriptManagerTest, AScriptNodeInstancesWithItsTransformAndCountsSceneTimeWithoutEffect) {
  auto* definition = new QyDefScriptNode;
  QyScriptManager::Find()->AppendDefNode(definition);
  definition->SetName("Intro");
  definition->SetScript(QyString("SendMessage Door Open\nTiggerEvent Bell"));
  QyMatrix44 placed;
  placed.m[3][1] = 2.0f;
  definition->SetMatrix(placed);

  // The smart pointer keeps the parent alive for the whole test, while the raw pointer only saves
  // casts.
  QyNodePtr parentHold(new QySgTransformNode);
  auto* parent = static_cast<QySgTransformNode*>(parentHold.Get());
  QySgNode* sibling = new QySgTransformNode;
  parent->AddChild(sibling);
  QyNodePtr made;
  definition->CreateInstance(made, 0, nullptr, parent);
  auto* script = dynamic_cast<QySgScriptNode*>(made.Get());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetParent(), parent);
  EXPECT_EQ(script->GetLocalMatrix().m[3][1], 2.0f);
  // The name argument above was null, so the instance takes its definition's name with ":0"
  // appended.
  EXPECT_STREQ(script->GetName(), "Intro:0");
  script->Trigger();

  script->SetLocalTimeScale(4.0f);  // not applied
  QyFrameState::SetFrameDelta(0.25f);
  // Two updates of 0.25 give 0.5; if the scale of 4 were applied, the result would be 2.0.
  script->UpdateTree(kUpdateMask);
  script->UpdateTree(kUpdateMask);
  EXPECT_EQ(script->GetLocalTime(), 0.5f);
  // Only the script's own subtree is updated, so its counting must not reach a node beside it.
  EXPECT_EQ(sibling->GetLocalTime(), 0.0f);

  // Reset while running: the time restarts at 0, the flags stay as they
  // were, and the node goes on counting.
  const std::uint32_t flags = script->GetBaseFlags();
  EXPECT_EQ(script->Reset(), 1);
  EXPECT_EQ(script->GetLocalTime(), 0.0f);
  EXPECT_EQ(script->GetBaseFlags(), flags);
  script->UpdateTree(kUpdateMask);
  EXPECT_EQ(script->GetLocalTime(), 0.25f);

  // Stopped, it keeps its time.
  script->StopTrigger();
  script->UpdateTree(kUpdateMask);
  EXPECT_EQ(script->GetLocalTime(), 0.25f);
  // Later tests share this static delta and would otherwise inherit 0.25.
  QyFrameState::SetFrameDelta(0.0f);
  parent->Detach();
}

// The node sits at x = 50 while the bounds hold the single point (1, 1, 1). If the node added its
// position, the maximum x would grow from 1 to 50.
TEST(QySgScriptNodeTest, AddsNothingToBounds) {
  QyNodePtr hold(new QySgScriptNode);
  auto* script = static_cast<QySgScriptNode*>(hold.Get());
  script->GetLocalMatrixForWrite()->m[3][0] = 50.0f;
  script->UpdateWorldMatrix();
  QyBounds bounds;
  bounds.AddPoint(QyVector3(1.0f, 1.0f, 1.0f));
  const QyBounds before = bounds;
  EXPECT_EQ(script->GetBounds(bounds), 1);
  EXPECT_EQ(bounds.GetLocalMin().x, before.GetLocalMin().x);
  EXPECT_EQ(bounds.GetLocalMax().x, before.GetLocalMax().x);
  EXPECT_EQ(bounds.GetWorldMax().x, before.GetWorldMax().x);
}

}  // namespace
