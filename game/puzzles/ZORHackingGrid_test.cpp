/*
 * Drives the hacking grid through a simulated puzzle world and checks rotation arithmetic,
 * placement, clicks, debug mode and dragging. The fixture builds a fresh puzzle for each test;
 * frames, clicks and drags then go through the GUI as a player's would. The dragged cell lives in
 * a singleton shared by the tests, so they also check that it is empty again once a drag has
 * ended. Failed checks are read as text, or collected by a reporter that returns, to see what the
 * code does after them.
 */
#include "game/puzzles/ZORHackingGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/puzzles/ZORHackingDragControl.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingRotation.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/CapturedControl.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "tests/support/HackingPuzzleWorld.h"
#include "tests/support/ReturningFatalReporter.h"

namespace {

// Values are clamped to -1..7, while steps wrap within 0..7. From 12 the value is 7, or 7 * 45 =
// 315 degrees; the next step is 0 and the previous 6. The value -1 is kept as it is, also in
// degrees, and steps on to 0 or back to 7.
TEST(ZORHackingRotationTest, SetClampsAndStepsWrap) {
  struct Case {
    std::int32_t from;
    std::int32_t set, next, previous, degrees;
  } cases[] = {{12, 7, 0, 6, 315}, {-4, -1, 0, 7, -1}, {0, 0, 1, 7, 0},
               {7, 7, 0, 6, 315},  {-1, -1, 0, 7, -1}, {3, 3, 4, 2, 135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ZORHackingRotation r(c.from);
    EXPECT_EQ(r.Get(), c.set);
    EXPECT_EQ(r.GetDegrees(), c.degrees);
    ZORHackingRotation next = r;
    next.Next();
    EXPECT_EQ(next.Get(), c.next);
    ZORHackingRotation previous = r;
    previous.Previous();
    EXPECT_EQ(previous.Get(), c.previous);
  }
  // Two steps are 90 degrees, half of pi; -1 stays -1 in radians too and is not converted.
  EXPECT_FLOAT_EQ(ZORHackingRotation(2).GetRadians(), 1.5707964f);
  EXPECT_FLOAT_EQ(ZORHackingRotation(-1).GetRadians(), -1.0f);
  ZORHackingRotation huge(0);
  huge.Set(2147483647);
  EXPECT_EQ(huge.Get(), 7) << "a clamp, whatever the value";
}

class ZORHackingGridTest : public ::testing::Test {
 protected:
  ZORHackingGridTest() { world.Make(); }
  ZORHackingGrid& G() { return world.Grid(); }
  // Null when the cell's picture is of another control class, so tests that use the result need a
  // cell with a drag control.
  ZORHackingDragControl* Picture(std::int32_t x, std::int32_t y) {
    return dynamic_cast<ZORHackingDragControl*>(world.Picture(x, y));
  }
  ZORHackingGridEntry* Cell(std::int32_t x, std::int32_t y) { return G().GetHolder(x, y)->GetEntry(); }
  // Runs one frame so that the trace clears the dirty flag.
  void Settle() {
    G().SetRunning();
    world.Frame(0.0f);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(G().IsDirty());
  }
  // The picture keeps its target angle in radians; the tests compare degrees.
  float Degrees(ZORHackingDragControl* picture) { return picture->GetTargetAngle() * 180.0f / 3.14159265f; }

  HackingPuzzleWorld world;
};

TEST_F(ZORHackingGridTest, ResetGivesTenColumnsOfTwelveHolders) {
  // An odd size first, so that the 10 by 12 found below can only come from `Reset`.
  G().Resize(3, 2);
  G().AdjustTimeLimit(30);
  G().Reset();
  EXPECT_EQ(G().GetWidth(), 10);
  EXPECT_EQ(G().GetHeight(), 12);
  EXPECT_EQ(G().GetTimeLimit(), 30) << "Reset keeps the time limit";
  // Indices run row by row: 11 * 10 + 9 = 119, the last of 120.
  EXPECT_EQ(G().GetIndex(9, 11), 119);
  const ZORHackingGridEntryHolder* last = G().GetHolder(119);
  EXPECT_EQ(last, G().GetHolder(9, 11));
  ASSERT_NE(last->GetGridControl(), nullptr);
  EXPECT_STREQ(last->GetGridControl()->GetName(), "grid_9_11");
  EXPECT_FLOAT_EQ(last->GetGridControl()->GetPosition().x, 288.0f);
  EXPECT_FLOAT_EQ(last->GetGridControl()->GetPosition().y, 352.0f);
  EXPECT_FLOAT_EQ(last->GetGridControl()->GetSize().x, 32.0f);
  // One control per holder and no more: those of the grid before the reset must have left the
  // root.
  EXPECT_EQ(world.puzzle->GetGridRoot()->GetChildren().GetCount(), 120u);
  // Column 10 of row 0 would compute to index 10, which exists as (0, 1), so x and y have to be
  // checked one by one and not only the result.
  EXPECT_EQ(QyFatalTextOf([&] { G().GetIndex(10, 0); }),
            "Assert failure: (x >= 0 && x < m_width && y >= 0 && y < m_height)");
  EXPECT_EQ(QyFatalTextOf([&] { G().GetHolder(120); }), "Assert failure: (i<(GetWidth()*GetHeight()))");
}

TEST_F(ZORHackingGridTest, FreeCellsFillRowByRowAndAFullGridTakesNoMore) {
  // The position (-1, -1) asks for the first free holder.
  G().AddEntry(ZORHackingGridEntry::END, -1, -1, 0);
  G().AddEntry(ZORHackingGridEntry::WALL, -1, -1, 0);
  EXPECT_EQ(Cell(0, 0)->GetType(), ZORHackingGridEntry::END);
  EXPECT_EQ(Cell(1, 0)->GetType(), ZORHackingGridEntry::WALL);
  // Pictures are numbered in order of adding: the end took 0, the wall takes 1.
  EXPECT_STREQ(Cell(1, 0)->GetControl()->GetName(), "hack_puzz_obj_1");
  // Two cells are in place already, so 118 more fill the 120 holders.
  for (int i = 2; i < 120; ++i) G().AddEntry(ZORHackingGridEntry::ROUTE, -1, -1, 0);
  EXPECT_EQ(G().GetNumItems(), 120);
  // Clears the dirty flag, so that the refused add below is the only thing that can set it.
  Settle();
  G().AddEntry(ZORHackingGridEntry::MIRROR, -1, -1, 0);
  EXPECT_EQ(G().GetNumItems(), 120);
  EXPECT_TRUE(G().IsDirty()) << "marked even when nothing was added";
  G().Reset();
  EXPECT_EQ(G().GetNumItems(), 0);
  G().AddEntry(ZORHackingGridEntry::MIRROR, 4, 4, 0);
  EXPECT_STREQ(Cell(4, 4)->GetControl()->GetName(), "hack_puzz_obj_0") << "the counter starts again";
  // 14 is one past the last kind, so `Create` gives null and the grid's check on the new cell
  // fails.
  EXPECT_EQ(QyFatalTextOf([&] { G().AddEntry(static_cast<ZORHackingGridEntry::EntryType>(14), 0, 0, 0); }),
            "Assert failure: (pEntry)");
}

TEST_F(ZORHackingGridTest, AReportThatReturnsSkipsThePlacementItGuards) {
  G().AddEntry(ZORHackingGridEntry::WALL, 2, 2, 0);
  ZORHackingGridEntry* wall = Cell(2, 2);
  // From here a failed check is recorded and execution goes on, which shows whether each check is
  // also followed by a way out.
  ScopedReturningReporter returning;
  G().AddEntry(ZORHackingGridEntry::MIRROR, 2, 2, 0);
  G().AddEntry(ZORHackingGridEntry::MIRROR, 10, 0, 0);
  // Only -1 asks for a free holder; -3 is taken as a real column and fails the range check.
  G().AddEntry(ZORHackingGridEntry::MIRROR, -3, 0, 0);
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            (std::vector<std::string>{"Assert failure: (IsEmpty())", "Assert failure: (FALSE)",
                                      "Assert failure: (x >= 0 && x < m_width && y >= 0 && y < m_height)"}));
  EXPECT_EQ(Cell(2, 2), wall);
  EXPECT_EQ(G().GetNumItems(), 1);
  // The wall's picture is still the only child, so the refused mirror left none behind.
  EXPECT_EQ(G().GetHolder(2, 2)->GetGridControl()->GetChildren().GetCount(), 1u);
}

TEST_F(ZORHackingGridTest, ClicksTurnTheMirrorUntilAResultIsReached) {
  G().AddEntry(ZORHackingGridEntry::MIRROR, 2, 2, 0);
  world.Frame(0.0f);
  ZORHackingDragControl* picture = Picture(2, 2);
  ASSERT_NE(picture, nullptr);
  // A left click turns anticlockwise, so 0 wraps to 7, which is 315 degrees. The two right clicks
  // below go from 7 to 0 and then to 1.
  world.Click(picture, false);
  EXPECT_EQ(Cell(2, 2)->GetRotation().Get(), 7);
  EXPECT_FLOAT_EQ(Degrees(picture), 315.0f);
  world.Click(picture, true);
  world.Click(picture, true);
  EXPECT_EQ(Cell(2, 2)->GetRotation().Get(), 1);
  EXPECT_TRUE(picture->CanDrag());

  Settle();
  G().ForceComplete();
  world.Frame(0.1f);
  // The grid has to be clean here, or the dirty check after the click would prove nothing.
  ASSERT_FALSE(G().IsDirty());
  world.Click(picture, true);
  EXPECT_EQ(Cell(2, 2)->GetRotation().Get(), 1) << "no turning after a result";
  // The click handler marks the grid before it asks whether the cell may turn, so a refused turn
  // still sets the flag.
  EXPECT_TRUE(G().IsDirty()) << "the click still marks the grid";
  EXPECT_FALSE(picture->CanDrag());
}

TEST_F(ZORHackingGridTest, DebugModeLetsEveryKindMoveAndTurn) {
  const ZORHackingGridEntry::EntryType fixed[] = {ZORHackingGridEntry::WALL, ZORHackingGridEntry::START,
                                                  ZORHackingGridEntry::END, ZORHackingGridEntry::ROUTE,
                                                  ZORHackingGridEntry::FAILER};
  // Kind i goes to column i of the top row, which the loops below rely on.
  for (std::int32_t i = 0; i < 5; ++i) G().AddEntry(fixed[i], i, 0, 0);
  world.Frame(0.0f);
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_FALSE(Picture(i, 0)->CanDrag()) << i;
  // Must reach pictures that already exist: no frame runs between this and the checks.
  G().SetDebug(true);
  for (std::int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Picture(i, 0)->CanDrag());
    world.Click(Picture(i, 0), true);
    EXPECT_NE(Cell(i, 0)->GetRotation().Get(), 0);
  }
}

