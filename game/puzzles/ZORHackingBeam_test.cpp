/*
 * Checks the beams traced through a hacking grid, both as drawn strips and as the state they leave
 * the puzzle in. A test fills the grid by hand or loads a written layout, calls Trace, and then
 * reads the beams and the state back. Strips turns the controls under a beam's container into
 * plain numbers, so the geometry can be compared in pixels, with cells 32 wide and beams running
 * between cell centres.
 */
#include "game/puzzles/ZORHackingBeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/puzzles/ZORHackingBeamControl.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORPuzzleAngles.h"
#include "gui/Control.h"
#include "tests/support/HackingPuzzleWorld.h"

namespace {

using Type = ZORHackingGridEntry::EntryType;
using ZORPuzzleAngles::kPi;

struct Strip {
  float x, y, length, rotation;
};

class ZORHackingBeamTest : public ::testing::Test {
 protected:
  ZORHackingBeamTest() { world.Make(); }
  ZORHackingGrid& G() { return world.Grid(); }
  // The beams appear during a frame and not in SetRunning, so both calls are needed. The frame
  // lasts zero seconds, which keeps the clock out of the results.
  void Trace() {
    G().SetRunning();
    world.Frame(0.0f);
  }
  // The strips of a beam's container: top-centre position, length and turn.
  static std::vector<Strip> Strips(const ZORHackingBeam& beam) {
    std::vector<Strip> strips;
    const Gui::GuiArray<Gui::Control*>& children = beam.GetContainer()->GetChildren();
    for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
      const Gui::Control* strip = children[i];
      EXPECT_STREQ(strip->GetName(), "hacking_beam_1");
      EXPECT_NE(dynamic_cast<const ZORHackingBeamControl*>(strip), nullptr);
      // The control's position is its left edge after Init, so adding 4 puts back the half width
      // that Init took off.
      strips.push_back({strip->GetPosition().x + 4.0f, strip->GetPosition().y, strip->GetSize().y,
                        strip->GetRotationInput()->Get()});
    }
    return strips;
  }

  HackingPuzzleWorld world;
};

TEST_F(ZORHackingBeamTest, ABeamRunsToHalfACellBeyondTheBorder) {
  G().AddEntry(Type::START, 0, 5, 2);
  Trace();
  ASSERT_EQ(G().GetBeams().size(), 1u);
  const ZORHackingBeam& beam = *G().GetBeams()[0];
  EXPECT_EQ(beam.GetName(), "hack_laser_0");
  EXPECT_EQ(world.puzzle->GetGridRoot()->GetChildren()[0], beam.GetContainer())
      << "beams draw under the cells";
  const std::vector<Strip> strips = Strips(beam);
  ASSERT_EQ(strips.size(), 1u);
  // The centre of column 0 is at 16, and that of row 5 at 5 * 32 + 16 = 176. From 16, a length of
  // 320 reaches 336, which is 10 * 32 + 16.
  EXPECT_FLOAT_EQ(strips[0].x, 16.0f);
  EXPECT_FLOAT_EQ(strips[0].y, 5 * 32 + 16.0f);
  EXPECT_FLOAT_EQ(strips[0].length, 320.0f);
  // Direction 2 is a quarter turn clockwise from up, so the beam runs right. A strip hangs down
  // from its pivot, and the extra half turn points its length along the beam.
  EXPECT_FLOAT_EQ(strips[0].rotation, kPi / 2 + kPi);
  EXPECT_FALSE(ZORHackingBeam::IsComplete(&beam));
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING) << "no end cell";
}

TEST_F(ZORHackingBeamTest, AWallNextDoorStopsTheBeamAtOnce) {
  G().AddEntry(Type::START, 0, 0, 2);
  G().AddEntry(Type::WALL, 1, 0, 0);
  Trace();
  const std::vector<Strip> strips = Strips(*G().GetBeams()[0]);
  ASSERT_EQ(strips.size(), 1u);
  // From the start's centre at 16 to the wall's centre at 48: the beam enters the wall's cell and
  // ends in its middle.
  EXPECT_FLOAT_EQ(strips[0].length, 32.0f);
}

