/*
 * Checks when a timed event sends its messages, to whom and in what order. The fixture hangs the
 * event under a timeline, and most tests set that timeline's time by hand before calling the
 * event's Update, so time can jump forwards or backwards at will; the last test runs the frame
 * walk instead. What was sent is read from the world's message log, which grows until a test
 * clears it. The inside mark stays in the event between updates, so the order of the times
 * matters.
 */
#include "engine/scene/QySgTimeLineEventNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySgTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// A timeline "Show" with a timed event "Flash" (window 1..3) under it; the
// event's recipient is the timeline "Target"; the event has two plain
// children, "A" and "B". Start messages: Effects/Play to the recipient,
// Sounds/Ping to the children; end messages: Effects/Stop and Effects/Fade.
class QySgTimeLineEventNodeTest : public ::testing::Test {
 protected:
  QySgTimeLineEventNodeTest() {
    timelineDef = world.MakeDefinition<QyDefTimelineNode>("ShowDef");
    eventDef = world.MakeDefinition<QyDefTimeLineEventNode>("FlashDef");
    eventDef->SetStart(1.0f);
    eventDef->SetDuration(2.0f);
    QyEventMessageTable& messages = eventDef->GetMessages();
    // The rows follow the slot numbers: start to the recipient, start to the children, end to the
    // recipient, end to the children. Swapping two rows would swap who gets which message.
    const char* names[][2] = {
        {"Effects", "Play"}, {"Sounds", "Ping"}, {"Effects", "Stop"}, {"Effects", "Fade"}};
    for (std::uint32_t slot = 0; slot < QY_EVENT_SLOT_COUNT; ++slot) {
      messages.SetHandlerName(slot, names[slot][0]);
      messages.SetMessageName(slot, names[slot][1]);
    }
    // Runs once all slots have their names. The tests then expect parameter 1 for Play and Ping, 2
    // for Stop and 3 for Fade.
    messages.ResolveNames();
    eventDef->GetRecipient().m_uiManagerId = QyMakeTag("QTLM");
    eventDef->GetRecipient().m_uiClassId = QyMakeTag("QTLS");
    eventDef->GetRecipient().m_strRecipient.AssignText("Target");

    // The recipient is stored as a name and looked up during the event's update, so Target has to
    // exist by then, not when the name is set.
    target = TimelineWorld::Instance(timelineDef, "Target", nullptr);
    show = static_cast<QySgTimelineNode*>(TimelineWorld::Instance(timelineDef, "Show", nullptr));
    event = static_cast<QySgTimeLineEventNode*>(TimelineWorld::Instance(eventDef, "Flash", show));
    // The children are added in the order in which the tests expect their messages, and their
    // names identify them in the log.
    for (const char* name : {"A", "B"}) {
      auto* child = new QySgNode;
      child->SetName(name);
      event->AddChild(child);
    }
  }

  // The handler's index is looked up by name, so the expected words do not depend on the order in
  // which handlers are registered.
  std::uint32_t Word(const char* handler, std::uint32_t param) const {
    return QyEventMessageTable::PackWord(TimelineWorld::HandlerIndex(handler), param);
  }
  // One update of the event at each timeline time; for each, the packed
  // words sent to the recipient.
  std::vector<std::vector<std::uint32_t>> Run(const std::vector<float>& times) {
    std::vector<std::vector<std::uint32_t>> sent;
    for (float t : times) {
      // Clearing here keeps each entry of the result to the messages of a single update.
      world.log.clear();
      show->SetLocalTime(t);
      event->Update();
      std::vector<std::uint32_t> words;
      for (const RecordedMessage& m : world.log)
        if (m.target == "Target") words.push_back(m.packed);
      sent.push_back(words);
    }
    return sent;
  }

  TimelineWorld world;
  QyDefTimelineNode* timelineDef = nullptr;
  QyDefTimeLineEventNode* eventDef = nullptr;
  QySgNode* target = nullptr;
  QySgTimelineNode* show = nullptr;
  QySgTimeLineEventNode* event = nullptr;
};

