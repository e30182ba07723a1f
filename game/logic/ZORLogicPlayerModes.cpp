// The player-mode state machine of the game logic: each running step turns
// the player's keys, clicks and chosen actions into routes, agile actions,
// interaction events and changes of mode.

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORRouterActor.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORManuscript.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORButtonMap.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

using Input = ZORInputController::GameInput;

// Indexed by player mode, so its order must follow the enum's numbering: modes 1 and 4 allow
// saving, the rest do not. A mode added at the end of the enum without an entry here gets 0, since
// missing initializers are zero. UpdateSaveAllowed reads it, and overrules it while the player is
// busy.
constexpr std::int32_t kSaveAllowedByMode[ZOR_PLAYER_MODE_NUM_MODES] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
// Measured on the logic clock: how long the interact map must report nothing before RunPlayerLogic
// sets m_interactQuiet.
constexpr float kRefreshInterval = 0.1f;
// Limit on how long a triggered player event may wait for a script before ResetPlayerEventWhenDue
// resets it.
constexpr float kPlayerEventTimeout = 5.0f;
// A press held this long turns from a click into following the cursor; see UpdateMouseMovement.
constexpr float kHoldTime = 0.2f;
// Cursor states of the mouse controller.
constexpr std::int32_t kCursorMove = 1;
// This and the next three replace the plain move cursor at the end of UpdateMouseMovement's
// first-sub-step block; kCursorPlayerOnly is only tested there, not set.
constexpr std::int32_t kCursorRoute = 3;
constexpr std::int32_t kCursorMissed = 5;
constexpr std::int32_t kCursorPlayerOnly = 9;
constexpr std::int32_t kCursorExit = 10;
// The hit flag of a map exit.
constexpr std::uint32_t kMapExitFlag = 0x10000;

using ZORLogicHelpers::ReportAssert;

float LogicClock() {
  return XQLogic::GetLogicClock();
}

}  // namespace

// --- Helpers ----------------------------------------------------------------------------------------

ZORLogicObjectActorPlayer* ZORLogic::GetPlayerPart() {
  return GetZORCore()->GetPlayerActor();
}

// Null both when there is no player actor and when its graphic object is not an agile player, so
// callers must test the result.
ZORActorAgilePlayer* ZORLogic::GetPlayerBody() {
  ZORLogicObjectActorPlayer* part = GetPlayerPart();
  return part ? dynamic_cast<ZORActorAgilePlayer*>(part->GetGraphicObject()) : nullptr;
}

// Without a player actor the answer is the undefined mode, the same value RunPlayerLogic reports
// as an error.
std::int32_t ZORLogic::GetPlayerLogicMode() {
  const ZORLogicObjectActorPlayer* part = GetPlayerPart();
  return part ? part->GetPlayerLogicMode() : ZOR_PLAYER_MODE_UNDEFINED;
}

// A missing body counts as not busy.
bool ZORLogic::IsPlayerBusy() {
  const ZORActorAgilePlayer* body = GetPlayerBody();
  return body && body->IsBusy();
}

void ZORLogic::ClearPlayerMoveRequest() {
  if (ZORActorAgilePlayer* body = GetPlayerBody()) body->ClearMoveRequest();
}

void ZORLogic::SetInput(std::uint32_t input, float value) {
  if (m_ptrInputController) m_ptrInputController->SetInputValue(input, value);
}

bool ZORLogic::IsInputActive(std::uint32_t input, bool consume) {
  return m_ptrInputController && m_ptrInputController->GetInput(input).IsActive(consume);
}

void ZORLogic::ZeroMoveInputs() {
  SetInput(Input::INPUT_MOVE_AMOUNT, 0.0f);
  SetInput(Input::INPUT_MOVE_ANGLE, 0.0f);
}

// More than a query: when the scene status is 2 it also zeroes the move inputs, so a caller that
// finds a scene running has already stopped the player's steering for this step. m_playerName must
// be set first, which RunPlayerLogic does before it calls a mode handler.
bool ZORLogic::IsSceneRunning() {
  const std::int32_t sceneStatusInt = GetStateVariables()->GetInteger(m_playerName, "scene_status");
  XQ_ASSERT(sceneStatusInt >= 0);
  if (sceneStatusInt != 2) return false;
  ZeroMoveInputs();
  return true;
}

// Like IsSceneRunning, a true answer has the side effect of zeroing the move inputs.
bool ZORLogic::CheckStaticMode() {
  if (!GetStateVariables()->GetBoolean(m_playerName, "is_static_mode")) return false;
  ZeroMoveInputs();
  return true;
}