TEST_F(ZORHackingGridTest, DragsMoveCellsAndDropsOnTakenHoldersGoHome) {
  G().AddEntry(ZORHackingGridEntry::MIRROR, 0, 0, 0);
  G().AddEntry(ZORHackingGridEntry::WALL, 3, 0, 0);
  world.puzzle->Start();
  world.Frame(0.0f);
  ZORHackingGridEntry* mirror = Cell(0, 0);

  // Column 2 spans 64 to 95, so (80, 16) is the middle of holder (2, 0).
  world.Drag(Picture(0, 0), 2 * 32 + 16, 16);
  EXPECT_TRUE(G().GetHolder(0, 0)->IsEmpty());
  EXPECT_EQ(Cell(2, 0), mirror);
  EXPECT_EQ(mirror->GetControl()->GetParent(), G().GetHolder(2, 0)->GetGridControl());
  EXPECT_EQ(G().GetNumItems(), 2);

  // Each drop must send the mirror back to (2, 0). With 32-pixel cells, (68, 4) lies in its own
  // holder, (127, 31) is the last pixel of the wall's holder in column 3, (104, 8) hits the wall's
  // picture, and 900 is far past the grid's 320 by 384.
  struct Drop {
    const char* name;
    std::int32_t x, y;
  } drops[] = {{"back on its own holder", 2 * 32 + 4, 4},
               {"on the wall's holder, beside its picture", 3 * 32 + 31, 31},
               {"on the wall's picture", 3 * 32 + 8, 8},
               {"outside the grid", 900, 900}};
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.name);
    world.Frame(0.0f);
    world.Drag(mirror->GetControl(), d.x, d.y);
    EXPECT_EQ(Cell(2, 0), mirror);
    EXPECT_EQ(mirror->GetControl()->GetParent(), G().GetHolder(2, 0)->GetGridControl());
    EXPECT_EQ(G().GetNumItems(), 2);
    // A cell left behind here would still count as dragged when the next drag starts.
    EXPECT_FALSE(ZORHackingSelectedEntry::Instance().HasEntry());
  }
}

