/*
 * Drives the reference counting, naming, flag messages and stored-block loading of QyNodeBase, and
 * the handle QyNodePtr, through their public calls. Nodes that are meant to die are made with new
 * and report to a log or counter owned by the test, which can still be read once the node is gone.
 * Nodes on the stack are kept away from the releases that would delete them. Loaded objects are
 * built from byte blocks made by StoredBlockWriter: LoadStoredBlock must accept the block first,
 * and FixupPointers then gives its name slots a meaning.
 */
#include "engine/core/QyNodeBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Records its release hook and its destruction in a shared log.
class LifetimeLoggingNode : public QyNodeBase {
 public:
  explicit LifetimeLoggingNode(std::vector<std::string>* log) : m_log(log) {}
  ~LifetimeLoggingNode() override { m_log->push_back("destroyed"); }
  // A heap node's last release calls this hook through CallOnRelease and then
  // QyNodeBase::OnRelease directly. The second call bypasses this override, so the log gets a
  // single "OnRelease".
  void OnRelease() override {
    m_log->push_back("OnRelease");
    QyNodeBase::OnRelease();
  }

 private:
  // Not owned. The destructor writes to it, so the log must outlive the node.
  std::vector<std::string>* m_log;
};

// Overriding Discard to count calls lets the user data live on the test's stack, where it must not
// be deleted.
class DiscardCounter : public QyDummyBaseClass {
 public:
  explicit DiscardCounter(int* count) : m_count(count) {}
  void Discard() override { ++*m_count; }

 private:
  int* m_count;
};

TEST(QyNodeBaseTest, NewObjectHasTheDocumentedDefaults) {
  QyNodeBase node;
  EXPECT_EQ(node.GetClassId().m_uiTag, 0x4B554D51u);
  EXPECT_EQ(node.GetClassId().m_uiBlockSize, 0u);
  EXPECT_EQ(node.GetClassId().m_uiInstanceSize, 0u);
  // 0x40080381 is first update due (0x40000000), unlisted (0x80000), shown (0x200) and the trigger
  // bits (0x181).
  EXPECT_EQ(node.GetBaseFlags(), 0x40080381u);
  EXPECT_EQ(node.GetUid(), 0x4B554D51u);
  EXPECT_EQ(node.GetName(), nullptr);
  EXPECT_EQ(node.GetSecondName(), nullptr);
  EXPECT_EQ(node.GetSecondFlags(), 31u);
  EXPECT_EQ(node.GetRefCount(), 0);
  EXPECT_EQ(node.GetFixupCount(), 0u);
  EXPECT_EQ(node.GetWord76(), 0xFFFFFFFFu);
  EXPECT_EQ(node.Self(), &node);
  EXPECT_TRUE(node.FixupPointers());  // nothing to relocate
}

TEST(QyNodeBaseTest, HeapObjectSurvivesFirstReleaseAndDiesAtTheSecond) {
  std::vector<std::string> log;
  auto* node = new LifetimeLoggingNode(&log);
  QyNodePtr first(node);
  QyNodePtr second(first);
  EXPECT_EQ(node->GetRefCount(), 2);
  EXPECT_EQ(first.Release(), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(first);
  // The count goes from 1 to 0 and the node deletes itself, so node dangles from here on and just
  // the log is examined.
  EXPECT_EQ(second.Release(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"OnRelease", "destroyed"}));
  EXPECT_EQ(second.Release(), 0);  // an empty handle releases nothing
}

TEST(QyNodeBaseTest, LastReleaseDiscardsUserData) {
  int discarded = 0;
  DiscardCounter data(&discarded);
  auto* node = new QyNodeBase;
  node->SetUserData(&data);
  // A new object starts at 0. Without this reference the release below would reach -1 and be
  // reported as fatal instead of ending the object.
  node->AddRef();
  EXPECT_EQ(QyRelease(node), 0);
  // The base OnRelease runs twice during a heap object's last release. It sets the user-data
  // pointer to null before calling Discard, so the second run finds nothing and the count stays 1.
  EXPECT_EQ(discarded, 1);
}

TEST(QyNodeBaseTest, ReleaseWithoutReferenceIsFatalOnHeapObjectAndIgnoredOnLoadedOne) {
  ScopedThrowingFatalReporter reporter;
  QyNodeBase heap;
  // The count goes from 0 to -1, which a heap object reports as fatal. The reporter turns that
  // report into an exception the test can catch.
  EXPECT_THROW(heap.Release(), QyFatalException);

  QyNodeBase loaded;
  // With a stored count of 0 the releases go straight below zero, past the value 1 at which a
  // loaded object is deleted. That is why this one can stand on the stack.
  ASSERT_TRUE(loaded.LoadStoredBlock(StoredBlockWriter().U32(QyNodeBase::STORED_REF_COUNT, 0).Finish()));
  EXPECT_EQ(loaded.Release(), -1);
  EXPECT_EQ(loaded.Release(), -2);
}

