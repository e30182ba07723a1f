// The puzzle and model-screen script functions: box puzzles of the current
// set, the box-in-volume queries, the hacking puzzle, the manuscript and the
// city map.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORInventory.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQProcess.h"

namespace {

using Param = RowParam;
using Params = RowParams;

// A puzzle whose box-in-volume answer the test sets, counting the questions.
class AnsweringPuzzle : public ZORBoxPuzzleInstance {
 public:
  // Starts the first grid cell at 2, which is the value the reset check wipes to 0 and expects
  // back.
  explicit AnsweringPuzzle(std::string name)
      : ZORBoxPuzzleInstance(std::move(name), 1, 2, {{2, 0, 0}, {0, 0, 0}}) {}
  bool IsAnyBoxInVolume(const XQFrustum& /*volume*/, bool onlyBoxesNotHeld) const override {
    // Records which flag each question carried, so a test can tell a plain query from a
    // stopped-only one and can also see that no question was asked. The list is mutable because
    // the override is const.
    asked.push_back(onlyBoxesNotHeld);
    return answer;
  }
  bool answer = true;
  mutable std::vector<bool> asked;
};

// Fixture for the rows as a script reaches them: a caller object named clerk, the set "docks"
// loaded, one puzzle and two logic volumes. The reporter is declared before the world, so it is in
// place while the world is built and outlives it.
class ZORPuzzleFunctionsTest : public ::testing::Test {
 protected:
  ZORPuzzleFunctionsTest() {
    {
      // The set file itself does not matter here: what its load reports is
      // ignored.
      const ScopedReturningReporter quiet;
      w.Core().ChangeSet("docks");
    }
    SetImageBuilder set = SetImageBuilder::Minimal();
    // Bit 0 of a volume's flags marks it active, so "pit" is active and "shut" is not. The stored
    // names carry the LOGICVOL_ prefix that the query puts before the script's name.
    set.logicVolumes = {{"LOGICVOL_pit", 1}, {"LOGICVOL_shut", 0}};
    w.Objects().SetSetData(set.Build());
    EXPECT_EQ(w.Objects().AcceptSetData(), nullptr);
    EXPECT_EQ(w.Core().GetSetName(), "docks");
    auto owned = std::make_unique<AnsweringPuzzle>("GRID_crates");
    // The raw pointer is taken before ownership moves to the manager. It stays usable for as long
    // as the manager keeps the puzzle.
    puzzle = owned.get();
    w.Objects().GetBoxPuzzleManager().AddPuzzle(std::move(owned));
  }
  ZORLogicObject& Caller() { return w.Object(GameLogicWorld::kFirstObjectId); }
  // Runs one script function by its row number: parameters go on the process stack in order and
  // the pending function is 0x4000 plus the row. A finished function gives 1. One that returns 2
  // to be called again shows up here as 0, as the first hacking play does.
  int Call(std::int32_t row, const Params& params = {}) {
    XQProcess& process = *Caller().GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return Caller().CallScriptFunction();
  }
  std::int32_t Result() { return Caller().GetOwnerProcess()->GetFunctionResult(); }
  // Puts 77 in the result first, a value the query rows do not write, so a query that leaves the
  // result alone can be told from one that answered 0 or 1.
  std::int32_t Query(std::int32_t row, const Params& params = {}) {
    Caller().GetOwnerProcess()->SetFunctionResult(77);
    EXPECT_EQ(Call(row, params), 1) << row;
    return Result();
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("clerk", ""), {{"clerk", 0}}};
  AnsweringPuzzle* puzzle = nullptr;
};

TEST_F(ZORPuzzleFunctionsTest, BoxPuzzleCommandsActOnlyInTheirOwnSet) {
  // Disabling comes before enabling, so that the enable has a change to show.
  EXPECT_EQ(Call(55, {RowText("crates"), RowText("docks")}), 1);
  EXPECT_FALSE(puzzle->IsEnabled());
  EXPECT_EQ(Call(54, {RowText("crates"), RowText("docks")}), 1);
  EXPECT_TRUE(puzzle->IsEnabled());
  EXPECT_EQ(Call(57, {RowText("crates"), RowText("docks")}), 1);
  EXPECT_EQ(puzzle->m_isFrozen, 1);
  // Another set, or the same name in other letter case: nothing at all.
  for (const char* set : {"DOCKS", "harbour"}) {
    // The puzzle is frozen at this point, so an unfreeze that got past the set check would show as
    // 0 below.
    EXPECT_EQ(Call(58, {RowText("crates"), RowText(set)}), 1);
    // A missing puzzle under another set's name raises no report, because the set is compared
    // before the puzzle is looked up.
    EXPECT_EQ(Call(55, {RowText("missing"), RowText(set)}), 1);
    EXPECT_EQ(puzzle->m_isFrozen, 1) << set;
    // The query answers 0 here instead of leaving 77, although neither the puzzle nor the volume
    // exists: the set check comes before both lookups.
    EXPECT_EQ(Query(56, {RowText("missing"), RowText(set), RowText("nowhere")}), 0);
  }
  EXPECT_EQ(Call(58, {RowText("crates"), RowText("docks")}), 1);
  EXPECT_EQ(puzzle->m_isFrozen, 0);
  // Spoils the first cell so that the reset has something to restore.
  puzzle->GetGridState()[0] = 0;
  EXPECT_EQ(Call(59, {RowText("crates"), RowText("docks")}), 1);
  EXPECT_EQ(puzzle->GetGridState()[0], 2);

  const struct {
    std::int32_t row;
    const char* function;
  } rows[] = {{54, "a_box_puzzle_enable"},
              {55, "a_box_puzzle_disable"},
              {57, "a_box_puzzle_freeze"},
              {58, "a_box_puzzle_unfreeze"},
              {59, "a_box_puzzle_reset"}};
  for (const auto& r : rows) {
    // The capital letter makes the lookup fail, since puzzle names are matched exactly. The report
    // shows the full name with its GRID_ prefix and the row's own function name.
    EXPECT_EQ(
        QyFatalTextOf([&] {
          Call(r.row, {RowText("Crates"), RowText("docks")});
        }),
        std::string(r.function) + " - failed to find instance of box puzzle 'GRID_Crates' in current set");
  }
}

TEST_F(ZORPuzzleFunctionsTest, BoxesInVolumesAskThePuzzleOnlyForAnActiveVolume) {
  EXPECT_EQ(Query(56, {RowText("crates"), RowText("docks"), RowText("pit")}), 1);
  EXPECT_EQ(Query(75, {RowText("crates"), RowText("docks"), RowText("pit")}), 1);
  // Row 56 asks about boxes in general and passes false; row 75 asks for stopped ones and passes
  // true.
  EXPECT_EQ(puzzle->asked, (std::vector<bool>{false, true}));
  puzzle->answer = false;
  EXPECT_EQ(Query(56, {RowText("crates"), RowText("docks"), RowText("pit")}), 0);
  // An inactive volume: 0 without asking, boxes or not.
  puzzle->answer = true;
  // Cleared so that the emptiness check below covers just the inactive volume. With the answer set
  // back to true, a 0 can come only from the volume's flag.
  puzzle->asked.clear();
  EXPECT_EQ(Query(56, {RowText("crates"), RowText("docks"), RowText("shut")}), 0);
  EXPECT_TRUE(puzzle->asked.empty());

  // The volume is looked up first; a reported query leaves the result.
  EXPECT_EQ(QyFatalTextOf([&] {
              // Both names are unknown here, and the report is about the volume, which shows the
              // order of the two lookups.
              Call(56, {RowText("gone"), RowText("docks"), RowText("hole")});
            }),
            "a_is_any_box_in_logic_volume - failed to find logic volume 'LOGICVOL_hole'");
  // With a volume that exists, the same unknown puzzle is now what gets reported.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(75, {RowText("gone"), RowText("docks"), RowText("pit")});
            }),
            "a_is_any_box_in_logic_volume_and_stopped - failed to find instance of box puzzle 'GRID_gone' in "
            "current "
            "set");
  // With a reporter that returns, the row runs on to its end, so the untouched 77 can be read
  // after the failure.
  const ScopedReturningReporter returning;
  EXPECT_EQ(Query(75, {RowText("gone"), RowText("docks"), RowText("hole")}), 77);
}