// Drops the current route and the click-to-move state together. If only the route were cancelled,
// a still valid m_moveTarget would make UpdateMouseMovement request a new one.
void ZORLogic::ResetPlayerActorState() {
  if (ZORActorAgilePlayer* body = GetPlayerBody()) {
    // Asked before the path is cancelled, so the flag records whether a route existed at the
    // moment of the reset. With the flag set, a press follows the cursor without waiting for
    // kHoldTime.
    if (body->HasPath()) m_followAtOnce = 1;
    body->CancelPathFinding();
  }
  m_holdTimer = 0.0f;
  m_leftButtonHeld = 0;
  m_moveTargetValid = 0;
}

// Frees a player event that no script has answered in time. Without it a waiting event would go on
// blocking new interactions, because ProcessAction triggers nothing while one is waiting.
void ZORLogic::ResetPlayerEventWhenDue() {
  ZORPlayerScriptEvent& event = ZORPlayerScriptEvent::Instance();
  if (event.IsWaiting() && m_nextPlayerEventResetTime <= LogicClock()) {
    m_nextPlayerEventResetTime = LogicClock() + kPlayerEventTimeout;
    event.Reset(0);
  }
}

// An idle line is not updated, so a skip request has no effect unless a line is in progress.
void ZORLogic::UpdateSpeechLine(float dt, bool skip) {
  ZORSpeechLine* line = GetSpeechLine();
  if (line && !line->IsIdle()) line->Update(dt, skip);
}

// --- Route speed ------------------------------------------------------------------------------------

std::int32_t ZORLogic::GetPlayerRouteSpeed() {
  ZORActorAgilePlayer* body = GetPlayerBody();
  const ZORRouterActor* router = body ? body->GetActorRouter() : nullptr;
  return router ? router->GetRouteModifier() : ZOR_ROUTE_SPEED_UNDEFINED;
}

// The range test after the asserts keeps a bad value from the router even if an assert lets
// execution go on. With no body or no router the request is dropped silently.
void ZORLogic::SetPlayerRouteSpeed(std::int32_t routeModifier) {
  XQ_ASSERT(routeModifier >= ZOR_ROUTE_SPEED_UNDEFINED);
  XQ_ASSERT(routeModifier <= ZOR_ROUTE_SPEED_RUN);
  if (routeModifier < ZOR_ROUTE_SPEED_UNDEFINED || routeModifier > ZOR_ROUTE_SPEED_RUN) return;
  ZORActorAgilePlayer* body = GetPlayerBody();
  if (ZORRouterActor* router = body ? body->GetActorRouter() : nullptr)
    router->SetRouteModifier(routeModifier);
}

// Running needs m_canrun and creeping needs m_cancreep; a refused request leaves the speed as it
// was. Walking has no such condition, which makes it the speed to fall back to.
void ZORLogic::SetPlayerRun() {
  const ZORActorAgilePlayer* body = GetPlayerBody();
  if (body && body->m_canrun) SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_RUN);
}

void ZORLogic::SetPlayerCreep() {
  const ZORActorAgilePlayer* body = GetPlayerBody();
  if (body && body->m_cancreep) SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_CREEP);
}

void ZORLogic::SetPlayerWalk() {
  SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_WALK);
}

// Acts on the body directly, whereas SetPlayerWalk changes the router's modifier.
void ZORLogic::WalkPlayer() {
  if (ZORActorAgilePlayer* body = GetPlayerBody()) body->SetWalk();
}

// Moves one step up the scale creep, walk, run, with an undefined speed treated as walk. From
// creep a first call gives walk and a second gives run; if m_canrun is off, the second call
// changes nothing.
void ZORLogic::SpeedUpPlayer() {
  const ZORActorAgilePlayer* body = GetPlayerBody();
  const std::int32_t speed = GetPlayerRouteSpeed();
  if ((speed == ZOR_ROUTE_SPEED_UNDEFINED || speed == ZOR_ROUTE_SPEED_WALK) && body && body->m_canrun) {
    SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_RUN);
  } else if (speed == ZOR_ROUTE_SPEED_CREEP) {
    SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_WALK);
  }
}

// The mirror of SpeedUpPlayer. Leaving run does not depend on m_cancreep, so this can bring a
// player who may no longer run back to a walk.
void ZORLogic::SlowDownPlayer() {
  const ZORActorAgilePlayer* body = GetPlayerBody();
  const std::int32_t speed = GetPlayerRouteSpeed();
  if ((speed == ZOR_ROUTE_SPEED_UNDEFINED || speed == ZOR_ROUTE_SPEED_WALK) && body && body->m_cancreep) {
    SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_CREEP);
  } else if (speed == ZOR_ROUTE_SPEED_RUN) {
    SetPlayerRouteSpeed(ZOR_ROUTE_SPEED_WALK);
  }
}

// --- Interact maps ----------------------------------------------------------------------------------

