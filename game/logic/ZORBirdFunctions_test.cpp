// The birds' script functions.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/logic/ZORLogicObject.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQProcess.h"

namespace {

using Params = RowParams;

// Bird "bird0" and a walking character "walker0" (ids 10 and 11) with the
// alias "crow" for the walker; positions at x = 0 (id 7) and 10 (id 8).
class ZORBirdFunctionsTest : public ::testing::Test {
 protected:
  // The path has two points, and location ids differ from indices: id 7 is index 0 at x = 0, and
  // id 8 is index 1 at x = 10. The bird starts at the first location, so a flight to id 8 is a
  // real move.
  ZORBirdFunctionsTest() {
    w.LoadFlight(BirdWorld::Line(XQVector3(0.0f, 1.0f, 0.0f), XQVector3(10.0f, 1.0f, 0.0f), 2,
                                 {{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 7}, {10.0f, 0.0f, 0.0f, 1.0f, 2.0f, 8}}));
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f), 90.0f);
    w.world.Core().GetAliasManager()->SetAlias("crow", "walker0");
    w.world.Core().GetAliasManager()->SetAlias("pet", "bird0");
  }
  // Calls row `row` from the walker: 1 when done.
  int Call(std::int32_t row, const Params& params) {
    ZORLogicObject& lob = w.world.Object(GameLogicWorld::kFirstObjectId + 1);
    XQProcess& process = *lob.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  // Builds the name-then-number pair that the bird rows read as parameters 0 and 1.
  static Params Named(const char* name, std::int32_t value) {
    return {{XQExprCell::String(name), TY_STRING}, {XQExprCell::Int(value), TY_INT}};
  }

  ScopedThrowingFatalReporter fatal;
  BirdWorld w{{BirdSettings{}}, 1};
};

TEST_F(ZORBirdFunctionsTest, RowsReachTheBirdThroughItsNameOrAlias) {
  EXPECT_EQ(Call(0xF7, Named("pet", 1)), 1);  // a_bird_remain_in_location
  // "pet" is only an alias, so this value reaches the bird only if the name is resolved before the
  // lookup.
  EXPECT_EQ(w.Bird(0).m_remainInLocation, 1u);
  EXPECT_EQ(Call(0x100, Named("bird0", 5)), 1);  // a_set_bird_static
  EXPECT_EQ(w.Body(0).m_static, 5u);
  EXPECT_EQ(Call(0xE3, Named("bird0", 8)), 1);  // a_fly_to_location
  // The script passes id 8, but the bird stores the index, which is 1.
  EXPECT_EQ(w.Bird(0).m_currentInterestingPosition, 1u);
  EXPECT_EQ(w.Bird(0).m_moveState, ZOR_BIRD_MOVE_FLY);
  // The flight just started has to be ended in both the body and the logic object before the next
  // row is tried. The bird is then put at x = 10, which leaves index 0 as the other location for
  // the random choice.
  w.Body(0).StopMoving();
  w.Bird(0).m_moveState = ZOR_BIRD_MOVE_IDLE;
  w.PlaceBird(0, XQVector3(10.0f, 0.0f, 0.0f), 270.0f);
  EXPECT_EQ(Call(0xF8, {{XQExprCell::String("bird0"), TY_STRING}}), 1);  // a_bird_fly_to_random_location
  EXPECT_EQ(w.Bird(0).m_currentInterestingPosition, 0u);
}

// The messages carry the name as the script wrote it: 'crow' is reported as 'crow', although it
// resolves to "walker0". "nobody" matches no logic object and so fails earlier, at the assertion.
TEST_F(ZORBirdFunctionsTest, ObjectsThatAreNoBirdsAreReportedByTheNameTheScriptGave) {
  const struct {
    std::int32_t row;
    Params params;
    const char* message;
  } cases[] = {
      {0xE3, Named("crow", 7),
       "a_fly_to_location( 'crow' ) - should only be used on BIRD objects thank you."},
      {0x100, Named("walker0", 1),
       "a_fly_to_location( 'walker0' ) - should only be used on BIRD objects thank you."},
      {0xF7, Named("crow", 1),
       "a_bird_remain_in_location( 'crow' ) - should only be used on BIRD objects thank you."},
      {0xF8,
       {{XQExprCell::String("crow"), TY_STRING}},
       "a_bird_fly_to_random_location( 'crow' ) - should only be used on BIRD objects thank you."},
      {0xE3, Named("nobody", 7), "Assert failure: (pLob)"},
  };
  // Each case runs twice, first with the throwing reporter to read the message, then with one that
  // returns. The second reporter lives only to the end of the loop body, so the next case throws
  // again.
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] { Call(c.row, c.params); }), c.message) << c.row;
    // Let go on, the call is done and the bird untouched.
    const ScopedReturningReporter returning;
    EXPECT_EQ(Call(c.row, c.params), 1) << c.row;
  }
  EXPECT_EQ(w.Bird(0).m_moveState, ZOR_BIRD_MOVE_IDLE);
  // The remain row was called with 1 for "crow", so a 0 here shows that the value did not land on
  // the bird.
  EXPECT_EQ(w.Bird(0).m_remainInLocation, 0u);
}

TEST_F(ZORBirdFunctionsTest, LocationsSwitchOffButTheLastStaysOn) {
  // This row takes the switch first and the location id second, and no bird name at all, so Named
  // does not fit it.
  const Params off7 = {{XQExprCell::Int(0), TY_INT}, {XQExprCell::Int(7), TY_INT}};
  const Params off8 = {{XQExprCell::Int(0), TY_INT}, {XQExprCell::Int(8), TY_INT}};
  EXPECT_EQ(Call(0xF6, off7), 1);  // a_set_bird_location_enabled
  EXPECT_FALSE(w.Birds().IsInterestingPositionEnabled(0));
  EXPECT_TRUE(w.Birds().IsInterestingPositionEnabled(1));
  EXPECT_EQ(Call(0xF6, off8), 1);
  // Location 7 is already off, so switching off 8 would leave none. The request is ignored, yet
  // the call still counts as done.
  EXPECT_TRUE(w.Birds().IsInterestingPositionEnabled(1));
  EXPECT_EQ(Call(0xF6, {{XQExprCell::Int(1), TY_INT}, {XQExprCell::Int(7), TY_INT}}), 1);
  EXPECT_TRUE(w.Birds().IsInterestingPositionEnabled(0));
}

}  // namespace
