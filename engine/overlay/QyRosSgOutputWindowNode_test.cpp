#include "engine/overlay/QyRosSgOutputWindowNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

class QyRosSgOutputWindowNodeTest : public ::testing::Test {
 protected:
  QyRosSgOutputWindowNodeTest() : holder(new QyRosSgOutputWindowNode) { windows.SetBackBufferSize(1000, 1000); }
  QyRosSgOutputWindowNode& output() { return *static_cast<QyRosSgOutputWindowNode*>(holder.Get()); }

  QyWindowManager windows;
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QyNodePtr holder;
};

TEST_F(QyRosSgOutputWindowNodeTest, RingKeepsTheNewest1024Lines) {
  for (int i = 0; i < 1030; ++i) output().AddLine(std::to_string(i).c_str());
  EXPECT_EQ(output().GetLineCount(), 1024u);
  EXPECT_EQ(std::string(output().GetLine(0).GetText()), "6");
  EXPECT_EQ(std::string(output().GetLine(1023).GetText()), "1029");
}

TEST_F(QyRosSgOutputWindowNodeTest, NewestLineSitsOnTheBottomRow) {
  output().AddLine("first");
  output().AddLine("second");
  output().RenderContents();
  // 62 whole rows of 16 in 1000 units; the newest line stands on the last
  // row clear of the frame's bottom edge (y 960, the edge at 984).
  ASSERT_GE(overlay.texts.size(), 2u);
  EXPECT_EQ(overlay.texts[0].text, "first");
  EXPECT_FLOAT_EQ(overlay.texts[0].y, 944.0f);
  EXPECT_FLOAT_EQ(overlay.texts[1].y, 960.0f);
  EXPECT_EQ(overlay.texts[1].colour, 0x80404040u);
}

TEST_F(QyRosSgOutputWindowNodeTest, ScrollsOnlyWhileLinesLieBeyondTheEdges) {
  for (int i = 0; i < 5; ++i) output().AddLine("line");
  output().Scroll(1.0f);
  output().Scroll(-1.0f);
  EXPECT_EQ(output().GetScrollOffset(), 0.0f);

  // 100 lines: 38 lie above the window. Scrolling down (towards older
  // lines) is taken until the first line would come below the top row.
  for (int i = 0; i < 95; ++i) output().AddLine("line");
  output().Scroll(-1.0f);
  EXPECT_EQ(output().GetScrollOffset(), 0.0f);
  for (int i = 0; i < 100; ++i) output().Scroll(1.0f);
  EXPECT_FLOAT_EQ(output().GetScrollOffset(), 39.0f * 16.0f);
  output().Scroll(-3.0f);
  EXPECT_FLOAT_EQ(output().GetScrollOffset(), 36.0f * 16.0f);
}

}  // namespace
