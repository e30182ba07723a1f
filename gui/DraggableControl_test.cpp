/*
 * Drives an icon through press, move and release by calling its handlers directly, then checks its
 * parent, its position and the signals it sent. The tests cover the movement threshold, a drop on
 * a receiving slot, and a drop elsewhere compared with a plain click. Mouse positions matter
 * twice: their differences feed the threshold, and the last one decides what lies under the cursor
 * at release.
 */
#include "gui/DraggableControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "gui/DraggableIcon.h"
#include "gui/DraggableReceiverSlot.h"
#include "gui/Entry.h"
#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

// Under the main root layer: a home (an entry at (0, 0), 100 x 100) holding
// a 20 x 20 icon at (10, 10), and a slot at (200, 0), 50 x 50.
class DraggableTest : public ::testing::Test {
 protected:
  DraggableTest() {
    world.AddTexture("icon", 20, 20);
    world.AddTexture("slot", 50, 50);
    Gui::Control* root = world.gui.GetMainRootLayer()->GetRootControl();
    home = world.Make<Gui::Entry>("home", 0, 0, 100, 100, {}, {}, root);
    slot = world.Make<Gui::DraggableReceiverSlot>("slot", 200, 0, 0, 0, {"slot"}, {}, root);
    icon = world.Make<Gui::DraggableIcon>("icon", 10, 10, 0, 0, {"icon"}, {}, home);
    world.gui.Update(0.0f);
  }
  // The capture is static state shared between tests, so it is cleared here and cannot keep
  // pointing at this test's icon.
  ~DraggableTest() override { Gui::CapturedControl::Reset(); }

  // The mouse at (x, y), told to the icon as the GUI tells its captured
  // control.
  void Move(std::int32_t x, std::int32_t y, std::uint32_t buttons = 1) {
    world.MoveMouse(icon, x, y, 0, buttons);
  }
  void Press(std::int32_t x, std::int32_t y) {
    // The mouse is placed before the press, so the jump to the starting point does not count as
    // drag movement.
    Move(x, y, 0);
    icon->OnLeftPressed();
  }

  GuiControlWorld world;
  Gui::Control* home = nullptr;
  Gui::DraggableReceiverSlot* slot = nullptr;
  Gui::DraggableIcon* icon = nullptr;
};

TEST_F(DraggableTest, MoreThanSevenPixelsStartADrag) {
  struct Row {
    std::int32_t dx, dy;
    bool drags;
  } rows[] = {{7, 7, false}, {-7, 7, false}, {8, 0, true}, {0, -8, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.dx) + ", " + std::to_string(r.dy));
    Press(20, 20);
    // The distance is split so that no single step passes the threshold: 8 arrives as 4 and 4, and
    // 7 as 3 and 4. A drag therefore starts only if the steps are added up.
    Move(20 + r.dx / 2, 20 + r.dy / 2);
    Move(20 + r.dx, 20 + r.dy);
    EXPECT_EQ(icon->IsDragging(), r.drags);
    icon->OnLeftReleased();
    EXPECT_EQ(icon->GetParent(), home);
  }
}

TEST_F(DraggableTest, ADropOnASlotGivesTheIconToIt) {
  RecordingSlot<Gui::MessageEmpty> received(&world.gui.GetEventManager(), "received");
  ASSERT_TRUE(received.Listen("slot", "receive_drag"));
  RecordingSlot<Gui::MessageEmpty> started(&world.gui.GetEventManager(), "started");
  ASSERT_TRUE(started.Listen("icon", "start_drag"));
  Press(20, 20);
  Move(60, 20);
  ASSERT_TRUE(icon->IsDragging());
  EXPECT_EQ(started.count, 1);
  EXPECT_EQ(icon->GetParent(), world.gui.GetDragLayer()->GetRootControl());
  EXPECT_FLOAT_EQ(icon->GetPosition().x, -10.0f) << "centred on the cursor";
  EXPECT_FLOAT_EQ(icon->GetPosition().y, -10.0f);
  EXPECT_TRUE(home->GetChildren().GetCount() == 0);
  icon->OnRightReleased();
  EXPECT_TRUE(icon->IsDragging()) << "a right release does not end the drag";
  // The icon is already dragging and ignores this move; it just puts the cursor inside the slot,
  // which spans x 200 to 250.
  Move(220, 20, 0);
  icon->OnLeftReleased();
  EXPECT_FALSE(icon->IsDragging());
  EXPECT_EQ(received.count, 1);
  EXPECT_EQ(icon->GetParent(), slot);
  EXPECT_EQ(slot->GetChildren()[slot->GetChildren().GetCount() - 1], icon);
  EXPECT_FLOAT_EQ(icon->GetPosition().x, 0.0f);
  EXPECT_EQ(world.gui.GetDragLayer()->GetRootControl()->GetChildren().GetCount(), 0u);
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
  // The absolute position is read after an update: the slot's 200 plus the icon's own 0.
  world.gui.Update(0.0f);
  EXPECT_FLOAT_EQ(icon->GetAbsolutePosition().x, 200.0f) << "at the slot's top-left corner";
}

TEST_F(DraggableTest, ADropElsewhereGoesBackAndAShortPressIsAClick) {
  RecordingSlot<Gui::MessageEmpty> released(&world.gui.GetEventManager(), "released");
  ASSERT_TRUE(released.Listen("icon", "left_released"));
  RecordingSlot<Gui::MessageEmpty> right(&world.gui.GetEventManager(), "right");
  ASSERT_TRUE(right.Listen("icon", "right_released"));
  Press(20, 20);
  // The point lies outside both the home and the slot, so the icon falls back to its previous
  // parent.
  Move(500, 500);
  Move(500, 500, 0);
  icon->OnLeftReleased();
  EXPECT_EQ(icon->GetParent(), home);
  EXPECT_FLOAT_EQ(icon->GetPosition().x, 0.0f);
  EXPECT_EQ(released.count, 0);
  Press(5, 5);
  // One pixel each way stays within the threshold, so this release counts as a click and sends the
  // signal that the drag did not.
  Move(6, 6, 0);
  icon->OnLeftReleased();
  EXPECT_EQ(released.count, 1);
  icon->OnRightReleased();
  EXPECT_EQ(right.count, 1);
}

}  // namespace