TEST_F(ZORPuzzleFunctionsTest, TheHackingPlayShowsWaitsAndHidesOnItsSecondCall) {
  // A puzzle without screens never runs: shown, then hidden on the next call.
  EXPECT_EQ(Call(192), 0);
  // Step word 0 is what carries the play from one call to the next: 1 while it waits, 0 again once
  // it has ended.
  EXPECT_EQ(Caller().m_reentrantCallState[0], 1);
  EXPECT_EQ(Call(192), 1);
  EXPECT_EQ(Caller().m_reentrantCallState[0], 0);
  EXPECT_EQ(Query(193), 0);
  // 5 is neither of the steps the play uses, so the next call must take the assertion branch.
  Caller().m_reentrantCallState[0] = 5;
  EXPECT_EQ(QyFatalTextOf([&] { Call(192); }), "Assert failure: (false)");

  // Layout names stay inside the data folders.
  for (const char* name : {"../x", "/etc/x", "a/../../b"}) {
    // The three names cover a climb at the start, an absolute path and a climb hidden in the
    // middle: "a/../../b" comes down to "../b".
    EXPECT_EQ(QyFatalTextOf([&] { Call(223, {RowText(name)}); }),
              std::string("a_hacking_puzzle_load( '") + name +
                  "' ): the name must be a relative path inside the data folders.");
  }
  // A subfolder is allowed. The return value is 1 for a refused name too, so what this proves is
  // that no report was raised.
  EXPECT_EQ(Call(223, {RowText("level/first")}), 1);
}