void ZORLogic::SelectInteractMap() {
  // Scheme 0 picks the point map and scheme 1 the button map. Any other value returns before the
  // current map is touched, so that map stays active.
  ZORInteractMapBase* next = nullptr;
  if (m_controlScheme == 0) {
    next = m_ptrPointInteractMap.get();
  } else if (m_controlScheme == 1) {
    next = m_ptrButtonMap.get();
  } else {
    return;
  }
  // The old map is deactivated before the new one is reset and activated. Selecting the map
  // already in use goes through the same sequence, so it also serves as a restart.
  if (m_pCurrentInteractMap) m_pCurrentInteractMap->Deactivate();
  m_pCurrentInteractMap = next;
  if (m_pCurrentInteractMap) {
    m_pCurrentInteractMap->Reset();
    m_pCurrentInteractMap->Activate();
  }
}

void ZORLogic::UsePointInteractMap() {
  m_controlScheme = 0;
  SelectInteractMap();
}

// --- Saving and pausing -----------------------------------------------------------------------------

void ZORLogic::UpdateSaveAllowed(std::int32_t playerLogicMode) {
  // Compared unsigned: a negative mode (restored raw) is out of range too,
  // and no table entry is read for it.
  const bool inRange = static_cast<std::uint32_t>(playerLogicMode) < ZOR_PLAYER_MODE_NUM_MODES;
  if (!inRange) {
    ReportAssert(__FILE__, __LINE__, "playerLogicMode < ZOR_PLAYER_MODE_NUM_MODES");
    return;
  }
  // With saving disabled the flag keeps its last value instead of being cleared, so
  // m_saveAllowedByMode alone does not tell whether saving is possible.
  if (m_isSaveEnabled == 0) return;
  // Being busy overrules the table: in mode 1 the flag is 1 for an idle player and 0 during an
  // agile action.
  m_saveAllowedByMode = IsPlayerBusy() ? 0 : kSaveAllowedByMode[playerLogicMode];
}

// Both conditions are tested on each call. If a pause is requested in the same step in which focus
// is lost, the focus code overwrites the pause code. A true result makes RunPlayerLogic end the
// step early.
bool ZORLogic::CheckPauseAndFocus() {
  bool requested = false;
  if (IsInputActive(Input::INPUT_PAUSE, true)) {
    m_errorCode = ERROR_PAUSE_REQUESTED;
    m_errorCountdown = kErrorCountdownSteps;
    requested = true;
  }
  if (m_ptrInputController && !m_ptrInputController->HasFocus()) {
    m_errorCode = ERROR_FOCUS_LOST;
    m_errorCountdown = kErrorCountdownSteps;
    requested = true;
  }
  if (!requested) return false;
  // The inputs are dropped so that keys held at the interruption do not carry on into the steps
  // after it.
  ZeroMoveInputs();
  if (m_ptrInputController) m_ptrInputController->ClearInputs();
  RequestOneFrameRender();
  if (XQPlatform* platform = XQPlatform::GetPlatform()) platform->SetClampNextFrame();
  RequestThumbnailCapture();
  return true;
}

// --- The step ---------------------------------------------------------------------------------------

void ZORLogic::RunPlayerLogic(float dt) {
  auto* core = dynamic_cast<XQLogicForChaptersCore*>(GetCore());
  // Movement is suppressed while the event manager process is not running, but the rest of the
  // step still goes ahead.
  if (core && core->GetProcessStatusById(PROC_EVENT_MANAGER) != RS_RUNNING) ZeroMoveInputs();
  // Works with the Update test further down: a true result there clears the flag and moves the
  // deadline on. If the map reports something at clock 10.0, the deadline becomes 10.1; a step at
  // 10.05 leaves the flag at 0, and one at 10.1 or later sets it.
  if (m_nextRefreshTime <= LogicClock()) {
    m_interactQuiet = 1;
    m_nextRefreshTime = LogicClock() + kRefreshInterval;
  }
  // CheckPauseAndFocus stands first so that it runs even when leaving has been requested; the
  // other order would short-circuit it.
  if (CheckPauseAndFocus() || m_leaveRequested != 0) {
    ClearPlayerMoveRequest();
    return;
  }
  ZORLogicObjectActorPlayer* player = GetPlayerPart();
  // Refreshed each step because the handlers look up the player's state variables under this name.
  // A missing player gives a null name, so the return below also protects the use of player after
  // it.
  m_playerName = player ? player->GetOwnerLogicObject()->GetName() : nullptr;
  XQ_ASSERT(m_playerName);
  if (!m_playerName) return;
  // Read once, before the maps and handlers run. A handler that changes the mode therefore still
  // finishes its own step, and the new mode's handler takes over in the next one.
  const std::int32_t mode = player->GetPlayerLogicMode();
  UpdateSaveAllowed(mode);
  if (m_isFirstSubStep != 0) {
    m_followAtOnce = 0;
    // The cursor is asked afresh once per frame: the first question of
    // this step casts the ray again.
    ZORCursorPick::Instance().ClearComputed();
    ZORCursorPick::Instance().ClearHitFlags();
  }
  // Must come before the switch, because the handlers act on the action that GetCurrentAction
  // reports.
  if (GetInteractMap()->Update(mode, dt)) {
    m_interactQuiet = 0;
    m_nextRefreshTime = LogicClock() + kRefreshInterval;
  }
  GetCityMap()->Update();
  GetManuscript()->Update();
  switch (mode) {
    case ZOR_PLAYER_MODE_UNDEFINED:
      ReportAssert(__FILE__, __LINE__, "false");
      break;
    case ZOR_PLAYER_MODE_FREE_ROAMING:
      RunPlayerLogicModeFreeRoaming(dt);
      break;
    case ZOR_PLAYER_MODE_INDISPOSED:
      RunPlayerLogicModeIndisposed(dt);
      break;
    case ZOR_PLAYER_MODE_IN_SCENE:
      RunPlayerLogicModeInScene(dt);
      break;
    case ZOR_PLAYER_MODE_STATIC:
      RunPlayerLogicModeStatic(dt);
      break;
    case ZOR_PLAYER_MODE_INVENTORY:
      RunPlayerLogicModeInventory(dt);
      break;
    case ZOR_PLAYER_MODE_HEAVY_PROP:
      RunPlayerLogicModeHeavyProp(dt);
      break;
    case ZOR_PLAYER_MODE_SPEECH_MENU:
      RunPlayerLogicModeSpeechMenu(dt);
      break;
    // These three modes share a handler; the mode is passed on because each has its own condition
    // for leaving.
    case ZOR_PLAYER_MODE_PDA:
    case ZOR_PLAYER_MODE_MANUSCRIPT:
    case ZOR_PLAYER_MODE_CITYMAP:
      RunPlayerLogicModeScreen(dt, mode);
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Illegal player mode %d", mode);
      break;
  }
}

