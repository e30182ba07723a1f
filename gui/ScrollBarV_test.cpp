/*
 * Drives a real bar with mouse moves, presses and timed frames, and compares its position and
 * thumb offset with figures worked out by hand. Make, Hold and DragThumb share one geometry, so
 * 148 free pixels and a thumb top of 16 recur throughout. Mouse coordinates are absolute, hence
 * the 10 added to heights within the bar. A frame has to run before the mouse is used, because
 * Update computes the sizes for the hit test.
 */
#include "gui/ScrollBarV.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class ScrollBarVTest : public ::testing::Test {
 protected:
  // The bar takes its arrow and thumb heights from these textures; the track's own 8 does not
  // enter the layout.
  ScrollBarVTest() {
    world.AddTexture("track", 16, 8);
    world.AddTexture("thumb", 16, 20);
    world.AddTexture("up", 16, 16);
    world.AddTexture("down", 16, 16);
  }
  // The captured control is shared state, so a press left open by a failed test must not reach the
  // next one.
  ~ScrollBarVTest() override { Gui::CapturedControl::Reset(); }

  // At (50, 10), 200 high: arrows of 16, a track of 168, a thumb of 20 and
  // 148 free pixels.
  Gui::ScrollBarV* Make(const char* name, std::int32_t bufferSize) {
    Gui::ScrollBarV* bar =
        world.Make<Gui::ScrollBarV>(name, 50, 10, 16, 200, {"track", "thumb", "up", "down"});
    world.Input<std::int32_t>(bar, "BufferSize")->Set(bufferSize);
    world.Frame(bar);
    return bar;
  }
  // Presses at bar height `a`, then holds for `frames` frames of 0.125 s,
  // noting the position after the press and after each frame.
  std::vector<std::int32_t> Hold(Gui::ScrollBarV* bar, std::int32_t a, int frames) {
    world.MoveMouse(bar, 55, 10 + a);
    bar->OnLeftPressed();
    std::vector<std::int32_t> positions{bar->GetPosition()};
    for (int i = 0; i < frames; ++i) {
      // The frame comes first because OnLeftHeld adds the time that the last Update stored.
      world.Frame(bar, 0.125f);
      bar->OnLeftHeld();
      positions.push_back(bar->GetPosition());
    }
    bar->OnLeftReleased();
    return positions;
  }
  // Grabs the thumb and moves the mouse by `by` pixels down.
  void DragThumb(Gui::ScrollBarV* bar, std::int32_t by) {
    // Five pixels below the thumb's top, since the hit test excludes the top edge itself.
    const std::int32_t y = 10 + bar->GetThumbOffset() + 5;
    world.MoveMouse(bar, 55, y);
    ASSERT_EQ(bar->GetPart(), Gui::ScrollBarV::THUMB);
    bar->OnLeftPressed();
    world.MoveMouse(bar, 55, y + by, 0, 1);
    bar->OnLeftHeld();
    world.Frame(bar);
  }

  GuiControlWorld world;
};

