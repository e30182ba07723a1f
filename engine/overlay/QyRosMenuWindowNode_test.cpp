#include "engine/overlay/QyRosMenuWindowNode.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// Records the packed words of the messages it receives; clears a menu's
// entries on its first one when told to.
class MessageSink : public QySgNode {
 public:
  void HandleMessage(const QyMessage& message) override {
    received.push_back(message.GetPackedWord());
    if (menuToClear) std::exchange(menuToClear, nullptr)->ClearEntries();
  }
  std::vector<std::uint32_t> received;
  QyRosMenuWindowNode* menuToClear = nullptr;
};

class QyRosMenuWindowNodeTest : public ::testing::Test {
 protected:
  QyRosMenuWindowNodeTest() : holder(new QyRosMenuWindowNode) { windows.SetBackBufferSize(1000, 1000); }
  QyRosMenuWindowNode& menu() { return *static_cast<QyRosMenuWindowNode*>(holder.Get()); }
  // An entry whose message carries `messageIndex` (packed word index << 1).
  static QyEditorMenuItemDesc Entry(const char* label, std::uint32_t messageIndex, QyNodeBase* node) {
    return QyEditorMenuItemDesc{label, false, 0, messageIndex, 0, node};
  }

  QyWindowManager windows;
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QyNodePtr holder;
};

TEST_F(QyRosMenuWindowNodeTest, SizesItselfToItsEntries) {
  const QyRosFont& font = QyRosFont::Get();
  EXPECT_EQ(QyRosMenuWindowNode::MeasureEntry("a b"),
            16 - font.GetSpacing('a') + 8 + 16 - font.GetSpacing('b'));
  menu().AddEntry(Entry("Hide", 1, nullptr));
  menu().AddEntry(Entry("Show all", 2, nullptr));
  windows.SetBackBufferSize(2000, 500);
  menu().RenderContents();
  EXPECT_FLOAT_EQ(menu().GetWidth(),
                  static_cast<float>(QyRosMenuWindowNode::MeasureEntry("Show all") + 32) / 2.0f);
  EXPECT_FLOAT_EQ(menu().GetHeight(), 4.0f * 16.0f * 2.0f);
  // An empty menu is an empty frame.
  menu().ClearEntries();
  menu().RenderContents();
  EXPECT_FLOAT_EQ(menu().GetWidth(), 16.0f);
  EXPECT_FLOAT_EQ(menu().GetHeight(), 64.0f);
}

TEST_F(QyRosMenuWindowNodeTest, HighlightsTheRowUnderTheCursorAndCarriesItOut) {
  QyNodePtr target(new MessageSink);
  QyNodePtr own(new MessageSink);
  menu().SetTarget(target.Get());
  menu().AddEntry(Entry("One", 5, nullptr));
  menu().AddEntry(Entry("Two", 10, own.Get()));
  // The window drawn 1:1 from y = 100: rows of 16, the first entry one row down.
  menu().SetPosition(0.0f, 100.0f);
  menu().SetSize(1000.0f, 1000.0f);
  const struct {
    float cursorY;
    std::int32_t entry;
  } cases[] = {{105.0f, -1}, {116.0f, 0}, {131.9f, 0}, {132.0f, 1}, {147.9f, 1}, {148.0f, -1}, {50.0f, -1}};
  for (const auto& c : cases) {
    menu().UpdateHighlight(c.cursorY);
    EXPECT_EQ(menu().GetHighlighted(), c.entry) << c.cursorY;
  }
  menu().UpdateHighlight(140.0f);
  menu().ExecuteHighlighted();
  EXPECT_EQ(menu().GetHighlighted(), -1);
  EXPECT_EQ(static_cast<MessageSink*>(target.Get())->received, std::vector<std::uint32_t>{20});
  EXPECT_EQ(static_cast<MessageSink*>(own.Get())->received, std::vector<std::uint32_t>{20});
  // Nothing highlighted: nothing sent.
  menu().ExecuteHighlighted();
  EXPECT_EQ(static_cast<MessageSink*>(target.Get())->received.size(), 1u);

  // A target that empties the menu while the entry is carried out: the
  // entry's own node still receives the message.
  static_cast<MessageSink*>(target.Get())->menuToClear = &menu();
  menu().SetHighlightedEntry(1);
  menu().ExecuteHighlighted();
  EXPECT_EQ(menu().GetEntryCount(), 0u);
  EXPECT_EQ(static_cast<MessageSink*>(own.Get())->received, (std::vector<std::uint32_t>{20, 20}));
}

}  // namespace