// The single route by which the handlers change mode. The actor reset and the closing of the
// inventory happen before the new mode is stored. Setting the mode already in force resets no
// actor state but still clears the map's selection.
void ZORLogic::SetPlayerLogicMode(std::int32_t newMode) {
  ZORLogicObjectActorPlayer* player = GetPlayerPart();
  const std::int32_t current = player ? player->GetPlayerLogicMode() : ZOR_PLAYER_MODE_UNDEFINED;
  bool resetActor = newMode != current;
  if (current == ZOR_PLAYER_MODE_INVENTORY) {
    ZORInventory* inventory = GetCurrentInventory();
    if (newMode != ZOR_PLAYER_MODE_INVENTORY && inventory && inventory->IsOpen()) inventory->RequestClose();
    // Going back from the inventory to free roaming is the one change of mode that skips the actor
    // reset. Leaving the inventory for a scene, for example, does cancel the route and hold state.
    if (newMode == ZOR_PLAYER_MODE_FREE_ROAMING) resetActor = false;
  }
  if (resetActor) ResetPlayerActorState();
  GetInteractMap()->SetSelected(-1);
  if (player) player->SetPlayerLogicMode(newMode);
}

// --- Mode handlers ----------------------------------------------------------------------------------

void ZORLogic::OpenInventoryFrom(float dt, bool zeroAgain) {
  m_openInventoryRequest = 0;
  // The inventory handler reads an active INPUT_INVENTORY as a request to close, so with the point
  // map the input is cleared here, or the press that opens the inventory could close it in the
  // next step.
  if (GetInteractMap() == m_ptrPointInteractMap.get()) SetInput(Input::INPUT_INVENTORY, 0.0f);
  ZORInventory* inventory = GetCurrentInventory();
  // If the inventory refuses to open, the mode stays as it is and the step ends with the usual
  // speech update. The request flag is already cleared, so the attempt is not repeated by itself.
  if (inventory && inventory->TryOpen()) {
    ZeroMoveInputs();
    SetPlayerLogicMode(ZOR_PLAYER_MODE_INVENTORY);
    if (zeroAgain) ZeroMoveInputs();
    return;
  }
  UpdateSpeechLine(dt);
}

