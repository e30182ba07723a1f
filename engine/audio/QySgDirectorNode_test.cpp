#include "engine/audio/QySgDirectorNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/QyDefDirectorNode.h"
#include "engine/common/QyRand.h"
#include "tests/support/AudioTestWorld.h"

namespace {

// A child that records when it is triggered and counts as active until the
// test finishes it.
class Child : public QySgTransformNode {
 public:
  Child(std::string label, std::vector<std::string>* log) : m_label(std::move(label)), m_log(log) {
    // A new child must start out idle, or the schedule would skip it as already playing.
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK));
  }
  // The label is logged first; the base class then marks the child as triggered, which makes it
  // count as active until Finish.
  int Trigger() override {
    m_log->push_back(m_label);
    return QySgTransformNode::Trigger();
  }
  // Clearing this one bit is enough, since a child counts as active only with the whole mask set.
  void Finish() { SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED)); }

 private:
  std::string m_label;
  // Borrowed from the fixture, not owned.
  std::vector<std::string>* m_log;
};

class QySgDirectorNodeTest : public ::testing::Test {
 protected:
  QySgDirectorNode* Make(std::uint32_t method, std::uint32_t children) {
    definition = QyNodePtr(new QyDefDirectorNode);
    auto* d = static_cast<QyDefDirectorNode*>(definition.Get());
    d->SetScheduleMethod(method);
    d->CreateInstance(director, 0, "director", nullptr);
    auto* node = static_cast<QySgDirectorNode*>(director.Get());
    // Without this flag the director would suspend itself after the first child. The default flags
    // stay on, including the wait for the current child.
    node->m_uiFlags |= QY_DIRFLAG_AUTORETRIGGER;
    for (std::uint32_t i = 0; i < children; ++i) {
      auto* child = new Child(std::string(1, static_cast<char>('A' + i)), &log);
      node->AddChild(child);
      kids.push_back(child);
    }
    return node;
  }
  // Runs frames, finishing each triggered child at once, until `count` triggers.
  std::string Run(QySgDirectorNode* node, std::size_t count) {
    // The frame cap ends the loop when the wanted count is not reached, so a broken schedule fails
    // the comparison instead of hanging.
    for (int frame = 0; frame < 200 && log.size() < count; ++frame) {
      node->Update();
      for (Child* child : kids) child->Finish();
    }
    std::string order;
    for (const std::string& label : log) order += label;
    return order;
  }
  void TearDown() override {
    if (director) director->Detach();
    if (definition) definition->Detach();
  }

  AudioTestWorld world;
  QyNodePtr definition;
  QyNodePtr director;
  // Plain pointers to children added to the director, so the list is cleared before a test
  // replaces that director.
  std::vector<Child*> kids;
  std::vector<std::string> log;
};

TEST_F(QySgDirectorNodeTest, SchedulesInOrder) {
  struct Case {
    std::uint32_t method;
    const char* order;
  };
  // Back and forth plays the end children once per turn, while the cyclic method goes from C
  // straight to A. Nine triggers are enough to show two turns or three full rounds.
  for (const Case& c :
       {Case{QY_DN_ACTIVATE_PINGPONG, "ABCBABCBA"}, Case{QY_DN_ACTIVATE_CYCLIC, "ABCABCABC"}}) {
    log.clear();
    kids.clear();
    if (director) director->Detach();
    QySgDirectorNode* node = Make(c.method, 3);
    EXPECT_EQ(Run(node, 9), c.order) << c.method;
  }
}

TEST_F(QySgDirectorNodeTest, AllTriggersEveryChildAtOnce) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_ALL, 3);
  node->Update();  // conditions met
  node->Update();  // active: all
  // The log already holds three entries, so Run takes no further step and only joins the labels.
  EXPECT_EQ(Run(node, 3), "ABC");
  EXPECT_EQ(node->GetCurrentSound(), nullptr);
}

