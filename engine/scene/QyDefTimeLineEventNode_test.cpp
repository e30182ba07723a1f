/*
 * Tests the timed event definition against a small world of message handlers. The cases cover the
 * registered attribute list, the conversion between message names and numbers in both directions,
 * the choices offered to the editor and the recording of a target node. Names are turned into
 * numbers when attributes are applied, and numbers back into names before attributes are
 * collected, so the two middle cases are mirror images.
 */
#include "engine/scene/QyDefTimeLineEventNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyStringArray.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyMessageManager.h"
#include "engine/scene/QyDefEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// Supplies each test with a fresh world and one event definition made in it. The world must stay
// declared before the definition, because members are initialised in declaration order and the
// definition's initialiser uses the world.
class QyDefTimeLineEventNodeTest : public ::testing::Test {
 protected:
  TimelineWorld world;
  QyDefTimeLineEventNode* def = world.MakeDefinition<QyDefTimeLineEventNode>("CueDef");
};

// The class's own attributes: name and type word, in registration order.
std::vector<std::pair<std::string, std::uint32_t>> OwnAttributes(const QyClassDesc* desc) {
  // Only the descriptor's own children are copied, so attributes of parent classes do not appear
  // in the result.
  std::vector<std::pair<std::string, std::uint32_t>> own;
  for (const QyAttribute* a : desc->GetAttributes().GetChildren())
    own.emplace_back(a->GetName().GetText(), a->GetType());
  return own;
}

TEST_F(QyDefTimeLineEventNodeTest, AttributesAreRegisteredInTheirOrderAndTypes) {
  using List = std::vector<std::pair<std::string, std::uint32_t>>;
  // The 22 entries follow the registration calls: three headings, eight numbers, three recipient
  // fields and eight names. Reordering those calls, or changing a type, breaks this comparison.
  const List timed = {{"Activation Message", 0x900},
                      {"StartSystemMessage", 0x10704},
                      {"StartSystemParam", 0x10704},
                      {"StartChildMessage", 0x10704},
                      {"StartChildParam", 0x10704},
                      {"Deactivation Message", 0x900},
                      {"EndSystemMessage", 0x10704},
                      {"EndSystemParam", 0x10704},
                      {"EndChildMessage", 0x10704},
                      {"EndChildParam", 0x10704},
                      {"System Message Target Node", 0x900},
                      {"Recipient", 10},
                      {"ClassId", 0x20004},
                      {"ManagerId", 0x20004},
                      {"m_sMessageIds0", 0x2000a},
                      {"m_sMessageIds1", 0x2000a},
                      {"m_sMessageIds2", 0x2000a},
                      {"m_sMessageIds3", 0x2000a},
                      {"m_sMessageParams0", 0x2000a},
                      {"m_sMessageParams1", 0x2000a},
                      {"m_sMessageParams2", 0x2000a},
                      {"m_sMessageParams3", 0x2000a}};
  EXPECT_EQ(OwnAttributes(QyDefTimeLineEventNode::StaticClassDesc()), timed);
  // The event without duration has only the two start slots. It therefore lacks the deactivation
  // heading and has four numbers and four names, 13 entries in all.
  const List instant = {{"Activation Message", 0x900},
                        {"StartSystemMessage", 0x10704},
                        {"StartSystemParam", 0x10704},
                        {"StartChildMessage", 0x10704},
                        {"StartChildParam", 0x10704},
                        {"System Message Target Node", 0x900},
                        {"Recipient", 10},
                        {"ClassId", 0x20004},
                        {"ManagerId", 0x20004},
                        {"m_sMessageIds0", 0x2000a},
                        {"m_sMessageIds1", 0x2000a},
                        {"m_sMessageParams0", 0x2000a},
                        {"m_sMessageParams1", 0x2000a}};
  EXPECT_EQ(OwnAttributes(QyDefEventNode::StaticClassDesc()), instant);
  // The window belongs to the base class alone, which is why "Start" and "Duration" are absent
  // from the two lists above.
  EXPECT_EQ(OwnAttributes(QyDefTimeLineEventNodeBase::StaticClassDesc()),
            (List{{"Event Time", 0x900}, {"Start", 6}, {"Duration", 6}}));
}