void ZORLogic::RunPlayerLogicModeFreeRoaming(float dt) {
  ZORPointInteractMap* pointMap = GetInteractMap()->AsPointInteractMap();
  // While the action menu is shown, movement keys must not walk the player away.
  if (pointMap && pointMap->IsActionMenuShown()) ZeroMoveInputs();
  UpdateMouseMovement(dt);
  if (ZORActorAgilePlayer* body = GetPlayerBody()) {
    // The abilities can change while a speed is set. Either call lands on walk: slowing down from
    // run, or speeding up from creep.
    if (!body->m_canrun && GetPlayerRouteSpeed() == ZOR_ROUTE_SPEED_RUN) SlowDownPlayer();
    if (!body->m_cancreep && GetPlayerRouteSpeed() == ZOR_ROUTE_SPEED_CREEP) SpeedUpPlayer();
  }
  if (GetInteractMap()->AsButtonMap()) {
    // With the button map the speed follows the held keys in each step, and run wins over creep
    // when both are held.
    if (IsInputActive(Input::INPUT_RUN, false)) {
      SetPlayerRun();
    } else if (IsInputActive(Input::INPUT_CREEP, false)) {
      SetPlayerCreep();
    } else {
      SetPlayerWalk();
    }
  } else if (pointMap) {
    const std::int32_t run = IsInputActive(Input::INPUT_RUN, false) ? 1 : 0;
    const std::int32_t creep = IsInputActive(Input::INPUT_CREEP, false) ? 1 : 0;
    // The point map returns to walk only on the step in which a key is let go, not whenever no key
    // is held. Otherwise a speed chosen with the wheel would be lost: after wheeling up to run
    // with no key pressed, both last-key values are 0, released is false and run stays.
    const bool released = (run == 0 && m_lastRunKey != 0) || (creep == 0 && m_lastCreepKey != 0);
    m_lastRunKey = run;
    m_lastCreepKey = creep;
    if (run != 0) {
      SetPlayerRun();
    } else if (creep != 0) {
      SetPlayerCreep();
    } else if (released) {
      SetPlayerWalk();
    }
    // Limited to the first sub-step so that one wheel movement counts once per frame. If two
    // sub-steps both applied it, a single notch up from creep would go through walk to run.
    if (m_isFirstSubStep != 0 && m_ptrInputController && m_ptrInputController->GetMouseRun()) {
      const ZORMouseController* mouse = m_ptrInputController->GetMouseController();
      const std::int32_t wheel = mouse ? mouse->GetWheel() : 0;
      if (wheel > 0) SpeedUpPlayer();
      if (wheel < 0) SlowDownPlayer();
    }
  }
  ResetPlayerEventWhenDue();
  // The order sets the priority: a scene beats static mode, and static mode beats a busy player.
  // Each change returns at once, so no action is processed in a step that leaves this mode.
  if (IsSceneRunning()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_IN_SCENE);
    return;
  }
  if (CheckStaticMode()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_STATIC);
    return;
  }
  if (IsPlayerBusy()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_INDISPOSED);
    return;
  }
  const std::int32_t action = GetInteractMap()->GetCurrentAction();
  if (!IsInputActive(Input::INPUT_INVENTORY, true) && m_openInventoryRequest == 0) {
    // ProcessAction needs somewhere to write its command, but only the inventory handler makes use
    // of the value.
    std::int32_t command = 0;
    ProcessAction(action, command);
    UpdateSpeechLine(dt);
    return;
  }
  OpenInventoryFrom(dt, false);
}

// Entered while the body is busy with an agile action. Click-to-move keeps running, but the
// inventory cannot be opened from here.
void ZORLogic::RunPlayerLogicModeIndisposed(float dt) {
  UpdateMouseMovement(dt);
  ResetPlayerEventWhenDue();
  if (IsSceneRunning()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_IN_SCENE);
    return;
  }
  if (CheckStaticMode()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_STATIC);
    return;
  }
  if (!IsPlayerBusy()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
    return;
  }
  const std::int32_t action = GetInteractMap()->GetCurrentAction();
  // Only these body actions are passed on while the player is busy: climb, drop, sidestep off,
  // dismount and grab. Others are ignored without an error, unlike in the static and heavy prop
  // handlers.
  if (action == 6 || action == 7 || action == 13 || action == 17 || action == 18) {
    std::int32_t command = 0;
    ProcessAction(action, command);
  }
  UpdateSpeechLine(dt);
}

void ZORLogic::RunPlayerLogicModeInScene(float dt) {
  ZeroMoveInputs();
  // Beyond movement, a scene also suppresses looking, zooming, skipping, cancelling and the
  // inventory, again in each step because the controller may refill them.
  for (const std::uint32_t input : {Input::INPUT_CANCEL, Input::INPUT_LOOK, Input::INPUT_LOOK_HORIZONTAL,
                                    Input::INPUT_LOOK_VERTICAL, Input::INPUT_ZOOM, Input::INPUT_SKIP,
                                    Input::INPUT_INVENTORY, Input::INPUT_HORIZONTAL, Input::INPUT_VERTICAL}) {
    SetInput(input, 0.0f);
  }
  if (IsSceneRunning()) {
    // The speech menu mode is entered from here, and its handler returns here once the menu
    // closes. The end of the scene is thus detected in this handler, not in the menu's.
    if (GetSpeechMenu()->IsOpen()) {
      SetPlayerLogicMode(ZOR_PLAYER_MODE_SPEECH_MENU);
    } else {
      UpdateSpeechLine(dt);
    }
    return;
  }
  ZORLogicObjectActorPlayer* player = GetPlayerPart();
  m_playerName = player ? player->GetOwnerLogicObject()->GetName() : nullptr;
  XQ_ASSERT(m_playerName);
  if (!m_playerName) return;
  const bool isStatic = GetStateVariables()->GetBoolean(m_playerName, "is_static_mode");
  // The scene is over: an interaction still waiting is reset, so that the first one afterwards is
  // not blocked by it.
  ZORPlayerScriptEvent::Instance().Reset(0);
  // Command 1 is the same one the inventory handler sends for a close request.
  if (ZORInventory* inventory = GetCurrentInventory()) inventory->Update(1, dt);
  if (isStatic) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_STATIC);
  } else if (IsPlayerBusy()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_INDISPOSED);
  } else {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
  }
}