TEST(QyNodeBaseTest, LoadedObjectEndsWhenOnlyItsBlockReferenceIsLeft) {
  std::vector<std::string> log;
  auto* node = new LifetimeLoggingNode(&log);
  StoredBlockWriter writer;
  const std::uint32_t name = writer.AppendText("Loaded");
  writer.Fixup(QyNodeBase::STORED_NAME, name);
  ASSERT_TRUE(node->LoadStoredBlock(writer.Finish()));
  ASSERT_TRUE(node->FixupPointers());
  EXPECT_EQ(node->GetRefCount(), 1);  // the block's own reference

  QyNodePtr holder(node);    // count 2
  node->SetName("renamed");  // ignored on a loaded object
  EXPECT_STREQ(node->GetName(), "Loaded");
  // The returned 1 is the block's own reference, yet the object has already been deleted: for a
  // loaded object, reaching 1 is the end. Neither node nor its name may be used after this.
  EXPECT_EQ(holder.Release(), 1);
  // The hook ran and the object's storage went; its texts were in the block.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "OnRelease");
}

// Deletion is tied to a release that leaves 1. Starting from 1, the release leaves 0 and skips
// that case, so the stack object is not deleted.
TEST(QyNodeBaseTest, LoadedObjectAtZeroIsLeftAlone) {
  QyNodeBase node;
  ASSERT_TRUE(node.LoadStoredBlock(StoredBlockWriter().Finish()));
  EXPECT_EQ(node.Release(), 0);  // count 1 -> 0: nothing happens
}

TEST(QyNodeBaseTest, SetNameSkipsLeadingBlanksAndHighBytes) {
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {
      {"  word", "word"},       {"", ""}, {"   ", ""}, {"\t\n\x01name", "name"},
      {"\xE9\xFFname", "name"},  // bytes from 128 up count as below 33
      {"a b ", "a b "},          // only leading bytes are skipped
  };
  QyNodeBase node;
  for (const Case& c : cases) {
    node.SetName(c.text);
    // Blank text still gives a name: for three spaces the skip stops at the terminator and a
    // one-byte empty string is stored. Null alone means no name.
    ASSERT_NE(node.GetName(), nullptr) << c.text;
    EXPECT_STREQ(node.GetName(), c.stored);
    node.SetSecondName(c.text);
    EXPECT_STREQ(node.GetSecondName(), c.stored);
  }
  node.SetName(nullptr);
  EXPECT_EQ(node.GetName(), nullptr);
}

TEST(QyNodeBaseTest, TriggerAndStopTriggerSetAndClearTheActiveBits) {
  QyNodeBase node;
  // Starting from no flags makes the expected values exactly the bits that the calls set.
  node.SetBaseFlags(0);
  EXPECT_EQ(node.Trigger(), 1);
  EXPECT_EQ(node.GetBaseFlags(), 0x181u);
  EXPECT_EQ(node.StopTrigger(), 1);
  EXPECT_EQ(node.GetBaseFlags(), 0u);
  EXPECT_EQ(node.Reset(), 1);
  EXPECT_EQ(node.GetBaseFlags(), 0x40000000u);
}

class RecordingHandler : public QyMessageHandlerBase {
 public:
  // Keeps the address and no copy, so the test can check identity while the message is still
  // alive.
  void Handle(const QyMessage& message) override { m_received = &message; }
  const QyMessage* m_received = nullptr;
};