TEST_F(ZORHackingGridTest, AResetDuringADragEndsTheDragCleanly) {
  G().AddEntry(ZORHackingGridEntry::MIRROR, 0, 0, 0);
  world.puzzle->Start();
  world.Frame(0.0f);
  auto* picture = dynamic_cast<Gui::DraggableControl*>(world.Picture(0, 0));
  world.world.MoveMouse(picture, 4, 4, 0, 0);
  picture->OnLeftPressed();
  world.world.MoveMouse(picture, 60, 60, 0, 1);
  // The button is still held, so the reset below comes in mid-drag.
  ASSERT_TRUE(picture->IsDragging());
  ASSERT_TRUE(ZORHackingSelectedEntry::Instance().HasEntry());
  G().Reset();
  EXPECT_FALSE(ZORHackingSelectedEntry::Instance().HasEntry());
  // The dragged cell has already left its holder, so emptying the holders would not reach it; its
  // picture has to be taken off the drag layer separately.
  EXPECT_EQ(world.world.gui.GetDragLayer()->GetRootControl()->GetChildren().GetCount(), 0u);
  world.Frame(0.0f);
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr) << "the picture went, and its capture with it";
}

TEST_F(ZORHackingGridTest, ThePuzzleGoingDuringADragTakesTheDraggedCell) {
  G().AddEntry(ZORHackingGridEntry::MIRROR, 0, 0, 0);
  world.puzzle->Start();
  world.Frame(0.0f);
  auto* picture = dynamic_cast<Gui::DraggableControl*>(world.Picture(0, 0));
  world.world.MoveMouse(picture, 4, 4, 0, 0);
  picture->OnLeftPressed();
  world.world.MoveMouse(picture, 60, 60, 0, 1);
  ASSERT_TRUE(picture->IsDragging());
  world.puzzle.reset();
  EXPECT_FALSE(ZORHackingSelectedEntry::Instance().HasEntry());
  // The puzzle no longer exists, so the GUI's input pass is run directly.
  world.world.gui.ProcessInput();
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
}

TEST(ZORHackingSelectedEntryTest, TakingNothingAndSettingNothingAreReported) {
  HackingPuzzleWorld world;
  world.Make();
  // Nothing is being dragged yet, so there is no cell to take.
  EXPECT_EQ(QyFatalTextOf([] { (void)ZORHackingSelectedEntry::Instance().Take(); }),
            "Assert failure: (m_pEntry)");
  EXPECT_EQ(QyFatalTextOf([] { ZORHackingSelectedEntry::Instance().Set(nullptr); }),
            "Assert failure: (pEntry)");
  ZORHackingSelectedEntry::Instance().Set(
      ZORHackingGridEntry::Create(ZORHackingGridEntry::WALL, &world.Grid()));
  EXPECT_TRUE(ZORHackingSelectedEntry::Instance().HasEntry());
  // The singleton outlives this world, so the cell must go before the grid it points to does.
  ZORHackingSelectedEntry::Instance().ClearEntry();
  EXPECT_FALSE(ZORHackingSelectedEntry::Instance().HasEntry());
}

}  // namespace