TEST_F(ZORHackingBeamTest, AMirrorBendsTheBeamIntoTwoStrips) {
  G().AddEntry(Type::START, 0, 0, 2);
  G().AddEntry(Type::MIRROR, 3, 0, 5);
  Trace();
  const std::vector<Strip> strips = Strips(*G().GetBeams()[0]);
  ASSERT_EQ(strips.size(), 2u);
  // The first strip covers the three cells from column 0 to the mirror in column 3, 3 * 32 = 96.
  // The second starts at the mirror's centre (112, 16), where the first one ends, so the bend
  // shows no gap.
  EXPECT_FLOAT_EQ(strips[0].length, 96.0f);
  EXPECT_FLOAT_EQ(strips[0].rotation, kPi / 2 + kPi);
  EXPECT_FLOAT_EQ(strips[1].x, 3 * 32 + 16.0f);
  EXPECT_FLOAT_EQ(strips[1].y, 16.0f);
  EXPECT_FLOAT_EQ(strips[1].length, 12 * 32.0f) << "down to half a cell below the grid";
  // Straight down is half a turn from up, plus the half turn that strips carry.
  EXPECT_FLOAT_EQ(strips[1].rotation, kPi + kPi);
}

TEST_F(ZORHackingBeamTest, OutcomesAfterATrace) {
  // In a Cell the first two numbers are column and row, the third is the kind of entry and the
  // fourth its direction. By the case names, kind 1 is a start, 2 a route, 3 an end, 10 a
  // splitter, 11 a combiner and 12 a failer.
  struct Case {
    const char* name;
    HackingLayoutWriter layout;
    std::int32_t state;
    // One beam is expected for each start. What leaves a splitter or combiner is not counted here,
    // so the split cases expect 1 and the combined one 2.
    std::size_t beams;
  } cases[] = {
      {"one start, one end", HackingLayoutWriter::StraightShot(), ZORHackingGrid::STATE_COMPLETE, 1},
      {"two starts on one end", HackingLayoutWriter::StraightShot().Cell(4, 3, 1, 0),
       ZORHackingGrid::STATE_PLAYING, 2},
      {"an end nobody reaches", HackingLayoutWriter::StraightShot().Cell(9, 9, 3, 0),
       ZORHackingGrid::STATE_PLAYING, 1},
      {"a route passed once", HackingLayoutWriter::StraightShot().Cell(2, 0, 2, 0),
       ZORHackingGrid::STATE_COMPLETE, 1},
      {"a failer hit", HackingLayoutWriter::StraightShot().Cell(2, 0, 12, 0), ZORHackingGrid::STATE_FAILING,
       1},
      {"a failer missed", HackingLayoutWriter::StraightShot().Cell(2, 4, 12, 0),
       ZORHackingGrid::STATE_COMPLETE, 1},
      {"a beam that runs off", HackingLayoutWriter::StraightShot().Cell(0, 6, 1, 2),
       ZORHackingGrid::STATE_PLAYING, 2},
      {"split, both outputs home",
       HackingLayoutWriter().Cell(4, 9, 1, 0).Cell(4, 5, 10, 0).Cell(8, 5, 3, 0).Cell(1, 5, 3, 0),
       ZORHackingGrid::STATE_COMPLETE, 1},
      {"split, one output lost", HackingLayoutWriter().Cell(4, 9, 1, 0).Cell(4, 5, 10, 0).Cell(8, 5, 3, 0),
       ZORHackingGrid::STATE_PLAYING, 1},
      {"two beams combined",
       HackingLayoutWriter().Cell(3, 3, 1, 3).Cell(7, 3, 1, 5).Cell(5, 5, 11, 0).Cell(5, 8, 3, 0),
       ZORHackingGrid::STATE_COMPLETE, 2},
      {"one side alone does not combine",
       HackingLayoutWriter().Cell(3, 3, 1, 3).Cell(5, 5, 11, 0).Cell(5, 8, 3, 0),
       ZORHackingGrid::STATE_PLAYING, 1},
      {"starts but no end", HackingLayoutWriter().Cell(0, 0, 1, 2).Cell(0, 1, 1, 2),
       ZORHackingGrid::STATE_PLAYING, 2},
  };
  // The cases share one world and one layout name, so a load has to clear what the case before it
  // left: the state must come back from STATE_FAILING or STATE_COMPLETE, and beams must not add
  // up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.WriteLayout("case", c.layout);
    world.puzzle->LoadPuzzle("case");
    Trace();
    EXPECT_EQ(G().GetState(), c.state);
    EXPECT_EQ(G().GetBeams().size(), c.beams);
  }
}

