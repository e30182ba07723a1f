#include "engine/overlay/QyRosSgWindowNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/overlay/QyRosFont.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// Screen 1000 x 1000 over a 1000 x 1000 back buffer: cells of 16 x 16.
class QyRosSgWindowNodeTest : public ::testing::Test {
 protected:
  QyRosSgWindowNodeTest() : node(new QyRosSgWindowNode) {
    windows.SetBackBufferSize(1000, 1000);
    window().SetPosition(100.0f, 100.0f);
    window().SetSize(400.0f, 300.0f);
    window().SetShown(true);
  }
  QyRosSgWindowNode& window() { return *static_cast<QyRosSgWindowNode*>(node.Get()); }
  void Drag(float fromX, float fromY, float toX, float toY) {
    window().OnMousePress(fromX, fromY);
    window().OnMouseDrag(toX, toY);
    window().OnMouseRelease(toX, toY);
  }

  QyWindowManager windows;
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QyNodePtr node;
};

TEST_F(QyRosSgWindowNodeTest, FrameIsDrawnInTheOverlayFont) {
  window().SetName("QyROS: Stats");
  window().RenderContents();
  ASSERT_EQ(debug.fills.size(), 1u);
  EXPECT_EQ(debug.fills[0].colour, 0x20000000u);
  EXPECT_EQ(debug.fills[0].layer, 10u);
  ASSERT_EQ(overlay.texts.size(), 9u);
  // Left edge: 120 glyphs 0x88 with a line feed each, limited to the rows
  // of the screen (1000 / 16 + 0.5 cut to 63).
  const auto& left = overlay.texts[0];
  EXPECT_EQ(left.text.size(), 240u);
  EXPECT_EQ(left.text.substr(0, 2), std::string("\x88\n"));
  EXPECT_FLOAT_EQ(left.x, 0.0f);
  EXPECT_FLOAT_EQ(left.y, 16.0f);
  EXPECT_EQ(left.limit, 63);
  EXPECT_FLOAT_EQ(overlay.texts[1].x, 984.0f);
  EXPECT_EQ(overlay.texts[1].text.substr(0, 2), std::string("\x89\n"));
  EXPECT_EQ(overlay.texts[2].text, std::string(120, '\x8C'));
  EXPECT_FLOAT_EQ(overlay.texts[2].y, 984.0f);
  EXPECT_EQ(overlay.texts[3].text, std::string(120, '\x81'));
  EXPECT_EQ(overlay.texts[4].text, "QyROS: Stats");
  EXPECT_FLOAT_EQ(overlay.texts[4].x, 16.0f);
  EXPECT_EQ(overlay.texts[6].text, "\x83\x86");
  EXPECT_FLOAT_EQ(overlay.texts[6].x, 968.0f);
  for (const auto& text : overlay.texts) {
    EXPECT_EQ(text.colour, 0x80808080u);
    EXPECT_EQ(text.alignment, 0);
  }
  const float* box = window().GetCloseBox();
  EXPECT_FLOAT_EQ(box[0], 984.0f);
  EXPECT_FLOAT_EQ(box[1], 0.0f);
  EXPECT_FLOAT_EQ(box[2], 16.0f);
  EXPECT_FLOAT_EQ(box[3], 16.0f);

  // Unnamed and highlighted.
  overlay.texts.clear();
  window().SetName(nullptr);
  window().SetHighlighted(true);
  window().RenderContents();
  EXPECT_EQ(overlay.texts[4].text, "NoName");
  EXPECT_EQ(debug.fills[1].colour, 0x40000000u);
}