TEST_F(ZORPuzzleFunctionsTest, TheManuscriptOpensWaitsAndAnswersItsPickOnlyWhileItHasOne) {
  ZORManuscript& manuscript = *w.Logic().GetManuscript();
  EXPECT_EQ(Call(251), 1) << "not busy: done at once";
  EXPECT_EQ(Call(228, {RowText("letter")}), 1);
  EXPECT_TRUE(manuscript.IsShown());
  // The wait keeps no step of its own; it asks again on each call whether the screen is shown.
  EXPECT_EQ(Call(251), 0);
  EXPECT_EQ(Query(229), 0);
  // The player clicks the seal.
  ZORInteractableModel::Part part{&part, "QyEntity_Uid_seal", {}};
  // The picked entity carries the prefix QyEntity_Uid_, while scripts ask for the bare name
  // "seal".
  manuscript.GetModel()->Pick(&part, true);
  EXPECT_EQ(Query(229), 1);
  EXPECT_EQ(Query(230, {RowText("seal")}), 1);
  // The comparison is exact, so another letter case is a different entity.
  EXPECT_EQ(Query(230, {RowText("Seal")}), 0);
  EXPECT_EQ(Call(231), 1);
  EXPECT_EQ(Query(230, {RowText("seal")}), 1) << "the pick stays through the zoom";
  // Showing or hiding the exit is tried both ways, and neither may close the screen.
  EXPECT_EQ(Call(235, {{XQExprCell::Int(0), TY_INT}}), 1);
  EXPECT_FALSE(manuscript.IsExitShown());
  EXPECT_TRUE(manuscript.IsShown()) << "the screen stays as it is";
  EXPECT_EQ(Call(235, {{XQExprCell::Int(1), TY_INT}}), 1);
  EXPECT_TRUE(manuscript.IsExitShown());
  EXPECT_EQ(Call(232), 1);
  EXPECT_EQ(Query(230, {RowText("seal")}), 0);
  // Closed (its model gone): no pick, whatever name.
  manuscript.Reset();
  // The wait ends as soon as the screen is no longer shown, however it was closed.
  EXPECT_EQ(Call(251), 1);
  EXPECT_EQ(Query(230, {RowText("seal")}), 0);
  EXPECT_EQ(QyFatalTextOf([&] { Call(228, {RowText("../letter")}); }),
            "a_manuscript_open( '../letter' ): the name must be a relative path inside the data folders.");
}

