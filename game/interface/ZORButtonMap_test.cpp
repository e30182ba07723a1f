#include "game/interface/ZORButtonMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/input/ZORInputController.h"
#include "game/interface/ZORInteractTestHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The action ids on the four button positions, "-" for an empty one.
std::string Positions(const ZORInteractMapBase& map) {
  std::string text;
  for (std::uint32_t i = 0; i < ZOR_NUM_ACTIONS; ++i) {
    const std::int32_t id = map.GetActionAt(i).m_actionID;
    if (!text.empty()) text += " ";
    text += id == 0 ? "-" : std::to_string(id);
  }
  return text;
}

using ZORInteractTestHelpers::kDoor;
using ZORInteractTestHelpers::kLamp;
const char* const kBox = "box";

using ZORInteractTestHelpers::Spot;

class ZORButtonMapTest : public ::testing::Test {
 protected:
  ZORButtonMapTest() {
    w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
    w.Logic().StartChapter("newyork", "c1_start", "newyork_set1");
    w.Logic().BeginRequestedChapter();
    w.Logic().Run(0.05f, true);
  }

  void Offer(std::initializer_list<std::int32_t> ids) {
    map.ClearActions();
    for (std::int32_t id : ids) map.AddAction(id, -1);
    map.ArrangeActions();
  }
  void Press(std::uint32_t input, bool down) { w.Input().SetInputValue(input, down ? 1.0f : 0.0f); }
  // One input step as the map's update runs it: the record is forgotten first.
  std::int32_t Step() {
    map.ResetRecorded();
    return map.UpdateInput();
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("hero",
                                   "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                   "\tB:\tis_static_mode = FALSE\r\n") +
                       GameObjectBlock("door",
                                       "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 11\r\n\t\t[1] = -1\r\n"
                                       "\tI[2]:\tbutton_map_examine\r\n\t\t[0] = 1\r\n\t\t[1] = 5\r\n"),
                   {{"hero", ZOR_LOBTYPE_PLAYER}}};
  ZORButtonMap map{&w.Logic()};
};

TEST_F(ZORButtonMapTest, HigherPrioritiesTakeTheirButtonsFirstAndEqualOnesKeepTheirs) {
  // Each row is offered after the rows above it: the last positions carry over.
  struct Row {
    std::initializer_list<std::int32_t> offered;
    const char* positions;
  };
  const Row rows[] = {
      // Use (preferred 0), examine (3), pick up (0): pick up finds 0 taken.
      {{12, 1, 2}, "2 12 - 1"},
      // Grab (200) and jump (190) both prefer 0; jump counts on to 1, so
      // grab-climb (180, 2) keeps 2 and hang-drop (180, 1) counts on to 3.
      {{6, 7, 8, 18}, "18 8 6 7"},
      // Jump alone takes 0; the equal pair goes back to 2 and 3 rather than
      // hang-drop's preferred 1.
      {{7, 6, 8}, "8 - 6 7"},
      // Offered alone, an action goes to its preferred button.
      {{7}, "- 7 - -"},
  };
  for (const Row& row : rows) {
    Offer(row.offered);
    EXPECT_EQ(Positions(map), row.positions);
    EXPECT_TRUE(map.AreActionsAvailable());
  }
  EXPECT_EQ(map.GetLastPosition(7), 1);
  EXPECT_EQ(map.GetLastPosition(6), 2);
  EXPECT_EQ(map.GetLastPosition(8), 0);
  EXPECT_EQ(map.GetLastPosition(18), -1);

  Offer({});
  EXPECT_FALSE(map.AreActionsAvailable());
}

TEST_F(ZORButtonMapTest, EachActionInputCommitsTheActionOnItsPosition) {
  // The door's variables through the free-roaming filling: open door on 0,
  // examine on 3.
  map.AddInteractable(Spot(kDoor), true);
  Press(ZORButtonMap::kActionInputs[0], true);
  EXPECT_TRUE(map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f));
  EXPECT_EQ(Positions(map), "11 - - 1");
  EXPECT_EQ(map.GetCurrentAction(), 11);
  Press(ZORButtonMap::kActionInputs[0], false);
  Step();