void ZORLogic::RunPlayerLogicModeStatic(float dt) {
  ResetPlayerEventWhenDue();
  ZeroMoveInputs();
  if (IsSceneRunning()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_IN_SCENE);
    ZeroMoveInputs();
    return;
  }
  if (!CheckStaticMode()) {
    // Goes to free roaming even if the player is busy; that handler then moves on to the
    // indisposed mode in the next step.
    SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
    ZeroMoveInputs();
    return;
  }
  if (!IsInputActive(Input::INPUT_INVENTORY, true) && m_openInventoryRequest == 0) {
    const std::int32_t action = GetInteractMap()->GetCurrentAction();
    std::int32_t command = 0;
    // The accepted actions are a subset of those that trigger the player event in ProcessAction;
    // none moves the body. A new action offered by a map in static mode must be added here, or it
    // ends in the fatal error.
    switch (action) {
      case 0:
        break;
      case 1:
      case 2:
      case 5:
      case 9:
      case 11:
      case 12:
      case 15:
      case 19:
      case 20:
      case 22:
      case 23:
        ProcessAction(action, command);
        break;
      default:
        XQFatalError(__FILE__, __LINE__, "Unexpected action %d in Static Player Mode", action);
        break;
    }
    UpdateSpeechLine(dt);
    return;
  }
  OpenInventoryFrom(dt, true);
}

void ZORLogic::RunPlayerLogicModeInventory(float dt) {
  ZeroMoveInputs();
  std::int32_t command = 0;
  ZORInventory* inventory = GetCurrentInventory();
  const std::int32_t action = GetInteractMap()->GetCurrentAction();
  // Asked without consuming the input. A close request takes precedence over the map's action, so
  // that action is not processed in this step.
  if (IsInputActive(Input::INPUT_INVENTORY, false) || m_closeInventoryRequest != 0) {
    m_closeInventoryRequest = 0;
    // Passed to the inventory's Update below, which does the closing; the mode itself changes once
    // IsOpen reports false.
    command = 1;
  } else if (inventory && inventory->IsActive()) {
    switch (action) {
      case 0:
        break;
      case 1:
      case 2:
      case 3:
      case 4:
      case 15:
      case 21:
        ProcessAction(action, command);
        break;
      default:
        XQFatalError(__FILE__, __LINE__, "Illegal Button Map action %d in RunPlayerLogicModeInventory()",
                     action);
        break;
    }
  } else if (action == 2) {
    ProcessAction(action, command);
  }
  // The command has an effect only while the inventory is open. Once it is closed, this step picks
  // the next mode, with a running scene put before free roaming.
  if (inventory && inventory->IsOpen()) {
    inventory->Update(command, dt);
  } else if (IsSceneRunning()) {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_IN_SCENE);
  } else {
    SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
  }
  UpdateSpeechLine(dt);
}

// Movement is blocked, and a few interactions are allowed. This handler makes no change of mode
// itself, so the mode lasts until it is set from elsewhere.
void ZORLogic::RunPlayerLogicModeHeavyProp(float dt) {
  ZeroMoveInputs();
  const std::int32_t action = GetInteractMap()->GetCurrentAction();
  std::int32_t command = 0;
  switch (action) {
    case 0:
      break;
    case 1:
    case 2:
    case 23:
      ProcessAction(action, command);
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Unexpected action %d in Heavy Prop Player Mode", action);
      break;
  }
  UpdateSpeechLine(dt);
}

void ZORLogic::RunPlayerLogicModeSpeechMenu(float dt) {
  ZeroMoveInputs();
  SetInput(Input::INPUT_INVENTORY, 0.0f);
  // Action 15 bypasses ProcessAction here, so no player event is triggered. It serves twice: as
  // command 2 to the menu and as the skip request for the speech line.
  const bool talk = GetInteractMap()->GetCurrentAction() == 15;
  ZORSpeechMenu* menu = GetSpeechMenu();
  if (menu->IsOpen()) {
    menu->Update(talk ? 2 : 0, dt);
  } else {
    // Back to the scene mode even if the scene has just ended; that handler checks the status and
    // chooses the follow-up mode.
    SetPlayerLogicMode(ZOR_PLAYER_MODE_IN_SCENE);
  }
  UpdateSpeechLine(dt, talk);
}