// Both bounds are exclusive. With the window 1..3, time 1 does not start it and time 3 does not
// end it; 1.5 sends Play and 3.5 sends Stop. A duration of 0 or -1 leaves no time between start
// and end, so the event is never inside and has nothing to end. A jump from 0.5 to 4 skips the
// window for the same reason.
TEST_F(QySgTimeLineEventNodeTest, TheWindowOpensAndClosesStrictly) {
  const std::uint32_t play = Word("Effects", 1);
  const std::uint32_t stop = Word("Effects", 2);
  using Sent = std::vector<std::vector<std::uint32_t>>;
  const struct Case {
    const char* what;
    float start, duration;
    std::vector<float> times;
    Sent expected;
  } cases[] = {
      {"enter and leave", 1, 2, {0, 1, 1.5f, 3, 3.5f}, {{}, {}, {play}, {}, {stop}}},
      {"start 0 fires above 0 only", 0, 1, {0, 0.1f}, {{}, {play}}},
      {"empty window", 1, 0, {0.5f, 1, 1.5f}, {{}, {}, {}}},
      {"negative duration", 1, -1, {0.5f, 0.9f, 1.5f}, {{}, {}, {}}},
      {"jump over the window", 1, 2, {0.5f, 4}, {{}, {}}},
      {"jump from inside past the end", 1, 2, {1.5f, 4}, {{play}, {stop}}},
      {"back before start re-arms silently", 1, 2, {1.5f, 0.5f, 1.5f, 2}, {{play}, {}, {play}, {}}},
  };
  for (const Case& c : cases) {
    // The inside mark outlives a case: the second one stops at 0.1, still inside its window. Each
    // case has to begin outside.
    event->Reset();
    eventDef->SetStart(c.start);
    eventDef->SetDuration(c.duration);
    EXPECT_EQ(Run(c.times), c.expected) << c.what;
  }
}

TEST_F(QySgTimeLineEventNodeTest, StartAndEndGoToTheRecipientThenEachChildInOrder) {
  show->SetLocalTime(2.0f);
  event->Update();
  EXPECT_EQ(event->GetInside(), 1u);
  EXPECT_EQ(event->GetResolvedRecipient(), target);
  // Each entry holds the receiver's name, the event's own name and the packed word. Comparing the
  // whole log checks the order and also that nothing else was sent.
  const std::vector<RecordedMessage> start = {{"Target", "Flash", Word("Effects", 1)},
                                              {"A", "Flash", Word("Sounds", 1)},
                                              {"B", "Flash", Word("Sounds", 1)}};
  EXPECT_EQ(world.log, start);
  world.log.clear();
  show->SetLocalTime(3.5f);
  event->Update();
  EXPECT_EQ(event->GetInside(), 0u);
  const std::vector<RecordedMessage> end = {{"Target", "Flash", Word("Effects", 2)},
                                            {"A", "Flash", Word("Effects", 3)},
                                            {"B", "Flash", Word("Effects", 3)}};
  EXPECT_EQ(world.log, end);
}

// A silenced message does not hold up the window: the recipient gets no start message, yet the
// event goes inside, so the recipient still gets its end message at time 4, past the end at 3.
TEST_F(QySgTimeLineEventNodeTest, AParamOfZeroSendsNothingForItsMessage) {
  eventDef->GetMessages().SetParam(QY_EVENT_START_SYSTEM, 0);
  eventDef->GetMessages().SetParam(QY_EVENT_END_CHILD, 0);
  show->SetLocalTime(2.0f);
  event->Update();
  // Two entries remain of the usual three, those of A and B.
  ASSERT_EQ(world.log.size(), 2u);
  EXPECT_EQ(world.log[0].target, "A");
  world.log.clear();
  show->SetLocalTime(4.0f);
  event->Update();
  ASSERT_EQ(world.log.size(), 1u);
  EXPECT_EQ(world.log[0].target, "Target");
}

