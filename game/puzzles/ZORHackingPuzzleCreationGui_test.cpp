/*
 * Presses the editor's buttons by sending their signals under the owner "hc" and checks the effect
 * on the grid, the shown texts, the layers and the saved file. Going through signals also tests
 * that each slot name is registered and tied to the right handler. Layouts are written to files
 * first where a test needs a loaded puzzle, and time moves only when a test runs a frame.
 */
#include "game/puzzles/ZORHackingPuzzleCreationGui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/puzzles/ZORHackingSelectedEntry.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "tests/support/HackingPuzzleWorld.h"

namespace {

// Drops the high byte of each unit, which is enough for the digits, colon and plain letters the
// editor shows.
std::string Narrow(const Gui::GString<char16_t>& text) {
  std::string out;
  for (const char16_t* c = text.c_str(); *c; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

class ZORHackingPuzzleCreationGuiTest : public ::testing::Test {
 protected:
  ZORHackingPuzzleCreationGuiTest() { world.Make(); }
  ZORHackingPuzzleCreationGui& E() { return *world.puzzle->GetEditor(); }
  ZORHackingGrid& G() { return world.Grid(); }
  // A signal that nobody owns fails here by name; the ASSERT leaves only this helper, and the test
  // goes on.
  void Press(const char* slot) { ASSERT_TRUE(world.Signal("hc", slot)) << slot; }
  std::string MaxTime() { return Narrow(E().GetMaxTime().GetValue()); }

  HackingPuzzleWorld world;
};

TEST_F(ZORHackingPuzzleCreationGuiTest, TimeButtonsStepTenSecondsAndShowTheLimit) {
  EXPECT_EQ(MaxTime(), "00:00");
  for (int i = 0; i < 3; ++i) Press("add_time");
  EXPECT_EQ(MaxTime(), "00:30");
  Press("remove_time");
  Press("remove_time");
  // Three steps up and two down: 30 - 20 = 10 seconds.
  EXPECT_EQ(MaxTime(), "00:10");
  EXPECT_EQ(G().GetTimeLimit(), 10);
  // The step from 10 would reach 0, which the grid turns into -1, no limit.
  Press("remove_time");
  EXPECT_EQ(MaxTime(), "00:00");
  EXPECT_EQ(G().GetTimeLimit(), -1);
  Press("remove_time");
  EXPECT_EQ(G().GetTimeLimit(), -1) << "no limit stays no limit";
  // The first press counts from 0 and not from -1, so 61 presses give 610 seconds, or "10:10";
  // counting from -1 would show "10:09".
  for (int i = 0; i < 61; ++i) Press("add_time");
  EXPECT_EQ(MaxTime(), "10:10");
}

TEST_F(ZORHackingPuzzleCreationGuiTest, AddButtonsFillTheFirstFreeHolders) {
  Press("add_end");
  Press("add_wall");
  EXPECT_EQ(G().GetHolder(0, 0)->GetEntry()->GetType(), ZORHackingGridEntry::END);
  EXPECT_EQ(G().GetHolder(1, 0)->GetEntry()->GetType(), ZORHackingGridEntry::WALL);
  EXPECT_EQ(G().GetHolder(1, 0)->GetEntry()->GetRotation().Get(), 0);
  const struct {
    const char* slot;
    ZORHackingGridEntry::EntryType type;
  } kinds[] = {{"add_start", ZORHackingGridEntry::START},
               {"add_route", ZORHackingGridEntry::ROUTE},
               {"add_fail", ZORHackingGridEntry::FAILER},
               {"add_mirror", ZORHackingGridEntry::MIRROR},
               {"add_double_mirror", ZORHackingGridEntry::DOUBLE_MIRROR},
               {"add_fixed_double_mirror", ZORHackingGridEntry::FIXED_DOUBLE_MIRROR},
               {"add_double_slit_mirror", ZORHackingGridEntry::DOUBLE_SLIT_MIRROR},
               {"add_refract", ZORHackingGridEntry::REFRACT},
               {"add_oneway", ZORHackingGridEntry::ONE_WAY},
               {"add_split180", ZORHackingGridEntry::SPLIT180},
               {"add_split45", ZORHackingGridEntry::SPLIT45}};
  // Indices 0 and 1 hold the end and the wall. The 11 kinds take 2 to 12, so the last three run
  // over into the second row.
  std::int32_t index = 2;
  for (const auto& kind : kinds) {
    Press(kind.slot);
    EXPECT_EQ(G().GetHolder(index++)->GetEntry()->GetType(), kind.type) << kind.slot;
  }
  while (G().GetNumItems() < 120) Press("add_route");
  // All 120 holders are taken by now, so this press finds no free one.
  Press("add_route");
  EXPECT_EQ(G().GetNumItems(), 120) << "a full grid takes no more";
}

TEST_F(ZORHackingPuzzleCreationGuiTest, ResetKeepsTheLimitAndSavesAnEmptyLayout) {
  // The layout brings cells and a 40-second limit, so the test can tell what the reset drops from
  // what it keeps.
  world.WriteLayout("vault", HackingLayoutWriter::StraightShot(40));
  world.puzzle->LoadPuzzle("vault");
  Press("reset");
  EXPECT_EQ(G().GetNumItems(), 0);
  EXPECT_TRUE(G().IsRunning());
  EXPECT_EQ(G().GetTimeLimit(), 40);
  Press("save");
  // Opened in binary, so that line ends are compared exactly as written.
  std::ifstream in(world.LayoutPath("vault.hp"), std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The saved text must equal that of a layout with a time limit and no cells at all.
  EXPECT_EQ(saved, HackingLayoutWriter().TimeLimit(40).Text());
}

TEST_F(ZORHackingPuzzleCreationGuiTest, DebugSwitchShowsTheButtonsAndStartingEndsIt) {
  world.puzzle->SetDebugMode(true);
  world.puzzle->Start();
  EXPECT_TRUE(E().GetRootLayer()->IsVisible());
  // Showing the editor leaves the add buttons hidden until the debug switch is on.
  EXPECT_FALSE(E().GetButtonsLayer()->IsVisible());
  Press("toggle_debug");
  EXPECT_TRUE(E().IsDebugOn());
  EXPECT_TRUE(G().IsDebug());
  EXPECT_EQ(Narrow(E().GetDebugText().GetValue()), "On");
  EXPECT_TRUE(E().GetButtonsLayer()->IsVisible());
  // A new start must undo the switch in all its places: the editor's flag, the grid's mode and the
  // text.
  world.puzzle->Start();
  EXPECT_FALSE(E().IsDebugOn());
  EXPECT_FALSE(G().IsDebug());
  EXPECT_EQ(Narrow(E().GetDebugText().GetValue()), "Off");
  // No frame has run since the fade began, so the layer may still be visible; only the alpha it is
  // heading for can be checked.
  EXPECT_FLOAT_EQ(E().GetButtonsLayer()->GetTargetAlpha(), 0.0f);
}

TEST_F(ZORHackingPuzzleCreationGuiTest, ForcedOutcomesShowTheirLayersASecondLater) {
  world.WriteLayout("open", HackingLayoutWriter().Cell(0, 0, 1, 2).Cell(9, 9, 3, 0));
  world.puzzle->LoadPuzzle("open");
  world.puzzle->Start();
  // Runs before the outcome is forced, so it does not count towards the second.
  world.Frame(0.25f);
  Press("force_complete");
  // Three frames make 0.75 seconds, still too early; the fourth reaches 1.0. Quarters add up
  // exactly in floating point, so the limit is met without rounding.
  for (int i = 0; i < 3; ++i) world.Frame(0.25f);
  EXPECT_FALSE(G().IsResultShown());
  world.Frame(0.25f);
  EXPECT_TRUE(G().GetCompleteLayer()->IsVisible());
  EXPECT_TRUE(G().GetPopupLayer()->IsVisible());
  EXPECT_TRUE(world.puzzle->IsComplete());

  // Loading again clears the earlier success, so the failure below starts from a fresh puzzle.
  world.puzzle->LoadPuzzle("open");
  world.puzzle->Start();
  Press("force_fail");
  for (int i = 0; i < 4; ++i) world.Frame(0.25f);
  EXPECT_TRUE(G().GetFailLayer()->IsVisible());
  EXPECT_FALSE(world.puzzle->IsComplete());
}

TEST_F(ZORHackingPuzzleCreationGuiTest, TheBinDeletesTheDraggedCell) {
  world.puzzle->SetDebugMode(true);
  world.puzzle->Start();
  Press("toggle_debug");
  Press("add_mirror");
  Press("add_wall");
  world.Frame(0.0f);
  Gui::Control* picture = world.Picture(0, 0);
  ASSERT_NE(picture, nullptr);
  // x = 420 lies to the right of the grid, which ends at 10 * 32 = 320; the drop there lands on
  // the bin.
  world.Drag(picture, 420, 20);
  // Two cells were added; the bin takes the mirror out of the count and the wall remains.
  EXPECT_EQ(G().GetNumItems(), 1);
  EXPECT_FALSE(ZORHackingSelectedEntry::Instance().HasEntry());
  EXPECT_TRUE(G().GetHolder(0, 0)->IsEmpty());
  EXPECT_NE(world.world.gui.FindControl("hack_puzz_obj_0"), nullptr) << "deleted at the next input pass";
  world.Frame(0.0f);
  EXPECT_EQ(world.world.gui.FindControl("hack_puzz_obj_0"), nullptr);
  // The drag is over and nothing is held, so pressing the bin directly fails its check.
  EXPECT_EQ(QyFatalTextOf([&] { Press("bin"); }),
            "Assert failure: (ZORHackingSelectedEntry::Instance().HasEntry())");
}

}  // namespace
