// The game's script functions that drive the puzzles and the model screens:
// the box puzzles of the current set, the hacking puzzle, the manuscript and
// the city map. Done at once except the hacking play, the city map run and
// the manuscript wait, which keep their step in the caller's re-entrant
// call state.

#include <cstdint>
#include <string>

#include "engine/common/QyPlainName.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORInteractableModelBase.h"
#include "game/frontend/ZORManuscript.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "game/puzzles/ZORBoxPuzzleInstance.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"

namespace {

ZORLogic* Logic() {
  return ZORLogicObject::GetZORLogic();
}

// Whether the script's set name is the set the core has loaded (exactly).
bool IsCurrentSet(const char* setName) {
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  return core && setName && core->GetSetName() == setName;
}

// The current set's puzzle "GRID_" + name, or null.
ZORBoxPuzzleInstance* FindPuzzle(const char* name, std::string& fullName) {
  fullName = std::string("GRID_") + (name ? name : "");
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  ZORBoxPuzzleManager* puzzles = core ? core->GetBoxPuzzleManager() : nullptr;
  return puzzles ? puzzles->FindPuzzle(fullName.c_str()) : nullptr;
}

// Rows 54, 55, 57, 58, 59: the puzzle of the current set, or the report
// naming the function; null for another set or a missing puzzle.
ZORBoxPuzzleInstance* CommandPuzzle(XQLogicObject* caller, XQExprCell* params, const char* function) {
  if (!IsCurrentSet(PARAM_STR(1))) return nullptr;
  std::string fullName;
  ZORBoxPuzzleInstance* puzzle = FindPuzzle(PARAM_STR(0), fullName);
  if (!puzzle) {
    XQFatalError(__FILE__, __LINE__, "%s - failed to find instance of box puzzle '%s' in current set",
                 function, fullName.c_str());
  }
  return puzzle;
}

// Rows 56 and 75. The volume is looked up before the puzzle; an inactive
// volume answers 0 without asking the puzzle.
void BoxInVolume(XQLogicObject* caller, XQExprCell* params, const char* function, bool stoppedOnly) {
  if (!IsCurrentSet(PARAM_STR(1))) {
    XQSetFunctionResult(caller, 0);
    return;
  }
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  const std::string volumeName = std::string("LOGICVOL_") + PARAM_STR(2);
  const std::int32_t volume = core ? core->FindLogicVolume(volumeName.c_str()) : -1;
  const XQSetImage* set = core ? core->GetCurrentSet() : nullptr;
  if (volume < 0 || !set || static_cast<std::uint32_t>(volume) >= set->Count(XQSetList::LogicVolumes)) {
    XQFatalError(__FILE__, __LINE__, "%s - failed to find logic volume '%s'", function, volumeName.c_str());
    return;
  }
  std::string fullName;
  ZORBoxPuzzleInstance* puzzle = FindPuzzle(PARAM_STR(0), fullName);
  if (!puzzle) {
    XQFatalError(__FILE__, __LINE__, "%s - failed to find instance of box puzzle '%s' in current set",
                 function, fullName.c_str());
    return;
  }
  const auto index = static_cast<std::uint32_t>(volume);
  const bool active = (set->Flags(XQSetList::LogicVolumes, index) & 1u) != 0;
  const bool inside = active && puzzle->IsAnyBoxInVolume(set->VolumePlanes(index), stoppedOnly);
  XQSetFunctionResult(caller, inside ? 1 : 0);
}

// A name a script turns into a file path must stay inside the data folders.
bool CheckPathName(const char* function, const char* name) {
  if (QyIsPlainPath(name)) return true;
  XQFatalError(__FILE__, __LINE__, "%s( '%s' ): the name must be a relative path inside the data folders.",
               function, name ? name : "");
  return false;
}

// Step word 0 holds a value the function never writes: the assertion, and
// the call ends.
int BadPuzzleStep(std::int32_t& step) {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
  step = 0;
  return 1;
}

ZORHackingPuzzle* HackingPuzzle() {
  ZORLogic* logic = Logic();
  return logic ? logic->GetHackerPuzzle() : nullptr;
}

ZORManuscript* Manuscript() {
  ZORLogic* logic = Logic();
  return logic ? logic->GetManuscript() : nullptr;
}

ZORCityMap* CityMap() {
  ZORLogic* logic = Logic();
  return logic ? logic->GetCityMap() : nullptr;
}

// Whether the screen's picked entity is that one; 0 while it has nothing
// picked (as after its model went with a close or a set change).
bool IsSelected(const ZORInteractableModelBase* screen, const char* name) {
  return screen && screen->HasSelection() && screen->IsSelectedEntity(name);
}

}  // namespace

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_box_puzzle_enable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORBoxPuzzleInstance* puzzle = CommandPuzzle(caller, params, "a_box_puzzle_enable"))
    puzzle->SetEnabled(true);
  return 1;
}

