#include "engine/overlay/QyRosMenuWindowNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// Records the packed words of the messages it receives.
class MessageSink : public QySgNode {
 public:
  void HandleMessage(const QyMessage& message) override { received.push_back(message.GetPackedWord()); }
  std::vector<std::uint32_t> received;
};

class QyRosMenuWindowNodeTest : public ::testing::Test {
 protected:
  QyRosMenuWindowNodeTest() : holder(new QyRosMenuWindowNode) { windows.SetBackBufferSize(1000, 1000); }
  QyRosMenuWindowNode& menu() { return *static_cast<QyRosMenuWindowNode*>(holder.Get()); }
  static QyMessage Message(std::uint32_t word) {
    QyMessage message;
    message.SetPackedWord(word);
    return message;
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
  menu().AddEntry("Hide", Message(2), nullptr);
  menu().AddEntry("Show all", Message(4), nullptr);
  windows.SetBackBufferSize(2000, 500);
  menu().RenderContents();
  EXPECT_FLOAT_EQ(menu().GetWidth(), static_cast<float>(QyRosMenuWindowNode::MeasureEntry("Show all") + 32) / 2.0f);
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
  menu().AddEntry("One", Message(10), nullptr);
  menu().AddEntry("Two", Message(20), own.Get());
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
}

}  // namespace
