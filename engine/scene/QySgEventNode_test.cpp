/*
 * One event is driven through its whole life: messages and recipient are set on the definition, an
 * instance is made and triggered, and the world's log is compared with the expected words. The log
 * is cleared between phases, so each count belongs to a single trigger.
 */
#include "engine/scene/QySgEventNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/QyDefEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

TEST(QySgEventNodeTest, TriggerSendsTheStartMessagesOnce) {
  TimelineWorld world;
  auto* def = world.MakeDefinition<QyDefEventNode>("BangDef");
  def->GetMessages().SetHandlerName(QY_EVENT_START_SYSTEM, "Effects");
  def->GetMessages().SetMessageName(QY_EVENT_START_SYSTEM, "Play");
  def->GetMessages().SetHandlerName(QY_EVENT_START_CHILD, "Sounds");
  def->GetMessages().SetMessageName(QY_EVENT_START_CHILD, "Ping");
  def->GetMessages().ResolveNames();
  def->GetRecipient().m_uiManagerId = QyMakeTag("QTLM");
  def->GetRecipient().m_uiClassId = QyMakeTag("QTLS");
  def->GetRecipient().m_strRecipient.AssignText("Target");
  TimelineWorld::Instance(world.MakeDefinition<QyDefTimelineNode>("TargetDef"), "Target", nullptr);

  // Instancing comes after the definition is filled in, since the instance takes its recipient
  // from the definition at that moment.
  auto* bang = static_cast<QySgEventNode*>(TimelineWorld::Instance(def, "Bang", nullptr));
  EXPECT_STREQ(bang->GetRecipient().m_strRecipient.GetText(), "Target");  // copied at instancing
  EXPECT_EQ(bang->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
  auto* child = new QySgNode;
  child->SetName("Child");
  bang->AddChild(child);

  EXPECT_EQ(bang->Trigger(), 1);
  EXPECT_EQ(bang->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, QY_BASEFLAG_TRIGGERMASK);
  // The comparison also fixes the order: the recipient's entry first, then the child's, both with
  // the event as sender.
  const std::vector<RecordedMessage> sent = {
      {"Target", "Bang", QyEventMessageTable::PackWord(TimelineWorld::HandlerIndex("Effects"), 1)},
      {"Child", "Bang", QyEventMessageTable::PackWord(TimelineWorld::HandlerIndex("Sounds"), 1)}};
  EXPECT_EQ(world.log, sent);
  EXPECT_EQ(bang->Reset(), 1);
  bang->Update();  // not updated per frame: nothing is sent
  EXPECT_EQ(world.log.size(), 2u);

  // A cached recipient stays; one that cannot be resolved makes Trigger
  // return 0 without sending.
  bang->GetRecipient().m_uiClassId = 0;
  world.log.clear();
  EXPECT_EQ(bang->Trigger(), 1);
  EXPECT_EQ(world.log.size(), 2u);
  // Clearing the id on the definition before instancing gives the new event a recipient it cannot
  // resolve, and it has no earlier resolution to reuse.
  def->GetRecipient().m_uiClassId = 0;
  auto* unresolved = static_cast<QySgEventNode*>(TimelineWorld::Instance(def, "Unresolved", nullptr));
  world.log.clear();
  EXPECT_EQ(unresolved->Trigger(), 0);
  EXPECT_TRUE(world.log.empty());
}

}  // namespace