TEST_F(QySgDirectorNodeTest, RandomNeverRepeatsAndNeverStartsWithTheFirst) {
  QySRand(11);
  for (int round = 0; round < 5; ++round) {
    log.clear();
    kids.clear();
    if (director) director->Detach();
    QySgDirectorNode* node = Make(QY_DN_ACTIVATE_RANDOM, 4);
    const std::string order = Run(node, 30);
    ASSERT_EQ(order.size(), 30u);
    EXPECT_NE(order[0], 'A');
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << order;
    // Reset sets the stored random index back to 0, which rules out the first child for the next
    // pick as well.
    node->Reset();
    log.clear();
    EXPECT_NE(Run(node, 1), "A") << "after a reset";
  }
}

TEST_F(QySgDirectorNodeTest, ALoneRandomChildPlaysEveryOtherTry) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_RANDOM, 1);
  int frames = 0;
  // Three updates are needed: the first passes the conditions, the second draws index 1 and finds
  // no child, the third draws index 0.
  while (log.empty() && frames < 10) {
    node->Update();
    ++frames;
  }
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(Run(node, 3), "AAA");
}

TEST_F(QySgDirectorNodeTest, WaitingForTheChildUnlessTold) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_CYCLIC, 3);
  // The second update triggers A and the third makes the director active again; the remaining
  // three are held back because A is still active.
  for (int i = 0; i < 6; ++i) node->Update();  // nobody finishes
  EXPECT_EQ(log.size(), 1u) << "waits while the first still plays";
  node->m_uiFlags &= ~QY_DIRFLAG_WAITFORCHILD;
  // The director is already active, so the first of these updates triggers B and the third
  // triggers C.
  for (int i = 0; i < 4; ++i) node->Update();
  EXPECT_EQ(log.size(), 3u) << "the others start while it plays";
}

TEST_F(QySgDirectorNodeTest, LeavingTheRadiusStopsActivatingWithoutStoppingChildren) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_CYCLIC, 2);
  auto* d = static_cast<QyDefDirectorNode*>(definition.Get());
  d->m_uiFlags |= QY_DIRDEFFLAG_STOPWHENOUTOFRANGE | QY_DIRDEFFLAG_TRIGGERWHENINRANGE;
  node->Update();
  node->Update();
  ASSERT_EQ(log.size(), 1u);
  // The active radius is 5, so a distance of 100 is far outside. The director is waiting to
  // activate again at this point, and the trigger condition turns it away.
  world.audio.SetListenerPosition(100.0f, 0.0f, 0.0f);
  node->Update();
  node->Update();
  EXPECT_EQ(node->m_uiState, QY_SGDIR_TRIGGERCONDITIONSNOTMET);
  EXPECT_EQ(kids[0]->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, QY_BASEFLAG_TRIGGERMASK) << "still playing";
  EXPECT_FLOAT_EQ(node->m_fCurrentActiveRadius, 5.0f);
}

TEST_F(QySgDirectorNodeTest, TriggerAndReset) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_CYCLIC, 2);
  node->m_uiFlags &= ~QY_DIRFLAG_AUTORETRIGGER;
  // The two updates inside Trigger are enough to reach A, as no delay is set.
  EXPECT_EQ(node->Trigger(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));
  EXPECT_EQ(node->m_uiState, QY_SGDIR_SUSPENDED);
  EXPECT_EQ(node->m_uiTriggerCount, 0u) << "reset when inactive";
  node->Reset();
  EXPECT_EQ(node->GetCurrentSound(), nullptr);
  EXPECT_EQ(kids[0]->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  EXPECT_EQ(node->m_uiState, QY_SGDIR_WAITINGTOACTIVATE);
  EXPECT_TRUE(node->m_uiFlags & QY_DIRFLAG_FIRSTACTIVATION);
}

TEST_F(QySgDirectorNodeTest, TriggerLimitWithoutResetDisablesTheDirector) {
  QySgDirectorNode* node = Make(QY_DN_ACTIVATE_CYCLIC, 2);
  node->m_uiFlags &= ~QY_DIRFLAG_RESETTRIGGERLIMIT;
  node->m_uiTriggerLimit = 2;
  Run(node, 2);
  // The first update makes the director active. The second finds 2 >= 2, clears the enabled bit
  // and still triggers a child, which ends the loop.
  for (int i = 0; i < 4 && log.size() < 3; ++i) {
    node->Update();
    for (Child* child : kids) child->Finish();
  }
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  EXPECT_EQ(log.size(), 3u) << "once more after disabling itself, as without trigger conditions";
}

}  // namespace