TEST_F(QyRosSgWindowNodeTest, PressPicksTheDragMode) {
  struct Case {
    float x, y;
    bool resizable;
    std::uint32_t mode;
  };
  // Window at (100, 100), 400 x 300: right zone x > 484, bottom zone y > 384,
  // title bar y < 116.
  const Case cases[] = {
      {300.0f, 105.0f, true, QY_ROS_DRAG_MOVE},
      {300.0f, 200.0f, true, 0},
      {490.0f, 200.0f, true, QY_ROS_DRAG_WIDTH},
      {300.0f, 390.0f, true, QY_ROS_DRAG_HEIGHT},
      {490.0f, 390.0f, true, QY_ROS_DRAG_WIDTH | QY_ROS_DRAG_HEIGHT},
      {490.0f, 390.0f, false, 0},
      {300.0f, 105.0f, false, QY_ROS_DRAG_MOVE},
  };
  for (const Case& c : cases) {
    window().SetResizable(c.resizable);
    window().OnMousePress(c.x, c.y);
    EXPECT_EQ(window().GetDragMode(), c.mode) << c.x << "," << c.y;
    window().OnMouseRelease(c.x, c.y);
    EXPECT_EQ(window().GetDragMode(), 0u);
  }
}

TEST_F(QyRosSgWindowNodeTest, ResizingStopsAt64) {
  Drag(495.0f, 395.0f, 540.0f, 420.0f);
  EXPECT_FLOAT_EQ(window().GetWidth(), 445.0f);
  EXPECT_FLOAT_EQ(window().GetHeight(), 325.0f);
  Drag(540.0f, 420.0f, -500.0f, -500.0f);
  EXPECT_FLOAT_EQ(window().GetWidth(), 64.0f);
  EXPECT_FLOAT_EQ(window().GetHeight(), 64.0f);
  EXPECT_FLOAT_EQ(window().GetX(), 100.0f);
  EXPECT_FLOAT_EQ(window().GetY(), 100.0f);
}

TEST_F(QyRosSgWindowNodeTest, MovingKeepsTheWindowOnTheScreen) {
  Drag(300.0f, 105.0f, 350.0f, 125.0f);
  EXPECT_FLOAT_EQ(window().GetX(), 150.0f);
  EXPECT_FLOAT_EQ(window().GetY(), 120.0f);

  // Past the left and top edges it stops at 0; the grip moves with it, so
  // coming back moves the window at once.
  window().OnMousePress(300.0f, 125.0f);
  window().OnMouseDrag(50.0f, 5.0f);
  EXPECT_FLOAT_EQ(window().GetX(), 0.0f);
  EXPECT_FLOAT_EQ(window().GetY(), 0.0f);
  window().OnMouseDrag(60.0f, 15.0f);
  EXPECT_FLOAT_EQ(window().GetX(), 10.0f);
  EXPECT_FLOAT_EQ(window().GetY(), 10.0f);
  window().OnMouseRelease(60.0f, 15.0f);

  // Past the right and bottom edges it stays inside.
  Drag(60.0f, 15.0f, 5000.0f, 5000.0f);
  EXPECT_FLOAT_EQ(window().GetX(), 600.0f);
  EXPECT_FLOAT_EQ(window().GetY(), 700.0f);
  EXPECT_FLOAT_EQ(window().GetWidth(), 400.0f);
  EXPECT_FLOAT_EQ(window().GetHeight(), 300.0f);
}

TEST_F(QyRosSgWindowNodeTest, CloseBoxHidesEvenInTheResizeZone) {
  // No frame drawn yet: no close box.
  window().OnMousePress(495.0f, 100.0f);
  EXPECT_TRUE(window().IsShown());
  window().OnMouseRelease(495.0f, 100.0f);

  window().RenderContents();
  // The close box (984, 0, 16, 16) in window units is the window's top-right
  // corner, also in the right-edge zone.
  window().OnMousePress(499.0f, 101.0f);
  EXPECT_FALSE(window().IsShown());
  EXPECT_EQ(window().GetDragMode(), 0u);
  window().OnMouseDrag(700.0f, 700.0f);
  EXPECT_FLOAT_EQ(window().GetWidth(), 400.0f);
}

}  // namespace