void ZORLogic::RunPlayerLogicModeScreen(float dt, std::int32_t mode) {
  ZeroMoveInputs();
  for (const std::uint32_t input : {Input::INPUT_LOOK_HORIZONTAL, Input::INPUT_LOOK_VERTICAL,
                                    Input::INPUT_INVENTORY, Input::INPUT_HORIZONTAL, Input::INPUT_VERTICAL}) {
    SetInput(input, 0.0f);
  }
  // An open inventory holds back the screen: it is updated with command 0, and the test for
  // leaving waits until it is closed.
  if (ZORInventory* inventory = GetCurrentInventory(); inventory && inventory->IsOpen()) {
    inventory->Update(0, dt);
    return;
  }
  // The PDA is left when player input is no longer disabled; the manuscript and the city map are
  // left when they report themselves inactive.
  bool left = false;
  if (mode == ZOR_PLAYER_MODE_PDA) left = m_playerInputDisabled == 0;
  if (mode == ZOR_PLAYER_MODE_MANUSCRIPT) left = !GetManuscript()->IsActive();
  if (mode == ZOR_PLAYER_MODE_CITYMAP) left = !GetCityMap()->IsActive();
  if (left) SetPlayerLogicMode(IsSceneRunning() ? ZOR_PLAYER_MODE_IN_SCENE : ZOR_PLAYER_MODE_FREE_ROAMING);
  UpdateSpeechLine(dt);
}

// --- Actions ------------------------------------------------------------------------------------------

void ZORLogic::ProcessAction(std::int32_t action, std::int32_t& command) {
  // Command is written only for the actions the inventory understands, so callers must initialise
  // it to 0. Interactions go through the trigger helper, agile actions go straight to the body,
  // and a missing body makes the latter do nothing.
  ZORActorAgilePlayer* body = GetPlayerBody();
  const auto trigger = [&] {
    ZORPlayerScriptEvent& event = ZORPlayerScriptEvent::Instance();
    // While an interaction waits for a script, a further one changes nothing.
    if (event.IsWaiting()) return;
    event.Trigger();
    // The deadline is set only by the interaction that really triggers. One at clock 20 is due for
    // reset at 25, and another at 23 neither triggers nor extends it.
    m_nextPlayerEventResetTime = LogicClock() + kPlayerEventTimeout;
  };
  switch (action) {
    case 0:
      break;
    case 1:
      trigger();
      command = 3;
      break;
    case 2:
    case 3:
    case 15:
      trigger();
      command = 2;
      break;
    case 4:
      trigger();
      command = 5;
      break;
    case 5:
    case 9:
    case 11:
    case 12:
    case 19:
    case 20:
    case 22:
    case 23:
      trigger();
      break;
    case 21:
      // Only the inventory command is given; no player event is triggered.
      command = 4;
      break;
    case 6:
      if (body) body->GrabClimb();
      break;
    case 7:
      if (body) body->HangDrop();
      break;
    case 8:
      if (body) body->Jump();
      break;
    case 10:
      if (body) body->ClimbLadder();
      break;
    case 13:
      if (body) body->SidestepOff();
      break;
    case 14:
      if (body) body->SidestepTrigger();
      break;
    case 16:
      if (body) body->MountRailing();
      break;
    case 17:
      if (body) body->DismountRailing();
      break;
    case 18:
      if (body) body->Grab();
      break;
    case 25:
      // A combined action: climbing up is preferred, and dropping is tried only when climbing is
      // not possible.
      if (body && body->CanGrabClimb()) {
        body->GrabClimb();
      } else if (body && body->CanHangDrop()) {
        body->HangDrop();
      }
      break;
    default:
      // 24 and anything outside 0..25 (negative too): nothing is done.
      ReportAssert(__FILE__, __LINE__, "false");
      break;
  }
}

// --- Click to move ------------------------------------------------------------------------------------