// The feed enters the splitter at (4, 5) from below and ends there. Its two outputs hang from it
// as GetLeft and GetRight, and its complete flag is set although the feed itself touches no end
// cell.
TEST_F(ZORHackingBeamTest, SplitBeamsStartInTheSplitterAndCountForTheFeed) {
  world.WriteLayout(
      "split", HackingLayoutWriter().Cell(4, 9, 1, 0).Cell(4, 5, 10, 0).Cell(8, 5, 3, 0).Cell(1, 5, 3, 0));
  world.puzzle->LoadPuzzle("split");
  Trace();
  const ZORHackingBeam& feed = *G().GetBeams()[0];
  ASSERT_NE(feed.GetLeft(), nullptr);
  ASSERT_NE(feed.GetRight(), nullptr);
  EXPECT_TRUE(feed.GetCompleteFlag());
  // The left output is the one that runs towards column 8. It starts at the splitter's centre, 4 *
  // 32 + 16 = 144, and its 128 pixels end at 272, the centre of the end cell.
  const std::vector<Strip> right = Strips(*feed.GetLeft());
  ASSERT_EQ(right.size(), 1u);
  EXPECT_FLOAT_EQ(right[0].x, 4 * 32 + 16.0f);
  EXPECT_FLOAT_EQ(right[0].length, 4 * 32.0f);
  EXPECT_EQ(Strips(*feed.GetRight()).size(), 1u);
  EXPECT_EQ(feed.GetLeft()->GetName(), "hack_laser_1");
}

TEST_F(ZORHackingBeamTest, DebugModeDrawsBeamsButDecidesNothing) {
  world.WriteLayout("solved", HackingLayoutWriter::StraightShot());
  world.puzzle->LoadPuzzle("solved");
  G().SetDebug(true);
  Trace();
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_PLAYING);
  ASSERT_EQ(G().GetBeams().size(), 1u);
  EXPECT_EQ(Strips(*G().GetBeams()[0]).size(), 1u);
  // Leaving debug mode is enough: the next frame decides the outcome without a MarkDirty from the
  // test.
  G().SetDebug(false);
  world.Frame(0.0f);
  EXPECT_EQ(G().GetState(), ZORHackingGrid::STATE_COMPLETE);
}

TEST_F(ZORHackingBeamTest, ARetraceReplacesEveryBeam) {
  world.WriteLayout("solved", HackingLayoutWriter::StraightShot());
  world.puzzle->LoadPuzzle("solved");
  // Debug mode holds the solved layout in STATE_PLAYING, so that it can be traced again and again.
  G().SetDebug(true);
  Trace();
  const std::uint32_t controls = world.puzzle->GetGridRoot()->GetChildren().GetCount();
  for (int i = 0; i < 3; ++i) {
    G().MarkDirty();
    world.Frame(0.0f);
  }
  // An equal count shows that the old beams' containers left the grid root when the new ones came.
  EXPECT_EQ(world.puzzle->GetGridRoot()->GetChildren().GetCount(), controls);
  // Numbering goes on across traces: the first trace made hack_laser_0, and the three after it
  // made 1, 2 and 3.
  EXPECT_EQ(G().GetBeams()[0]->GetName(), "hack_laser_3");
}

}  // namespace