TEST(QyNodeBaseTest, FlagMessagesSetAndClearBaseFlags) {
  QyNodeBase node;
  node.SetBaseFlags(0);
  QyMessage set;
  // Type 2 sets the bits of the mask 0x100; the last argument is the flagged bit, without which a
  // message with no handler is ignored.
  set.SetPackedWord(QyMessage::Pack(2, 0x100, true));
  node.HandleMessage(set);
  EXPECT_EQ(node.GetBaseFlags(), 0x100u);

  QyMessage unflagged;
  unflagged.SetPackedWord(QyMessage::Pack(2, 0x80, false));
  node.HandleMessage(unflagged);
  EXPECT_EQ(node.GetBaseFlags(), 0x100u);

  QyMessage clear;
  clear.SetPackedWord(QyMessage::Pack(3, 0x100, true));
  node.HandleMessage(clear);
  EXPECT_EQ(node.GetBaseFlags(), 0u);

  QyMessage other;
  other.SetPackedWord(QyMessage::Pack(4, 2, true));
  node.HandleMessage(other);
  EXPECT_EQ(node.GetBaseFlags(), 0u);

  // No message makes a heap object look loaded, or a loaded one look heap-made.
  QyMessage setFromFile;
  // The mask 0x102 loses the "FromFile" bit 0x2 before it is applied, leaving 0x100.
  setFromFile.SetPackedWord(QyMessage::Pack(2, 0x102, true));
  node.HandleMessage(setFromFile);
  EXPECT_EQ(node.GetBaseFlags(), 0x100u);
  QyMessage clearAll;
  clearAll.SetPackedWord(QyMessage::Pack(3, 0x100, true));
  node.HandleMessage(clearAll);
  EXPECT_EQ(node.GetBaseFlags(), 0u);

  RecordingHandler handler;
  QyMessage handled;
  handled.SetHandler(&handler);
  // The same word set 0x100 earlier in this test. With a handler attached, HandleMessage returns
  // before it looks at the type.
  handled.SetPackedWord(QyMessage::Pack(2, 0x100, true));
  node.HandleMessage(handled);
  EXPECT_EQ(handler.m_received, &handled);
  EXPECT_EQ(node.GetBaseFlags(), 0u);  // the handler took it
}

TEST(QyNodeBaseTest, StoredBaseIsReadFromItsDocumentedOffsets) {
  StoredBlockWriter writer;
  writer.U32(8, QyMakeTag('Q', 'C', 'N', 'B'))
      .U32(16, 0xDEADBEEF)  // the stored table word is not read
      .U32(20, 80)
      .U32(32, 0x00000003)
      .U32(36, 1234)
      .U32(56, 0x80000007)
      .U32(60, 5)
      .U32(72, 0x11111111)
      .U32(76, 0x22222222);
  std::vector<std::uint8_t> block = writer.Finish();
  QyNodeBase node;
  ASSERT_TRUE(node.LoadStoredBlock(block));
  EXPECT_EQ(node.GetClassId().m_uiTag, 0x424E4351u);
  // The test never writes this word, at offset 12; the writer fills in the block's size.
  EXPECT_EQ(node.GetClassId().m_uiBlockSize, block.size());
  EXPECT_EQ(node.GetClassId().m_uiInstanceSize, 80u);
  EXPECT_EQ(node.GetBaseFlags(), 3u);
  EXPECT_EQ(node.GetUid(), 1234u);
  EXPECT_EQ(node.GetSecondFlags(), 0x80000007u);
  EXPECT_EQ(node.GetRefCount(), 5);
  EXPECT_EQ(node.GetFixupCount(), 0u);
  EXPECT_EQ(node.GetFixupOffset(), block.size());
  EXPECT_EQ(node.GetWord72(), 0x11111111u);
  EXPECT_EQ(node.GetWord76(), 0x22222222u);
  EXPECT_TRUE(node.IsFromFile());
}

TEST(QyNodeBaseTest, MalformedBlocksAreRefused) {
  QyNodeBase node;
  std::vector<std::uint8_t> shortBlock = StoredBlockWriter().Finish();
  // One byte less than the 80 of STORED_SIZE.
  shortBlock.resize(79);
  EXPECT_FALSE(node.LoadStoredBlock(shortBlock));
  // The default flags lack 0x2, so the block does not count as loaded. Both refusals come before
  // any field is assigned, which lets the same node accept a good block below.
  EXPECT_FALSE(node.LoadStoredBlock(StoredBlockWriter().U32(32, QY_BASEFLAG_DEFAULT).Finish()));
  EXPECT_FALSE(node.IsFromFile());
  EXPECT_EQ(node.GetRefCount(), 0);
  ASSERT_TRUE(node.LoadStoredBlock(StoredBlockWriter().Finish()));
  EXPECT_FALSE(node.LoadStoredBlock(StoredBlockWriter().Finish()));  // one block per object
}