int ZORLogicObject::a_box_puzzle_disable(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORBoxPuzzleInstance* puzzle = CommandPuzzle(caller, params, "a_box_puzzle_disable"))
    puzzle->SetEnabled(false);
  return 1;
}

int ZORLogicObject::a_box_puzzle_freeze(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORBoxPuzzleInstance* puzzle = CommandPuzzle(caller, params, "a_box_puzzle_freeze"))
    puzzle->m_isFrozen = 1;
  return 1;
}

int ZORLogicObject::a_box_puzzle_unfreeze(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORBoxPuzzleInstance* puzzle = CommandPuzzle(caller, params, "a_box_puzzle_unfreeze"))
    puzzle->m_isFrozen = 0;
  return 1;
}

int ZORLogicObject::a_box_puzzle_reset(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (ZORBoxPuzzleInstance* puzzle = CommandPuzzle(caller, params, "a_box_puzzle_reset")) puzzle->Reset();
  return 1;
}

int ZORLogicObject::a_is_any_box_in_logic_volume(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  BoxInVolume(caller, params, "a_is_any_box_in_logic_volume", false);
  return 1;
}

int ZORLogicObject::a_is_any_box_in_logic_volume_and_stopped(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  BoxInVolume(caller, params, "a_is_any_box_in_logic_volume_and_stopped", true);
  return 1;
}

int ZORLogicObject::a_hacking_puzzle_play(XQLogicObject* caller, XQExprCell* /*params*/) {
  std::int32_t& step = caller->m_reentrantCallState[0];
  ZORHackingPuzzle* puzzle = HackingPuzzle();
  if (step == 0) {
    if (puzzle) puzzle->Start();
    step = 1;
    return 2;
  }
  if (step != 1) return BadPuzzleStep(step);
  if (puzzle && puzzle->IsRunning()) return 2;
  if (puzzle) puzzle->Hide(false);
  step = 0;
  return 1;
}

int ZORLogicObject::a_hacking_puzzle_is_solved(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORHackingPuzzle* puzzle = HackingPuzzle();
  XQSetFunctionResult(caller, puzzle && puzzle->IsComplete() ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_hacking_puzzle_load(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!CheckPathName("a_hacking_puzzle_load", PARAM_STR(0))) return 1;
  if (ZORHackingPuzzle* puzzle = HackingPuzzle()) puzzle->LoadPuzzle(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_manuscript_open(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!CheckPathName("a_manuscript_open", PARAM_STR(0))) return 1;
  ZORLogic* logic = Logic();
  if (!logic) return 1;
  logic->SetPlayerLogicMode(ZOR_PLAYER_MODE_MANUSCRIPT);
  if (ZORManuscript* manuscript = logic->GetManuscript()) manuscript->ShowManuscript(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_manuscript_has_selection(XQLogicObject* caller, XQExprCell* /*params*/) {
  const ZORManuscript* manuscript = Manuscript();
  XQSetFunctionResult(caller, manuscript && manuscript->HasSelection() ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_manuscript_is_selected(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  XQSetFunctionResult(caller, IsSelected(Manuscript(), PARAM_STR(0)) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_manuscript_reset_view(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORManuscript* manuscript = Manuscript()) manuscript->ZoomOut();
  return 1;
}

int ZORLogicObject::a_manuscript_reset_selection(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORManuscript* manuscript = Manuscript()) manuscript->ResetSelection();
  return 1;
}

int ZORLogicObject::a_manuscript_show_exit(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORManuscript* manuscript = Manuscript()) manuscript->ShowExit(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_wait_for_manuscript(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  const ZORManuscript* manuscript = Manuscript();
  return manuscript && manuscript->IsShown() ? 2 : 1;
}

int ZORLogicObject::a_city_map_add_location(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (ZORCityMap* map = CityMap()) map->AddLocation(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_city_map_run(XQLogicObject* caller, XQExprCell* params) {
  std::int32_t& step = caller->m_reentrantCallState[0];
  ZORCityMap* map = CityMap();
  if (step == 0) {
    CHECK_PARAM_STR(0);
    if (!CheckPathName("a_city_map_run", PARAM_STR(0))) return 1;
    if (map) map->ShowMap(PARAM_STR(0));
    step = 1;
    return 2;
  }
  if (step != 1) return BadPuzzleStep(step);
  if (map && !map->HasSelection()) return 2;
  step = 0;
  return 1;
}

int ZORLogicObject::a_city_map_is_selected(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  XQSetFunctionResult(caller, IsSelected(CityMap(), PARAM_STR(0)) ? 1 : 0);
  return 1;
}

int ZORLogicObject::a_city_map_reset_selection(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORCityMap* map = CityMap()) map->ResetSelection();
  return 1;
}

int ZORLogicObject::a_city_map_close(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  if (ZORCityMap* map = CityMap()) map->Close();
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