TEST_F(QyDefTimeLineEventNodeTest, AppliedNamesBecomeNumbers) {
  // A project file's entries, by name, as text.
  QyAttributeList list;
  auto* group = new QyAttribute;
  // The entries sit in a group that bears the class name, the same grouping that collecting
  // produces in the next test.
  group->SetName(QyString("QyDefTimeLineEventNode"));
  list.AddChild(group);
  // Slot 0 gets a known handler and message, slot 1 a known handler with an unknown message, and
  // slot 2 an unknown handler together with plain numbers. Slot 3 gets no entry.
  const char* entries[][2] = {{"m_sMessageIds0", "Sounds"},  {"m_sMessageParams0", "Ping"},
                              {"m_sMessageIds1", "Effects"}, {"m_sMessageParams1", "Nothing"},
                              {"m_sMessageIds2", "Unknown"}, {"m_sMessageParams2", "Play"},
                              {"EndSystemMessage", "7"},     {"EndSystemParam", "5"}};
  for (const auto& entry : entries) {
    auto* record = new QyAttribute;
    record->SetName(QyString(entry[0]));
    record->SetText(QyString(entry[1]));
    group->AddChild(record);
  }
  def->ApplyAttributes(&list);
  // The records were made with new, so they are deleted here. The checks below read only the
  // definition, which no longer needs the list.
  list.DeleteChildren();

  const QyEventMessageTable& messages = def->GetMessages();
  EXPECT_EQ(messages.GetMessage(QY_EVENT_START_SYSTEM), TimelineWorld::HandlerIndex("Sounds"));
  // "Ping" resolves to 1, its position among the messages of "Sounds"; the editor test finds it at
  // index 1 too.
  EXPECT_EQ(messages.GetParam(QY_EVENT_START_SYSTEM), 1u);
  EXPECT_EQ(messages.GetHandler(QY_EVENT_START_SYSTEM), &world.sounds);
  // A message the handler does not know: 0, which sends nothing.
  EXPECT_EQ(messages.GetMessage(QY_EVENT_START_CHILD), TimelineWorld::HandlerIndex("Effects"));
  EXPECT_EQ(messages.GetParam(QY_EVENT_START_CHILD), 0u);
  // A handler that does not exist: the numbers stay, no handler.
  EXPECT_EQ(messages.GetMessage(QY_EVENT_END_SYSTEM), 7u);
  // The 5 comes from the "EndSystemParam" text. The name "Play" does not replace it, because its
  // handler "Unknown" was not found.
  EXPECT_EQ(messages.GetParam(QY_EVENT_END_SYSTEM), 5u);
  EXPECT_EQ(messages.GetHandler(QY_EVENT_END_SYSTEM), nullptr);
}

