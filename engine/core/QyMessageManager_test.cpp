#include "engine/core/QyMessageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "tests/support/TestPlatform.h"

// Reaches the queue's key and posting-order counter, which a test cannot
// drive to their ends through posts alone.
struct QyMessageManagerTestPeer {
  static std::uint64_t Key(float due, std::uint32_t order) { return QyMessageManager::MakeKey(due, order); }
  static float DueTime(std::uint64_t key) { return QyMessageManager::DueTimeOf(key); }
  static void SetNextPostOrder(QyMessageManager& messages, std::uint32_t order) {
    messages.m_uiNextPostOrder = order;
  }
};

namespace {

// A node that logs the parameter of every message it receives, then handles
// it as a node does; it answers the condition test with `answer`.
class ParameterLoggingNode : public QyNodeBase {
 public:
  ParameterLoggingNode(std::vector<std::uint32_t>* log, int answer = 1) : m_pLog(log), m_iAnswer(answer) {}
  void HandleMessage(const QyMessage& message) override {
    m_pLog->push_back(message.GetParameter());
    QyNodeBase::HandleMessage(message);
  }
  int CanReceiveMessage(const QyMessage& /*message*/) override {
    ++m_iAsked;
    return m_iAnswer;
  }
  int Reset() override {
    ++m_iResets;
    return QyNodeBase::Reset();
  }
  std::vector<std::uint32_t>* m_pLog;
  int m_iAnswer;
  int m_iAsked = 0;
  int m_iResets = 0;
};

// A manager with one handler of its own, standing before the message manager.
class HandlerManager : public QyManagerBase {
 public:
  HandlerManager() {
    m_Handler.SetName("CUSTOM");
    GetMessageHandlers().Add(&m_Handler);
  }
  QyMessageHandlerBase m_Handler;
};

class QyMessageManagerTest : public ::testing::Test {
 protected:
  QyMessageManagerTest() {
    QyManagerBase::RegisterClass();
    QyMessageManager::RegisterClass();
    Messages().Init();
  }
  ~QyMessageManagerTest() override { QyClassRegistry::Destroy(); }

  static QyMessageManager& Messages() { return QyMessageManager::Get(); }

  // Posts a message for `target` due at whole seconds + offset, carrying `parameter`.
  void Post(QyNodeBase* target, std::uint32_t seconds, float offset, std::uint32_t parameter,
            QyNodeBase* condition = nullptr) {
    QyMessage* message = Messages().NewMessage();
    message->SetTarget(target);
    message->SetCondition(condition);
    message->SetDueSeconds(seconds);
    message->SetDueOffset(offset);
    message->SetParameter(parameter);
    Messages().PostMessage(message);
  }
  // Sets the game time the queue compares with.
  void At(std::uint32_t seconds, float fraction) {
    clock.SetWholeSeconds(seconds);
    clock.SetFraction(fraction);
  }

