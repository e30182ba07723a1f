/*
 * Checks the bird manager's rules: a position stays enabled, birds are listed once and in order,
 * and only walking characters are tracked. The first test drives a bare manager through a chain of
 * flag changes, then reads the assert texts for a bad index and an empty manager. The other two
 * use a BirdWorld, whose birds are already registered when the checks begin.
 */
#include "game/characters/ZORBirdManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/characters/ZORLogicObjectActorBird.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::vector<bool> Flags(const ZORBirdManager& birds) {
  std::vector<bool> flags;
  for (std::uint32_t i = 0; i < birds.GetNumInterestingPositions(); ++i)
    flags.push_back(birds.IsInterestingPositionEnabled(i));
  return flags;
}

TEST(ZORBirdManagerTest, OnePositionAlwaysStaysEnabled) {
  ScopedThrowingFatalReporter fatal;
  ZORBirdManager birds;
  // Id 2 is given twice, so that one call has to change two positions.
  for (const std::int32_t id : {1, 2, 2})
    birds.AddInterestingPosition(id, XQVector3(0.0f, 0.0f, 0.0f), 1.0f, 2.0f);
  const struct {
    std::int32_t value;
    std::int32_t id;
    std::vector<bool> flags;
  } steps[] = {
      {0, 2, {true, false, false}}, {0, 1, {false, false, true}},  // none left: the last comes back
      {1, 2, {false, true, true}},  {0, 7, {false, true, true}},   // no such id
      {1, 1, {true, true, true}},
  };
  // The steps share one manager, so each row builds on the last: after {0, 2} only the first
  // position is on, and {0, 1} would leave none, which brings back the third.
  for (const auto& step : steps) {
    birds.SetInterestingPositionEnabled(step.value, step.id);
    EXPECT_EQ(Flags(birds), step.flags) << step.value << " " << step.id;
  }

  // A restore that enables nothing (an empty saved chunk) still leaves one
  // position for the next choice.
  birds.DisableAllInterestingPositions();
  EXPECT_EQ(Flags(birds), std::vector<bool>(3, false));
  // The old contents show that the list is emptied before it is filled.
  std::vector<std::uint32_t> enabled = {9, 9};
  birds.GetEnabledInterestingPositions(enabled);
  EXPECT_EQ(enabled, std::vector<std::uint32_t>{2});
  EXPECT_EQ(Flags(birds), (std::vector<bool>{false, false, true}));

  EXPECT_EQ(QyFatalTextOf([&] { birds.GetInterestingPosition(3); }),
            "Assert failure: (i<GetNumInterestingPositions())");
  // With no position there is no last one to switch on, so the assert is reached.
  ZORBirdManager none;
  EXPECT_EQ(QyFatalTextOf([&] { none.GetEnabledInterestingPositions(enabled); }),
            "Assert failure: (list.size() > 0)");
}

TEST(ZORBirdManagerTest, BirdsRegisterOnceAndWalkingActorsAreTracked) {
  ScopedThrowingFatalReporter fatal;
  BirdWorld w({BirdSettings{}, BirdSettings{}}, 2);
  ZORBirdManager& birds = w.Birds();
  ASSERT_EQ(birds.GetBirds().size(), 2u);
  EXPECT_EQ(birds.GetBirds()[0], &w.Bird(0));
  EXPECT_EQ(birds.GetBirds()[1], &w.Bird(1));
  birds.RegisterBird(&w.Bird(0));
  EXPECT_EQ(birds.GetBirds().size(), 2u);
  birds.UnregisterBird(&w.Bird(0));
  ASSERT_EQ(birds.GetBirds().size(), 1u);
  EXPECT_EQ(birds.GetBirds()[0], &w.Bird(1));
  // Registering again appends, so the bird that was first now comes second.
  birds.RegisterBird(&w.Bird(0));
  EXPECT_EQ(birds.GetBirds()[1], &w.Bird(0));

  // Only the walking characters count, not the birds.
  w.PlaceBird(0, XQVector3(1.0f, 0.0f, 1.0f));
  w.PlaceWalker(0, XQVector3(3.0f, 0.0f, 4.0f));
  w.PlaceWalker(1, XQVector3(-2.0f, 1.0f, 0.0f));
  w.RefreshActors();
  // The bird placed at (1, 0, 1) must be missing, and the walkers must come in order.
  const std::vector<XQVector3> expected = {XQVector3(3.0f, 0.0f, 4.0f), XQVector3(-2.0f, 1.0f, 0.0f)};
  EXPECT_EQ(birds.GetActorPositions(), expected);
}

TEST(ZORBirdManagerTest, ABirdLeavesTheListWithItsLogicObject) {
  ScopedThrowingFatalReporter fatal;
  BirdWorld w({BirdSettings{}});
  EXPECT_EQ(w.Birds().GetBirds().size(), 1u);
  // The test makes no UnregisterBird call of its own; remaking the world has to empty the list.
  w.world.Remake({{"clerk", 0}});
  EXPECT_TRUE(w.Birds().GetBirds().empty());
}

}  // namespace