TEST_F(ZORPuzzleFunctionsTest, TheCityMapRunsUntilAPickAndAPickAlreadyThereEndsItOnTheSecondCall) {
  ZORCityMap& map = *w.Logic().GetCityMap();
  EXPECT_EQ(Call(239, {RowText("harbour")}), 1);
  EXPECT_EQ(Call(239, {RowText("church")}), 1);
  // Locations are kept in the order the script added them.
  EXPECT_EQ(map.GetLocations(), (std::vector<std::string>{"harbour", "church"}));
  EXPECT_EQ(Call(240, {RowText("paris")}), 0);
  EXPECT_TRUE(map.IsShown());
  EXPECT_EQ(Call(240, {RowText("paris")}), 0);
  // The player clicks the church.
  ZORInteractableModel::Part part{&part, "QyEntity_Uid_church", {}};
  map.GetModel()->Pick(&part, true);
  // The run ends on the pick but does not clear it, which is why the script can still ask
  // afterwards what was chosen.
  EXPECT_EQ(Call(240, {RowText("paris")}), 1);
  EXPECT_EQ(Query(241, {RowText("church")}), 1);
  EXPECT_EQ(Query(241, {RowText("harbour")}), 0);
  // A pick still there when the run starts ends it on its second call.
  EXPECT_EQ(Call(240, {RowText("paris")}), 0);
  // The first call of a run shows the map and waits without looking at the selection, so even an
  // old pick costs two calls. Scripts that want a fresh choice reset the selection first, as row
  // 242 does next.
  EXPECT_EQ(Call(240, {RowText("paris")}), 1);
  EXPECT_EQ(Call(242), 1);
  EXPECT_EQ(Query(241, {RowText("church")}), 0);
  EXPECT_EQ(Call(267), 1);
  // Closing until its layer has faded out (at once without one), then
  // closed at the next logic step.
  EXPECT_EQ(map.GetState(), ZORInteractableModelBase::kClosing);
  // Close just starts the closing; it takes an update to get from there to a map that is not
  // shown.
  map.Update();
  EXPECT_FALSE(map.IsShown());
  EXPECT_EQ(QyFatalTextOf([&] { Call(240, {RowText("C:/maps/paris")}); }),
            "a_city_map_run( 'C:/maps/paris' ): the name must be a relative path inside the data folders.");
  // The name is refused before the step word is changed, so the next run starts from its first
  // step.
  EXPECT_EQ(Caller().m_reentrantCallState[0], 0);
}

// The manuscript and the PDA take the player out of free roaming: a player
// "hero" in a started chapter, its body recording what the logic asks.
class ZORPuzzleFunctionsPlayerModeTest : public ::testing::Test {
 protected:
  // The logic clock and the player's script events are shared by the whole program, so they are
  // reset here and again in the destructor to keep tests apart. The player's process id is set
  // before the chapter starts, and the body is attached after the first logic step.
  ZORPuzzleFunctionsPlayerModeTest() {
    XQLogic::SetLogicClock(0.0f);
    ZORPlayerScriptEvent::Instance().Reset(0);
    w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
    w.Logic().StartChapter("newyork", "c1_start", "newyork_set1");
    w.Logic().BeginRequestedChapter();
    w.Logic().Run(0.05f, true);
    w.Logic().playerBody = &body;
  }
  ~ZORPuzzleFunctionsPlayerModeTest() override {
    ZORPlayerScriptEvent::Instance().Reset(0);
    XQLogic::SetLogicClock(0.0f);
  }
  // The calls come from clerk, the second object, so the player is changed by a script that is not
  // its own.
  int Call(std::int32_t row, const Params& params) {
    ZORLogicObject& clerk = w.Object(GameLogicWorld::kFirstObjectId + 1);
    XQProcess& process = *clerk.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return clerk.CallScriptFunction();
  }
  std::int32_t Mode() { return w.Core().GetPlayerActor()->GetPlayerLogicMode(); }
  int Cancels() const {
    int count = 0;
    for (const std::string& call : body.calls) count += call == "CancelPathFinding" ? 1 : 0;
    return count;
  }