TEST_F(QySgTimeLineEventNodeTest, RecipientResolution) {
  QyEventRecipient& recipient = eventDef->GetRecipient();
  // No manager tag, or no manager with that tag listing the class: the
  // whole update stops, children included.
  for (const auto& [manager, cls] :
       {std::pair{0u, QyMakeTag("QTLS")}, std::pair{QyMakeTag("QTLM"), 0u},
        std::pair{QyMakeTag("QXXM"), QyMakeTag("QTLS")}, std::pair{QyMakeTag("QTLM"), QyMakeTag("QXXS")}}) {
    recipient.m_uiManagerId = manager;
    recipient.m_uiClassId = cls;
    Run({2.0f});
    EXPECT_TRUE(world.log.empty());
    // Resolution comes before the window test, so a stopped update leaves the event outside. The
    // start is put off rather than lost, and the next case can try again at the same time.
    EXPECT_EQ(event->GetInside(), 0u);
  }
  // A name the manager does not know: the system message goes to the
  // handler without a node; the node is looked up again next time.
  recipient.m_uiManagerId = QyMakeTag("QTLM");
  recipient.m_uiClassId = QyMakeTag("QTLS");
  recipient.m_strRecipient.AssignText("later");
  show->SetLocalTime(2.0f);
  event->Update();
  // One message to the handler without a node, then one each to A and B. The log was empty before
  // this update.
  ASSERT_EQ(world.log.size(), 3u);
  EXPECT_EQ(world.log[0].target, "-");
  QySgNode* later = TimelineWorld::Instance(timelineDef, "LATER", nullptr);
  // The event is already inside and sends nothing new, but it resolves its recipient on each
  // update, so the node made since then is found.
  event->Update();
  EXPECT_EQ(event->GetResolvedRecipient(), later);  // found ignoring case, and kept
  // An empty name: no recipient.
  recipient.m_strRecipient = QyString();
  event->Update();
  EXPECT_EQ(event->GetResolvedRecipient(), nullptr);
}

TEST_F(QySgTimeLineEventNodeTest, WithoutParentOrDefinitionNothingHappens) {
  // The orphan has a definition but no parent; the bare node below has a parent but no definition.
  // Either lack alone ends the update.
  QyNodePtr orphan;
  eventDef->CreateInstance(orphan, 0, "Orphan", nullptr);
  static_cast<QySgTimeLineEventNode*>(orphan.Get())->Update();
  QyNodePtr bare(new QySgTimeLineEventNode);
  show->AddChild(static_cast<QySgNode*>(bare.Get()));
  show->SetLocalTime(2.0f);
  static_cast<QySgTimeLineEventNode*>(bare.Get())->Update();
  EXPECT_TRUE(world.log.empty());
  static_cast<QySgNode*>(bare.Get())->Destroy(1);
  static_cast<QySgNode*>(orphan.Get())->Detach();
}

TEST_F(QySgTimeLineEventNodeTest, EventsSeeTheTimeOfThePreviousFrameInTheWalk) {
  show->Trigger();
  event->Trigger();
  // Multiples of 0.75 are exact in a float, so the fifth frame sees exactly 3, the end of the
  // window, and must not send the end message yet.
  QyFrameState::SetFrameDelta(0.75f);
  std::vector<std::size_t> messagesPerFrame;
  for (int frame = 0; frame < 6; ++frame) {
    world.log.clear();
    show->UpdateTree(QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE);
    messagesPerFrame.push_back(world.log.size());
  }
  // Times seen: 0, 0.75, 1.5 (start), 2.25, 3 (still inside), 3.75 (end).
  EXPECT_EQ(messagesPerFrame, (std::vector<std::size_t>{0, 0, 3, 0, 0, 3}));
  // Six steps of 0.75. The event last saw 3.75, one step less, because the walk updates it before
  // its timeline.
  EXPECT_FLOAT_EQ(show->GetLocalTime(), 4.5f);
  // Reset rewinds the event: it is outside and its time is 0.
  show->SetLocalTime(2.0f);
  event->Update();
  event->Reset();
  EXPECT_EQ(event->GetInside(), 0u);
}

}  // namespace