  Offer({2, 1, 12});
  const struct {
    std::uint32_t input;
    std::int32_t action;
  } cases[] = {{1, 1}, {2, 12}, {3, 0}, {0, 2}};  // inputs 2, 3, 4 and 1
  for (const auto& c : cases) {
    Press(ZORButtonMap::kActionInputs[c.input], true);
    const std::int32_t committed = Step();
    if (c.action != 0) {
      EXPECT_EQ(committed, 1) << "input " << c.input + 1;
    }
    EXPECT_EQ(map.GetCurrentAction(), c.action) << "input " << c.input + 1;
    // Held on: a one-shot action is not committed again.
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(map.GetCurrentAction(), 0);
    Press(ZORButtonMap::kActionInputs[c.input], false);
    Step();
  }
}

TEST_F(ZORButtonMapTest, AHeldActionRepeatsEveryStepWhileItsButtonIsHeld) {
  Offer({18});
  Press(ZORButtonMap::kActionInputs[0], true);
  for (int step = 0; step < 3; ++step) {
    Step();
    EXPECT_EQ(map.GetCurrentAction(), 18) << "step " << step;
  }
  Press(ZORButtonMap::kActionInputs[0], false);
  Step();
  EXPECT_EQ(map.GetCurrentAction(), 0);
}

TEST_F(ZORButtonMapTest, TheTargetInputsStepThroughTheHotSpotsWithWrapping) {
  const std::uint32_t next = ZORInputController::INPUT_OBJECT_CURSOR_NEXT;
  const std::uint32_t back = ZORInputController::INPUT_OBJECT_CURSOR_BACK;
  // Without hot spots there is no current object.
  Press(next, true);
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), nullptr);

  map.AddInteractable(Spot(kDoor), false);
  map.AddInteractable(Spot(kLamp), false);
  map.AddInteractable(Spot(kBox), true);
  EXPECT_EQ(map.GetCurrentObjectName(), kBox);
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kLamp);
  // Only a newly active input counts.
  w.Input().GetInput(next).SetConsumed();
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kLamp);
  Press(next, false);

  Press(back, true);
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kBox);
  map.ClearCurrentName();
  Step();
  EXPECT_EQ(map.GetCurrentObjectName(), kBox);
}

// Between ledge moves the player is not ready for the body's own checks: the
// moves its last move allows for a few steps are offered instead.
TEST_F(ZORButtonMapTest, AnIndisposedPlayerIsOfferedWhatItsLastMoveAllows) {
  ZORActorAgilePlayer* body = w.Logic().GetPlayerCharacter();
  ASSERT_NE(body, nullptr);
  ASSERT_FALSE(body->CanQueryAgileActions());
  const char* name = kDoor;
  const auto offered = [&] {
    std::vector<std::int32_t> ids;
    for (std::uint32_t i = 0; i < ZOR_NUM_ACTIONS; ++i)
      if (map.GetActionAt(i).m_actionID != 0) ids.push_back(map.GetActionAt(i).m_actionID);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  map.PopulateIndisposed(&name);
  EXPECT_TRUE(offered().empty());
  EXPECT_FALSE(map.AreActionsAvailable());

  body->m_willBeAbleToClimb = 2;
  body->m_willBeAbleToDrop = 1;
  body->m_willBeAbleToExitSidestepMode = 1;
  body->m_willBeAbleToDismountRailing = 3;
  map.PopulateIndisposed(&name);
  EXPECT_EQ(offered(),
            (std::vector<std::int32_t>{ZOR_BM_ACTION_GRAB_CLIMB, ZOR_BM_ACTION_HANG_DROP,
                                       ZOR_BM_ACTION_SIDESTEP_OFF, ZOR_BM_ACTION_DISMOUNT_RAILING}));
  EXPECT_FALSE(map.AreActionsAvailable()) << "offered, but not yet the player's to take";
  body->m_willBeAbleToDrop = 0;
  body->m_willBeAbleToExitSidestepMode = 0;
  map.PopulateIndisposed(&name);
  EXPECT_EQ(offered(), (std::vector<std::int32_t>{ZOR_BM_ACTION_GRAB_CLIMB, ZOR_BM_ACTION_DISMOUNT_RAILING}));
}

}  // namespace