  platform::ManualClock time;
  QyClockManager clock{&time};
  std::vector<std::uint32_t> log;
};

TEST_F(QyMessageManagerTest, BuiltInHandlersCarryTheirTables) {
  struct Table {
    QyMessageHandlerBase* handler;
    const char* name;
    std::vector<std::string> messages;
    std::vector<std::uint32_t> values;
  };
  const std::vector<std::string> baseNames = {"INVALID",
                                              "ENABLE",
                                              "ENABLE_ACTIVEUPDATE",
                                              "ENABLE_ACTIVERENDER",
                                              "ENABLE_ACTIVEUPDATE_ACTIVERENDER",
                                              "ACTIVEUPDATE",
                                              "ACTIVERENDER",
                                              "ACTIVEUPDATE_ACTIVERENDER"};
  const std::vector<std::uint32_t> baseValues = {0, 11, 12, 13, 14, 15, 16, 17};
  const Table tables[] = {
      {&Messages().GetBaseInHandler(), "BASEIN", baseNames, baseValues},
      {&Messages().GetBaseOutHandler(), "BASEOUT", baseNames, baseValues},
      {&Messages().GetCallbackHandler(),
       "CALLBACK",
       {"INVALID", "TRIGGER", "STOPTRIGGER", "RESET"},
       {0, 9, 10, 19}},
  };
  for (const Table& table : tables) {
    EXPECT_STREQ(table.handler->GetName().GetText(), table.name);
    EXPECT_EQ(table.handler->GetOwner(), &Messages());
    QyStringArray names;
    table.handler->ListMessageNames(names);
    ASSERT_EQ(names.GetCount(), static_cast<int>(table.messages.size())) << table.name;
    for (int i = 0; i < names.GetCount(); ++i) {
      EXPECT_STREQ(names[i].GetText(), table.messages[i].c_str());
      EXPECT_EQ(table.handler->GetMessageRecord(i).m_uiValue, table.values[i]);
      EXPECT_EQ(table.handler->FindMessage(table.messages[i].c_str()), static_cast<std::uint32_t>(i));
    }
  }
  EXPECT_EQ(Messages().GetBaseInHandler().FindMessage("ENABLE"), 1u);
  EXPECT_EQ(Messages().GetBaseInHandler().FindMessage("enable"), 0u);  // names compare exactly
  EXPECT_EQ(Messages().GetHeap().GetArenaSize(), 10240u);
  EXPECT_STREQ(Messages().GetName(), "QyMessageManager");
}

TEST_F(QyMessageManagerTest, HandlersSetClearAndCallByTheirMessageValues) {
  struct Case {
    QyMessageHandlerBase* handler;
    std::uint32_t index;
    std::uint32_t flagsBefore;
    std::uint32_t flagsAfter;
    int resets;
  };
  QyMessageHandlerBase* in = &Messages().GetBaseInHandler();
  QyMessageHandlerBase* out = &Messages().GetBaseOutHandler();
  QyMessageHandlerBase* callback = &Messages().GetCallbackHandler();
  const Case cases[] = {
      {in, 7, 0x0, 0x180, 0},     // ACTIVEUPDATE_ACTIVERENDER
      {in, 1, 0x80, 0x81, 0},     // ENABLE
      {in, 4, 0x0, 0x181, 0},     // ENABLE_ACTIVEUPDATE_ACTIVERENDER
      {in, 0, 0x0, 0x0, 0},       // INVALID
      {in, 8, 0x0, 0x0, 0},       // beyond the table: ignored
      {out, 1, 0x181, 0x180, 0},  // clears only the enabled bit
      {out, 7, 0x181, 0x1, 0},
      {callback, 1, 0x0, 0x181, 0},       // TRIGGER
      {callback, 2, 0x181, 0x0, 0},       // STOPTRIGGER
      {callback, 3, 0x0, 0x40000000, 1},  // RESET
      {callback, 4, 0x0, 0x0, 0},         // beyond the table: ignored
  };
  for (const Case& c : cases) {
    QyNodePtr node(new ParameterLoggingNode(&log));
    auto* target = static_cast<ParameterLoggingNode*>(node.Get());
    target->SetBaseFlags(c.flagsBefore);
    QyMessage message;
    message.SetTarget(target);
    message.SetHandler(c.handler);
    message.SetPackedWord(QyMessage::Pack(0, c.index, false));
    Messages().SendMessage(message);
    EXPECT_EQ(target->GetBaseFlags(), c.flagsAfter) << c.handler->GetName().GetText() << " " << c.index;
    EXPECT_EQ(target->m_iResets, c.resets);
  }
  // Without a target the handler itself receives it and does nothing.
  QyMessage untargeted;
  untargeted.SetHandler(callback);
  untargeted.SetPackedWord(QyMessage::Pack(0, 1, false));
  Messages().SendMessage(untargeted);
  QySendMessage(untargeted);
}

TEST_F(QyMessageManagerTest, HandlersAreFoundByNameAcrossTheManagers) {
  HandlerManager first;  // made last: heads the manager list
  ASSERT_EQ(QyApp::GetFirstManager(), &first);
  std::uint32_t index = 99;
  EXPECT_EQ(QyFindMessageHandler("CUSTOM", &index), &first.m_Handler);
  EXPECT_EQ(index, 0u);
  // The message manager follows; the clock manager after it has none.
  EXPECT_EQ(QyFindMessageHandler("BASEIN", &index), &Messages().GetBaseInHandler());
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(QyFindMessageHandler("CALLBACK", &index), &Messages().GetCallbackHandler());
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(QyFindMessageHandler("CALLBACK", nullptr), &Messages().GetCallbackHandler());
  index = 99;
  EXPECT_EQ(QyFindMessageHandler("callback", &index), nullptr);
  EXPECT_EQ(index, 99u);
  QyStringArray names;
  QyListMessageHandlers(names);
  ASSERT_EQ(names.GetCount(), 4);
  EXPECT_STREQ(names[0].GetText(), "CUSTOM");
  EXPECT_STREQ(names[3].GetText(), "CALLBACK");
}

TEST_F(QyMessageManagerTest, QueuedMessagesAreDeliveredByDueTimeThenPostingOrder) {
  QyNodePtr node(new ParameterLoggingNode(&log));
  At(10, 0.0f);
  Post(node.Get(), 10, 2.0f, 1);   // due 12
  Post(node.Get(), 10, 1.0f, 2);   // due 11: posted later, delivered earlier
  Post(node.Get(), 11, 0.0f, 3);   // due 11 as well: after 2
  Post(node.Get(), 10, -1.0f, 4);  // at once
  Post(node.Get(), 9, 0.5f, 5);    // already due: at once
  Post(node.Get(), 10, 2.0f, 6);   // due 12, after 1
  EXPECT_EQ(log, (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(Messages().GetQueuedCount(), 4u);
  EXPECT_EQ(node->GetRefCount(), 5);  // the handle's and four queued messages'

  struct Step {
    std::uint32_t seconds;
    float fraction;
    std::vector<std::uint32_t> delivered;
  };
  const Step steps[] = {
      {10, 0.99f, {4, 5}},
      {11, 0.0f, {4, 5, 2, 3}},
      {11, 0.5f, {4, 5, 2, 3}},
      {13, 0.0f, {4, 5, 2, 3, 1, 6}},  // every due message in one dispatch
  };
  for (const Step& step : steps) {
    At(step.seconds, step.fraction);
    Messages().Update();
    EXPECT_EQ(log, step.delivered) << step.seconds << "+" << step.fraction;
  }
  EXPECT_EQ(Messages().GetQueuedCount(), 0u);
  EXPECT_EQ(node->GetRefCount(), 1);
  EXPECT_EQ(Messages().GetHeap().GetBlocksInUse(), 0);
}

// Thousands of messages over a few due times (many ties), posted in rounds
// between partial dispatches: each dispatch delivers exactly what a stable
// sort by due time gives, in that order.
TEST_F(QyMessageManagerTest, ManyTiedMessagesKeepDueTimeThenPostingOrderAcrossDispatches) {
  QyNodePtr node(new ParameterLoggingNode(&log));
  struct Waiting {
    float due;
    std::uint32_t parameter;
  };
  std::vector<Waiting> model;
  std::uint32_t random = 12345;  // a fixed linear congruential sequence
  auto next = [&random](std::uint32_t range) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % range;
  };
  std::uint32_t parameter = 0;
  std::vector<std::uint32_t> expected;
  for (std::uint32_t now = 0; now < 40; now += 4) {
    At(now, 0.0f);
    for (int i = 0; i < 500; ++i) {
      const std::uint32_t seconds = now + 1 + next(12);
      const float offset = next(2) == 0 ? 0.0f : 0.5f;
      Post(node.Get(), seconds, offset, parameter);
      model.push_back(Waiting{static_cast<float>(seconds) + offset, parameter});
      ++parameter;
    }
    At(now + 4, 0.0f);
    Messages().DispatchDue();
    std::stable_sort(model.begin(), model.end(),
                     [](const Waiting& a, const Waiting& b) { return a.due < b.due; });
    std::size_t due = 0;
    while (due < model.size() && model[due].due <= static_cast<float>(now + 4)) {
      expected.push_back(model[due].parameter);
      ++due;
    }
    model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(due));
    ASSERT_EQ(log, expected) << "dispatch at " << now + 4;
    ASSERT_EQ(Messages().GetQueuedCount(), model.size());
  }
  EXPECT_EQ(Messages().Reset(), 1);
  EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(QyMessageManagerTest, ConditionsDecideQueuedMessagesOnly) {
  QyNodePtr node(new ParameterLoggingNode(&log));
  QyNodePtr refuses(new ParameterLoggingNode(&log, 0));
  auto* condition = static_cast<ParameterLoggingNode*>(refuses.Get());
  At(5, 0.0f);
  Post(node.Get(), 0, -1.0f, 1, condition);  // at once: the condition is not asked
  EXPECT_EQ(log, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(condition->m_iAsked, 0);

  Post(node.Get(), 6, 0.0f, 2, condition);
  At(6, 0.0f);
  Messages().DispatchDue();
  EXPECT_EQ(condition->m_iAsked, 1);
  EXPECT_EQ(log, (std::vector<std::uint32_t>{1}));  // dropped, not retried
  EXPECT_EQ(Messages().GetQueuedCount(), 0u);
  Messages().DispatchDue();
  EXPECT_EQ(condition->m_iAsked, 1);

  condition->m_iAnswer = 1;
  Post(node.Get(), 7, 0.0f, 3, condition);
  At(7, 0.0f);
  Messages().DispatchDue();
  EXPECT_EQ(log, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(refuses->GetRefCount(), 1);
}

// A node that posts more messages from inside its delivery.
class PostingNode : public QyNodeBase {
 public:
  explicit PostingNode(std::vector<std::uint32_t>* log) : m_pLog(log) {}
  void HandleMessage(const QyMessage& message) override {
    m_pLog->push_back(message.GetParameter());
    if (message.GetParameter() != 1) return;
    QyMessageManager& messages = QyMessageManager::Get();
    QyMessage* now = messages.NewMessage();
    now->SetTarget(this);
    now->SetDueOffset(-1.0f);
    now->SetParameter(2);
    messages.PostMessage(now);
    QyMessage* later = messages.NewMessage();
    later->SetTarget(this);
    later->SetDueSeconds(100);
    later->SetParameter(3);
    messages.PostMessage(later);
  }
  std::vector<std::uint32_t>* m_pLog;
};

TEST_F(QyMessageManagerTest, AHandlerMayPostWhileItsMessageIsDelivered) {
  QyNodePtr node(new PostingNode(&log));
  Post(node.Get(), 0, -1.0f, 1);
  EXPECT_EQ(log, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(Messages().GetQueuedCount(), 1u);
  // The same from a queued delivery.
  Post(node.Get(), 1, 0.0f, 1);
  At(1, 0.0f);
  Messages().DispatchDue();
  EXPECT_EQ(log, (std::vector<std::uint32_t>{1, 2, 1, 2}));
  EXPECT_EQ(Messages().GetQueuedCount(), 2u);
  EXPECT_EQ(Messages().Reset(), 1);
  EXPECT_EQ(Messages().GetQueuedCount(), 0u);
  EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(QyMessageManagerTest, AFullHeapNeverLosesAPostedMessage) {
  QyNodePtr node(new ParameterLoggingNode(&log));
  constexpr std::uint32_t kCount = 1000;
  for (std::uint32_t i = 0; i < kCount; ++i) Post(node.Get(), 1 + i / 10, 0.0f, i);
  EXPECT_EQ(Messages().GetQueuedCount(), kCount);
  EXPECT_GT(Messages().GetOverflowCount(), 0u);  // the 10,240-byte heap holds far fewer
  At(1000, 0.0f);
  Messages().DispatchDue();
  ASSERT_EQ(log.size(), kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(log[i], i);
  EXPECT_EQ(Messages().GetOverflowCount(), 0u);
  EXPECT_EQ(Messages().GetHeap().GetBlocksInUse(), 0);
  EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(QyMessageManagerTest, PooledMessagesAreReusedAcrossBurstsInDeliveryOrder) {
  QyNodePtr node(new ParameterLoggingNode(&log));
  constexpr std::uint32_t kCount = 3000;  // beyond the heap and one pool chunk
  for (int round = 0; round < 3; ++round) {
    log.clear();
    At(0, 0.0f);
    // Due times in a scrambled order, several messages per time.
    for (std::uint32_t i = 0; i < kCount; ++i) Post(node.Get(), 1 + (i * 7919u) % 500u, 0.0f, i);
    At(1000, 0.0f);
    Messages().DispatchDue();
    ASSERT_EQ(log.size(), kCount);
    // Earliest first, and among equal times in posting order.
    for (std::uint32_t i = 1; i < kCount; ++i) {
      const std::uint32_t a = log[i - 1];
      const std::uint32_t b = log[i];
      const std::uint32_t dueA = (a * 7919u) % 500u;
      const std::uint32_t dueB = (b * 7919u) % 500u;
      ASSERT_TRUE(dueA < dueB || (dueA == dueB && a < b)) << i;
    }
    EXPECT_EQ(Messages().GetOverflowCount(), 0u);
    // The chunks of the first burst serve the later ones.
    EXPECT_EQ(Messages().GetPoolChunkCount(), 3u);
  }
  EXPECT_EQ(node->GetRefCount(), 1);
}

TEST_F(QyMessageManagerTest, MessagesWithoutReceiverAreDroppedAndShutdownEmptiesTheQueue) {
  QyMessage* nowhere = Messages().NewMessage();
  nowhere->SetDueOffset(-1.0f);
  Messages().PostMessage(nowhere);
  EXPECT_EQ(Messages().GetHeap().GetBlocksInUse(), 0);

  QyNodePtr node(new ParameterLoggingNode(&log));
  Post(node.Get(), 50, 0.0f, 1);
  Post(node.Get(), 60, 0.0f, 2);
  EXPECT_EQ(node->GetRefCount(), 3);
  Messages().Shutdown();
  EXPECT_EQ(Messages().GetQueuedCount(), 0u);
  EXPECT_EQ(node->GetRefCount(), 1);
  EXPECT_EQ(Messages().GetHeap().GetArenaSize(), 0u);
  EXPECT_TRUE(log.empty());
}

TEST_F(QyMessageManagerTest, QueueKeysOrderDueTimesThenPostingOrderAcrossTheCounterWrap) {
  // Keys order as the due times do (0 and -0 alike), then by posting order,
  // and give the due time back.
  const float times[] = {
      -std::numeric_limits<float>::infinity(), -2.5f, -1e-30f, 0.0f, 1e-30f, 1.0f, 1.5f, 3e38f,
      std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0; i < std::size(times); ++i) {
    EXPECT_EQ(QyMessageManagerTestPeer::DueTime(QyMessageManagerTestPeer::Key(times[i], 7)), times[i]);
    EXPECT_LT(QyMessageManagerTestPeer::Key(times[i], 7), QyMessageManagerTestPeer::Key(times[i], 8));
    if (i + 1 < std::size(times)) {
      EXPECT_LT(QyMessageManagerTestPeer::Key(times[i], 0xFFFFFFFFu),
                QyMessageManagerTestPeer::Key(times[i + 1], 0))
          << times[i];
    }
  }
  EXPECT_EQ(QyMessageManagerTestPeer::Key(-0.0f, 3), QyMessageManagerTestPeer::Key(0.0f, 3));

  // Posts that run the 32-bit posting order past its end keep their order:
  // the waiting messages are numbered again first.
  QyNodePtr node(new ParameterLoggingNode(&log));
  At(10, 0.0f);
  QyMessageManagerTestPeer::SetNextPostOrder(Messages(), 0xFFFFFFFFu - 3);
  for (std::uint32_t i = 0; i < 8; ++i) Post(node.Get(), 11 + i % 2, 0.0f, i);  // due 11 or 12
  At(12, 0.0f);
  Messages().DispatchDue();
  EXPECT_EQ(log, (std::vector<std::uint32_t>{0, 2, 4, 6, 1, 3, 5, 7}));
}

}  // namespace