  ScopedThrowingFatalReporter reporter;
  // Declared before the world, which holds a pointer to it, so the body is destroyed after the
  // world.
  RecordingPlayerBody body;
  GameLogicWorld w{GameObjectBlock("hero",
                                   "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                   "\tB:\tis_static_mode = FALSE\r\n") +
                       GameObjectBlock("clerk", ""),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"clerk", 0}}};
};

TEST_F(ZORPuzzleFunctionsPlayerModeTest, TheManuscriptAndThePdaPutThePlayerInTheirModeFromAnyMode) {
  const struct {
    const char* name;
    std::int32_t row;
    Params params;
    bool fromInventory;
    std::int32_t mode;
  } cases[] = {
      {"manuscript", 228, {RowText("letter")}, false, ZOR_PLAYER_MODE_MANUSCRIPT},
      {"manuscript over the inventory", 228, {RowText("letter")}, true, ZOR_PLAYER_MODE_MANUSCRIPT},
      {"pda", 261, {{XQExprCell::Int(0), TY_INT}}, false, ZOR_PLAYER_MODE_PDA},
      {"pda over the inventory", 261, {{XQExprCell::Int(0), TY_INT}}, true, ZOR_PLAYER_MODE_PDA},
  };
  ZORInventoryManager& inventories = *w.Logic().GetInventoryManager();
  inventories.CreateInventory("bag");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZORInventory& bag = *inventories.SetCurrentInventory("bag");
    // Every case starts from free roaming, and the inventory cases then move on to the inventory
    // mode, so both starting modes are covered.
    w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
    if (c.fromInventory) {
      ASSERT_TRUE(bag.TryOpen());
      w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_INVENTORY);
    }
    w.Logic().ClearInventoryRequests();
    // The mode changes of the setup may have called the body as well. Clearing the list here makes
    // the count below belong to the row alone.
    body.calls.clear();
    EXPECT_EQ(Call(c.row, c.params), 1);
    EXPECT_EQ(Mode(), c.mode);
    EXPECT_EQ(Cancels(), 1) << "the player's walk is given up";
    if (c.row == 261) {
      // The PDA asks the open inventory to close and takes the input.
      EXPECT_EQ(w.Logic().IsCloseInventoryRequested(), c.fromInventory);
      EXPECT_TRUE(w.Logic().GetPDA()->IsOpen());
      EXPECT_TRUE(w.Logic().IsPlayerInputDisabled());
      // The PDA has taken the player's input; both are put back so that the next case starts from
      // the same state.
      w.Logic().GetPDA()->Reset();
      w.Logic().DisablePlayerInput(false);
    } else {
      EXPECT_TRUE(w.Logic().GetManuscript()->IsShown());
      w.Logic().GetManuscript()->Reset();
    }
    // A request does not close the bag by itself and no logic step runs here, so the test closes
    // it before the next case opens it again.
    if (bag.IsOpen()) bag.Close();
  }

  // A refused name leaves the player as it was.
  w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
  body.calls.clear();
  EXPECT_EQ(QyFatalTextOf([&] { Call(228, {RowText("../letter")}); }),
            "a_manuscript_open( '../letter' ): the name must be a relative path inside the data folders.");
  // The name is checked before the mode is switched, so a refusal neither changes the mode nor
  // stops the player's walk.
  EXPECT_EQ(Mode(), ZOR_PLAYER_MODE_FREE_ROAMING);
  EXPECT_EQ(Cancels(), 0);
}

}  // namespace