TEST_F(ScrollBarVTest, OnlyFourDataEntriesWithTexturesMakeAReadyBar) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> data;
    bool ready;
  } cases[] = {{"four", {"track", "thumb", "up", "down"}, true},
               {"noTrack", {"gone", "thumb", "up", "down"}, true},
               {"three", {"track", "thumb", "up"}, false},
               {"five", {"track", "thumb", "up", "down", "down"}, false},
               {"noThumb", {"track", "gone", "up", "down"}, false},
               {"noDown", {"track", "thumb", "up", "gone"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::ScrollBarV* bar = world.Make<Gui::ScrollBarV>(c.name, 50, 10, 16, 200, c.data);
    EXPECT_EQ(bar->IsReady(), c.ready);
    EXPECT_EQ(bar->IsInteractive(), c.ready);
    const auto drawn = world.Frame(bar);
    // The bar without a track texture is ready but draws only 4 - 1 = 3 pictures.
    EXPECT_EQ(drawn.size(), c.ready ? c.data.size() - (std::string(c.name) == "noTrack" ? 1 : 0) : 0u);
  }
}

TEST_F(ScrollBarVTest, TheThumbStandsByThePosition) {
  Gui::ScrollBarV* bar = Make("bar", 10);
  EXPECT_EQ(bar->GetThumbOffset(), 16);
  DragThumb(bar, 28);  // two steps of 14 pixels
  EXPECT_EQ(bar->GetPosition(), 2);
  EXPECT_EQ(bar->GetThumbOffset(), 44);
  bar->OnLeftReleased();
  world.Frame(bar);
  // The drag counts whole steps of 14 and stops at 44; after the release the layout multiplies
  // before dividing, 2 * 148 / 10 = 29, and puts the thumb at 45.
  EXPECT_EQ(bar->GetThumbOffset(), 16 + 2 * 148 / 10);
  DragThumb(bar, 1000);
  EXPECT_EQ(bar->GetPosition(), 10) << "clamped to BufferSize";
  bar->OnLeftReleased();
  DragThumb(bar, -1000);
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_EQ(bar->GetThumbOffset(), 16) << "the top";
  bar->OnLeftReleased();
}

TEST_F(ScrollBarVTest, ArrowsRepeatAfterHalfASecondThenEvery70Milliseconds) {
  Gui::ScrollBarV* bar = Make("bar", 6);
  // Height 190 is in the down arrow, which steps to 1 at the press. Four frames add up to exactly
  // 0.5 s, which is not yet past the delay, so the fifth gives 2. From then on each frame of 0.125
  // s exceeds 0.07 s and steps once.
  EXPECT_EQ(Hold(bar, 190, 9), (std::vector<std::int32_t>{1, 1, 1, 1, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
  EXPECT_EQ(Hold(bar, 5, 5), (std::vector<std::int32_t>{5, 5, 5, 5, 5, 4}));
  EXPECT_EQ(Hold(bar, 100, 3), (std::vector<std::int32_t>{4, 4, 4, 4})) << "the track does nothing";
}

TEST_F(ScrollBarVTest, ANewBufferSizeResetsThePosition) {
  Gui::ScrollBarV* bar = Make("bar", 10);
  // Holding for no frames is a plain click of one step.
  Hold(bar, 190, 0);
  Hold(bar, 190, 0);
  EXPECT_EQ(bar->GetPosition(), 2);
  world.Input<std::int32_t>(bar, "BufferSize")->Set(20);
  world.Frame(bar);
  EXPECT_EQ(bar->GetPosition(), 0);
}

TEST_F(ScrollBarVTest, NoPositionsOrNoFreeTrackKeepTheThumbAtTheTop) {
  struct Case {
    const char* name;
    // The first two cases have no positions. The last two have no free track: a height of 40
    // leaves 40 - 32 - 20 = -12 pixels.
    std::int32_t size;
    float height;
  } cases[] = {{"zero", 0, 200}, {"negative", -5, 200}, {"short", 10, 40}, {"tiny", 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::ScrollBarV* bar =
        world.Make<Gui::ScrollBarV>(c.name, 50, 10, 16, c.height, {"track", "thumb", "up", "down"});
    world.Input<std::int32_t>(bar, "BufferSize")->Set(c.size);
    world.Frame(bar);
    EXPECT_EQ(bar->GetThumbOffset(), 16);
    // Height 21 lies within the thumb at 16 to 36, so the hold reaches the drag branch and its
    // early return.
    world.MoveMouse(bar, 55, 10 + 16 + 5);
    bar->OnLeftPressed();
    world.MoveMouse(bar, 55, 10 + 16 + 5 + 30, 0, 1);
    bar->OnLeftHeld();
    world.Frame(bar);
    EXPECT_EQ(bar->GetThumbOffset(), 16);
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->OnLeftReleased();
  }
}

TEST_F(ScrollBarVTest, MorePositionsThanPixelsDragProportionally) {
  Gui::ScrollBarV* bar = Make("bar", 1000);
  // The whole-pixel step is 0 here, so the position is 74 * 1000 / 148 = 500.
  DragThumb(bar, 74);
  EXPECT_EQ(bar->GetPosition(), 500);
  bar->OnLeftReleased();
  Gui::ScrollBarV* huge = Make("huge", std::numeric_limits<std::int32_t>::max());
  // The product of 148 and the largest 32-bit value fits only in 64 bits, both in the drag and in
  // the layout after the release.
  DragThumb(huge, 148);
  EXPECT_EQ(huge->GetPosition(), std::numeric_limits<std::int32_t>::max());
  huge->OnLeftReleased();
  world.Frame(huge);
  EXPECT_EQ(huge->GetThumbOffset(), 16 + 148);
}

}  // namespace