// Slot 0 holds a valid pair, slot 1 a valid handler with a message number out of range, and slot 2
// a handler number out of range. A name that cannot be found becomes empty instead of keeping an
// older text.
TEST_F(QyDefTimeLineEventNodeTest, NumbersAreWrittenBackAsNamesBeforeCollecting) {
  QyEventMessageTable& messages = def->GetMessages();
  messages.SetMessage(QY_EVENT_START_SYSTEM, TimelineWorld::HandlerIndex("Effects"));
  messages.SetParam(QY_EVENT_START_SYSTEM, 3);
  messages.SetMessage(QY_EVENT_START_CHILD, TimelineWorld::HandlerIndex("Sounds"));
  messages.SetParam(QY_EVENT_START_CHILD, 9);      // past the handler's messages
  messages.SetMessage(QY_EVENT_END_SYSTEM, 5000);  // past every handler
  messages.SetParam(QY_EVENT_END_SYSTEM, 1);
  QyAttributeList collected;
  // Collecting also rewrites the names inside the definition, so the checks below can read them
  // straight from its message table.
  def->CollectChangedAttributes(&collected);
  EXPECT_STREQ(messages.GetHandlerName(QY_EVENT_START_SYSTEM).GetText(), "Effects");
  EXPECT_STREQ(messages.GetMessageName(QY_EVENT_START_SYSTEM).GetText(), "Fade");
  EXPECT_STREQ(messages.GetHandlerName(QY_EVENT_START_CHILD).GetText(), "Sounds");
  // Only the message name is lost: the handler number was valid, so "Sounds" is still written.
  EXPECT_TRUE(messages.GetMessageName(QY_EVENT_START_CHILD).IsEmpty());
  // Without a handler there is nothing to look the message up in, so param 1 yields an empty name
  // as well.
  EXPECT_TRUE(messages.GetHandlerName(QY_EVENT_END_SYSTEM).IsEmpty());
  EXPECT_TRUE(messages.GetMessageName(QY_EVENT_END_SYSTEM).IsEmpty());

  // The names are collected (texts always count as changed); the derived
  // numbers are not.
  std::vector<std::string> names;
  for (const QyAttribute* group : collected.GetChildren()) {
    // Collected attributes are grouped by class; groups of other classes are passed over.
    if (group->GetName().EqualsText("QyDefTimeLineEventNode"))
      for (const QyAttribute* a : group->GetChildren()) names.emplace_back(a->GetName().GetText());
  }
  // "ClassId" and "ManagerId" are missing because this test leaves them unchanged, whereas the
  // texts appear even when empty.
  EXPECT_EQ(names, (std::vector<std::string>{"Recipient", "m_sMessageIds0", "m_sMessageIds1",
                                             "m_sMessageIds2", "m_sMessageIds3", "m_sMessageParams0",
                                             "m_sMessageParams1", "m_sMessageParams2", "m_sMessageParams3"}));
  collected.DeleteChildren();
}

TEST_F(QyDefTimeLineEventNodeTest, EditorChoicesAndTargets) {
  // The message choices depend on the handler chosen for the same slot, so the number is set
  // before the choices are refreshed.
  def->GetMessages().SetMessage(QY_EVENT_START_CHILD, TimelineWorld::HandlerIndex("Sounds"));
  def->RefreshAttributeChoices();
  // The choices are read from the attributes of the class descriptor, not from the definition, so
  // they reflect the refresh just made for this definition.
  const QyAttribute* message =
      QyClassDesc::FindAttributeInChain(def->GetClassDesc(), QyString("EndChildMessage"));
  const QyAttribute* param =
      QyClassDesc::FindAttributeInChain(def->GetClassDesc(), QyString("StartChildParam"));
  ASSERT_NE(message, nullptr);
  ASSERT_NE(param, nullptr);
  QyStringArray handlers;
  QyListMessageHandlers(handlers);
  // The handler list is offered even for a slot with no handler set, here the end message to the
  // children.
  ASSERT_EQ(message->GetTexts().GetCount(), handlers.GetCount());
  // "Sounds" gives two choices, and the index of a choice is the number stored for it: "Ping" is
  // 1.
  ASSERT_EQ(param->GetTexts().GetCount(), 2);
  EXPECT_STREQ(param->GetTexts()[1].GetText(), "Ping");

  // The editor points the event at a node: its name, class and manager.
  QySgNode* target = TimelineWorld::Instance(world.MakeDefinition<QyDefTimelineNode>("T"), "Target", nullptr);
  // The target is stored as a name and two tags rather than a pointer, so the checks compare those
  // three values.
  def->SetTargetNode(target);
  EXPECT_STREQ(def->GetRecipient().m_strRecipient.GetText(), "Target");
  EXPECT_EQ(def->GetRecipient().m_uiClassId, QyMakeTag("QTLS"));
  EXPECT_EQ(def->GetRecipient().m_uiManagerId, QyMakeTag("QTLM"));
  // A plain node without a name still gives a recipient: the name becomes the placeholder "NoName"
  // and the manager tag becomes 0, replacing the values from the previous target.
  QyNodePtr unnamed(new QySgNode);
  def->SetTargetNode(unnamed.Get());
  EXPECT_STREQ(def->GetRecipient().m_strRecipient.GetText(), "NoName");
  EXPECT_EQ(def->GetRecipient().m_uiManagerId, 0u);
}

}  // namespace