void ZORLogic::UpdateMouseMovement(float dt) {
  ZORInputPolicy* policy = GetInputPolicy();
  if (!policy || !policy->IsPlayerInputEnabled() || GetManuscript()->IsActive()) return;
  ZORActorAgilePlayer* body = GetPlayerBody();
  ZORPointInteractMap* pointMap = GetInteractMap()->AsPointInteractMap();
  // Mouse events are evaluated once per frame; later sub-steps reuse m_moveTarget and only run the
  // routing part at the end.
  if (m_isFirstSubStep != 0) {
    ZORMouseController* mouse = m_ptrInputController ? m_ptrInputController->GetMouseController() : nullptr;
    const bool mouseActive = mouse && mouse->IsActive();
    bool missed = false;
    bool mapExit = false;
    if (!mouseActive || !pointMap || !policy->IsClickArmed()) {
      // Without an active mouse, a point map or an armed click, following stops, since the routing
      // part needs this flag.
      m_moveTargetValid = 0;
    } else {
      ZORCursorPick& pick = ZORCursorPick::Instance();
      XQVector3 point;
      std::uint32_t hitFlags = 0;
      if (!pick.Pick(point, hitFlags)) {
        // A press on nothing walkable gets a shrug. Clearing the flags and disarming the click
        // keep the same press from being answered again.
        if (policy->Has(ZORInputPolicy::LEFT_PRESSED)) {
          if (body) body->Shrug();
          policy->Clear(ZORInputPolicy::LEFT_PRESSED);
          policy->Clear(ZORInputPolicy::LEFT_HELD);
          policy->SetClickArmed(false);
        }
        // Letting go over a missed spot ends the hold without a route.
        if (policy->Has(ZORInputPolicy::LEFT_RELEASED) && m_leftButtonHeld != 0) {
          policy->Clear(ZORInputPolicy::LEFT_RELEASED);
          policy->SetClickArmed(false);
          m_moveTargetValid = 0;
          m_leftButtonHeld = 0;
        }
        missed = true;
      } else {
        mapExit = (hitFlags & kMapExitFlag) != 0;
        // The camera changed, so the held press no longer belongs to the view it was made in.
        // Clearing m_leftButtonHeld also makes the later release count for nothing, as it routes
        // only when a press was recorded.
        if (m_ptrInputController && m_ptrInputController->HasCameraChanged()) {
          m_leftButtonHeld = 0;
          m_moveTargetValid = 0;
        } else if (m_controlScheme == 0) {
          if (policy->Has(ZORInputPolicy::LEFT_PRESSED)) {
            policy->Clear(ZORInputPolicy::LEFT_PRESSED);
            policy->Clear(ZORInputPolicy::LEFT_HELD);
            policy->SetClickArmed(false);
            m_leftButtonHeld = 1;
            // Follow at once or start the hold timer: a press released before the timer runs out
            // is a plain click, which routes once on release.
            if (m_followAtOnce != 0) {
              m_moveTargetValid = 1;
            } else {
              m_holdTimer = kHoldTime;
            }
          } else if (policy->Has(ZORInputPolicy::LEFT_RELEASED) && m_leftButtonHeld != 0) {
            policy->Clear(ZORInputPolicy::LEFT_RELEASED);
            policy->SetClickArmed(false);
            m_moveTargetValid = 0;
            m_leftButtonHeld = 0;
            m_holdTimer = 0.0f;
            // The flags are stored together with the point being routed to, so that both describe
            // the same pick.
            pick.SetStoredHitFlags(hitFlags);
            if (body) body->RouteTo(point, 1, 0.05f);
          }
          // Runs in the same pass as the press. With dt at 0.1, the press sets 0.2 and leaves 0.1;
          // the next pass to get here brings it to 0 and following begins.
          if (m_holdTimer > 0.0f) {
            m_holdTimer -= dt;
            if (m_holdTimer <= 0.0f) {
              m_holdTimer = 0.0f;
              m_moveTargetValid = 1;
            }
          }
          if (m_moveTargetValid != 0) {
            pick.SetStoredHitFlags(hitFlags);
            // Refreshed while following, so a held button drags the target along with the cursor.
            m_moveTarget = point;
          }
        }
      }
    }
    if (mouseActive) {
      // Only the plain move cursor is replaced, so a cursor chosen for something else survives. A
      // miss beats a map exit, and an exit beats the route cursor.
      if (mouse->GetCursorType() == kCursorMove) {
        if (missed) {
          mouse->SetCursorType(kCursorMissed);
        } else if (mapExit) {
          mouse->SetCursorType(kCursorExit);
        } else if (m_moveTargetValid != 0 || (body && body->HasPath())) {
          mouse->SetCursorType(kCursorRoute);
        }
      }
      if (missed && mouse->GetCursorType() == kCursorPlayerOnly) mouse->SetCursorType(kCursorMissed);
    }
  }
  if (m_moveTargetValid == 0 || !body) return;
  if (pointMap) {
    // When following the cursor onto an interactive object, the player should stop once close
    // enough instead of being sent on towards the picked point.
    if (const char* name = pointMap->GetCurrentInteractObject()) {
      auto* core = GetZORCore();
      const std::int32_t id = core->FindLogicObjectIdByName(name);
      auto* target =
          id >= 0 ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                  : nullptr;
      if (target) {
        const XQVector3 approach = body->GetApproachPoint(*target);
        XQVector3 at;
        body->GetPosition(at);
        const float dx = approach.x - at.x;
        const float dy = approach.y - at.y;
        const float dz = approach.z - at.z;
        const float reach = target->GetInteractDistance();
        // Squares are compared, which saves the square root. With a reach of 2 and an offset of
        // (1, 0, 1), 2 is less than 4 and no new route is requested; at (2, 0, 0) the values are
        // equal and routing goes on.
        if (dx * dx + dy * dy + dz * dz < reach * reach) return;
      }
    }
  }
  // Repeated in each sub-step while the target is valid, with different arguments from the single
  // route of a released click.
  body->RouteTo(m_moveTarget, 0, 0.0025f);
}