TEST(QyNodeBaseTest, FixupPointersRelatesSlotsAndSkipsMarkedEntries) {
  StoredBlockWriter writer;
  const std::uint32_t name = writer.AppendText("  Name");  // stored as written
  const std::uint32_t second = writer.AppendText("Second");
  const std::uint32_t data = writer.AppendBytes({1, 2, 3, 4, 5, 6, 7, 8});
  writer.Fixup(QyNodeBase::STORED_NAME, name)
      .Fixup(QyNodeBase::STORED_SECOND_NAME, second, 6)  // skipped
      .Fixup(data, name, 2);                             // flags 2 alone: applied
  std::vector<std::uint8_t> block = writer.Finish();
  // The table lies at the end of the block: three entries of 12 bytes make 36. An entry's flags
  // are its first word, hence the reads at table, +12 and +24.
  const std::uint32_t table = writer.Size() - 36;

  QyNodeBase node;
  ASSERT_TRUE(node.LoadStoredBlock(block));
  EXPECT_EQ(node.GetName(), nullptr);  // slots mean nothing before relocation
  ASSERT_TRUE(node.FixupPointers());
  // The blanks stay because the name points straight into the block and does not pass through the
  // skipping copy that SetName makes.
  EXPECT_STREQ(node.GetName(), "  Name");
  EXPECT_EQ(node.GetSecondName(), nullptr);
  EXPECT_EQ(node.GetRelocatedTarget(data), name);
  EXPECT_FALSE(node.GetRelocatedTarget(QyNodeBase::STORED_SECOND_NAME));
  QyByteReader stored = node.GetStoredBytes();
  EXPECT_EQ(stored.ReadU32LE(table), 4u);       // marked relocated
  EXPECT_EQ(stored.ReadU32LE(table + 12), 6u);  // skipped, unchanged
  EXPECT_EQ(stored.ReadU32LE(table + 24), 6u);  // 2 | 4
}

TEST(QyNodeBaseTest, FixupPointersRefusesEntriesOutsideTheBlock) {
  // Each block ends with one unterminated byte after its one-entry table.
  struct Case {
    const char* what;
    std::uint32_t field;
    // With an 80-byte base, a 12-byte entry and the extra byte, the final size is 93. So -1 gives
    // 92, the unterminated byte itself, and 1 gives 94, outside the block.
    std::int64_t targetFromEnd;  // target offset relative to the block's final size
  } cases[] = {
      {"slot past the end", 0xFFFFFFF0u, -1},
      {"target past the end", 0, 1},
      {"name text running off the end", QyNodeBase::STORED_NAME, -1},
  };
  for (const Case& c : cases) {
    StoredBlockWriter writer;
    const std::int64_t finalSize = writer.Size() + 12 + 1;
    writer.Fixup(c.field, static_cast<std::uint32_t>(finalSize + c.targetFromEnd));
    std::vector<std::uint8_t> block = writer.Finish();
    block.push_back('z');
    QyNodeBase node;
    // Loading succeeds because LoadStoredBlock just records the table's count and offset; the
    // entries are checked in FixupPointers.
    ASSERT_TRUE(node.LoadStoredBlock(block)) << c.what;
    EXPECT_FALSE(node.FixupPointers()) << c.what;
    EXPECT_EQ(node.GetName(), nullptr) << c.what;
    // Entries are marked after the table and both texts have passed, so a refused block keeps its
    // bytes. The single entry starts at offset 80.
    EXPECT_EQ(node.GetStoredBytes().ReadU32LE(80), 0u) << c.what;  // entry not marked
  }
}

TEST(QyNodeBaseTest, EmptyFixupTableLeavesTheObjectUnchanged) {
  QyNodeBase node;
  // The raw slot value has no table entry, which FixupPointers treats as no name and not as a
  // failure.
  ASSERT_TRUE(node.LoadStoredBlock(StoredBlockWriter().U32(QyNodeBase::STORED_NAME, 0x1234).Finish()));
  ASSERT_TRUE(node.FixupPointers());
  EXPECT_EQ(node.GetName(), nullptr);  // an unrelated slot is never followed
}

TEST(QyNodePtrTest, AssignmentMovesAndSelfAssignmentKeepTheCount) {
  std::vector<std::string> log;
  auto* a = new LifetimeLoggingNode(&log);
  auto* b = new LifetimeLoggingNode(&log);
  QyNodePtr p(a);
  QyNodePtr q(b);
  const QyNodePtr& self = p;
  p = self;
  // Releasing before taking the new reference would have brought the count from 1 to 0 and deleted
  // the node.
  EXPECT_EQ(a->GetRefCount(), 1);
  p = q;  // a dies
  EXPECT_EQ(log, (std::vector<std::string>{"OnRelease", "destroyed"}));
  EXPECT_EQ(b->GetRefCount(), 2);
  QyNodePtr r(std::move(q));
  EXPECT_FALSE(q);  // NOLINT(bugprone-use-after-move): a moved-from pointer is empty
  // The move hands over q's reference, so p and r now hold the two.
  EXPECT_EQ(b->GetRefCount(), 2);
  p = nullptr;
  r.Reset();
  // Clearing p leaves 1 and resetting r leaves 0, so b adds its own two entries to the two from a.
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace
