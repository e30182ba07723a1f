/*
 * Turns the mouse into player interactions. PreUpdate reads the cursor and prepares the target
 * under it; UpdateInput turns clicks and menu choices into actions. DoAction stores the choice and
 * GoToAction either performs it at once or starts a route, whose end sets a flag that UpdateInput
 * picks up later. PerformAction commits the action through the base map or keeps a held one
 * pending, to be committed again each step. An inventory item used on a spot can take the same
 * walk but ends in PerformUse. The target fields are shared, so they must be prepared before an
 * action is chosen.
 */
#include "game/interface/ZORPointInteractMap.h"

#include <optional>
#include <string>
#include <utility>

#include "game/app/ZORApplication.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORManuscript.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/MessageInteract.h"
#include "game/interface/ZORButtonMapActionInfo.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "xq/graphics/XQTexture.h"
#include "xq/util/XQFatalError.h"

namespace {

bool IsHeld(const ZORButtonMapAction& action) {
  // The id is checked first, so that the info table is asked only about valid actions.
  return ZORIsValidActionId(action.m_actionID) && ZORButtonMapActionInfo::Of(action.m_actionID).m_held != 0;
}

/// The moves that need the player at an exact place.
bool NeedsExactArrival(std::int32_t actionID) {
  // For these GoToAction uses kExactArrivalSquared in place of the target's own arrival distance.
  switch (actionID) {
    case ZOR_BM_ACTION_GRAB_CLIMB:
    case ZOR_BM_ACTION_HANG_DROP:
    case ZOR_BM_ACTION_CLIMB_LADDER:
    case ZOR_BM_ACTION_SIDESTEP_TRIGGER:
    case ZOR_BM_ACTION_MOUNT_RAILING:
    case ZOR_BM_ACTION_GRAB:
    case ZOR_BM_ACTION_GIVE:
    case ZOR_BM_ACTION_SHIMMY:
      return true;
    default:
      return false;
  }
}

/// The modes in which an action is carried out where the player stands.
bool ActsInPlace(std::int32_t mode) {
  // In these modes GoToAction performs the action at once, even when m_walkFirst is set.
  switch (mode) {
    case ZOR_PLAYER_MODE_STATIC:
    case ZOR_PLAYER_MODE_INVENTORY:
    case ZOR_PLAYER_MODE_SPEECH_MENU:
    case ZOR_PLAYER_MODE_PDA:
    case ZOR_PLAYER_MODE_MANUSCRIPT:
    case ZOR_PLAYER_MODE_CITYMAP:
      return true;
    default:
      return false;
  }
}

constexpr std::uint32_t Bit(std::uint32_t n) {
  // n must be below 32, since a wider shift of a 32 bit value is undefined. Bit(4) | Bit(5) gives
  // 16 + 32 = 48.
  return 1u << n;
}

}  // namespace

ZORPointInteractMap::ZORPointInteractMap() {
  Construct();
}

ZORPointInteractMap::ZORPointInteractMap(ZORLogic* ptrLogicModule) : ZORInteractMapPopulate(ptrLogicModule) {
  Construct();
}

void ZORPointInteractMap::Construct() {
  // The fields start cleared. The game logic makes its map before any
  // player exists; a map made for a running logic resets the player's
  // approach.
  if (m_ptrLogic) CancelPending();
  // The GUI may not exist yet; ConnectLayer then attaches it later.
  const ZORApplication* application = ZORApplication::Find();
  if (Gui::Gui* gui = application ? application->GetGui() : nullptr) AttachGui(gui);
}

ZORPointInteractMap::~ZORPointInteractMap() = default;

// --- The GUI --------------------------------------------------------------------------------------------

void ZORPointInteractMap::AttachGui(Gui::Gui* gui) {
  // Attaching the same GUI again keeps its signals and slots. A different one, or null, first
  // drops them all, because they were made with the old GUI's event manager.
  if (gui == m_pGui) return;
  m_pOnAction.reset();
  m_pOnClose.reset();
  m_pAddAction.reset();
  m_pSetPosition.reset();
  m_pClearActions.reset();
  m_pInteractLayer = nullptr;
  m_pGui = gui;
  if (!gui) return;
  // Hidden until the menu opens.
  m_pInteractLayer = gui->FindLayer(kLayerName);
  // A GUI without this layer is accepted: the signals and slots are still made, and the code that
  // uses the layer tests the pointer.
  if (m_pInteractLayer) m_pInteractLayer->Hide();
  Gui::EventManager* events = &gui->GetEventManager();
  m_pAddAction = std::make_unique<Gui::Signal<Gui::MessageInteract>>(events, kOwnerName, "AddAction");
  m_pSetPosition = std::make_unique<Gui::Signal<Gui::MessageVector2>>(events, kOwnerName, "SetPosition");
  m_pClearActions = std::make_unique<Gui::Signal<Gui::MessageEmpty>>(events, kOwnerName, "ClearActions");
  // Both slots hold a pointer to this map, so the map owns them and they must not outlive it.
  m_pOnAction = std::make_unique<Gui::MessageSlot<ZORPointInteractMap, Gui::MessageInt>>(
      events, kOwnerName, "OnAction", this, &ZORPointInteractMap::OnMenuAction);
  m_pOnClose = std::make_unique<Gui::MessageSlot<ZORPointInteractMap, Gui::MessageEmpty>>(
      events, kOwnerName, "OnClose", this, &ZORPointInteractMap::OnMenuClosed);
}

void ZORPointInteractMap::ConnectLayer() {
  // Catches up when no GUI was there at construction, so that the layer is known before its links
  // are connected.
  if (!m_pGui) {
    const ZORApplication* application = ZORApplication::Find();
    AttachGui(application ? application->GetGui() : nullptr);
  }
  if (m_pGui && m_pInteractLayer) m_pGui->ConnectLinks(m_pInteractLayer);
  m_bLayerConnected = true;
}

void ZORPointInteractMap::SetLayerHidden(bool hidden) {
  m_bLayerHidden = hidden;
  if (m_pInteractLayer) m_pInteractLayer->SetEnabled(!hidden);
}

void ZORPointInteractMap::FadeLayer(bool in) {
  if (m_pInteractLayer) m_pInteractLayer->Fade(in);
}

template <typename M>
void ZORPointInteractMap::Emit(Gui::Signal<M>* signal, M& message) {
  // The signals are null until a GUI is attached, and sending is then skipped.
  if (signal) signal->Send(message);
}

// --- What the map asks of the game ------------------------------------------------------------------

std::int32_t ZORPointInteractMap::FindPickedInteractable() const {
  return ZORCursorPick::Instance().FindInteractable(*this);
}

ZORInputPolicy* ZORPointInteractMap::GetInputPolicy() const {
  const ZORLogic* logic = GetLogic();
  return logic ? logic->GetInputPolicy() : nullptr;
}

ZORMouseController* ZORPointInteractMap::GetMouseController() const {
  const ZORLogic* logic = GetLogic();
  ZORInputController* controller = logic ? logic->m_ptrInputController : nullptr;
  return controller ? controller->GetMouseController() : nullptr;
}

ZORActorAgile* ZORPointInteractMap::GetAgileBody() const {
  ZORLogic* logic = GetLogic();
  return logic ? logic->GetPlayerBody() : nullptr;
}

ZORActorAgilePlayer* ZORPointInteractMap::GetPlayerBody() const {
  // Null when there is no body and also when the body is not a player's. Path events, wall flags
  // and the route callback need this type; the movement tests work with GetAgileBody.
  return dynamic_cast<ZORActorAgilePlayer*>(GetAgileBody());
}

void ZORPointInteractMap::SetMenusMouseControl(std::int32_t flag) {
  ZORLogic* logic = GetLogic();
  if (!logic) return;
  // Having no current inventory is normal here, so it is asked first; the speech menu is switched
  // either way.
  if (logic->GetInventoryManager()->HasCurrentInventory())
    logic->GetCurrentInventory()->SetMouseControl(flag);
  if (ZORSpeechMenu* menu = logic->GetSpeechMenu()) menu->SetMouseControl(flag);
}

void ZORPointInteractMap::ResetPlayerMovement() {
  if (ZORLogic* logic = GetLogic()) logic->ResetPlayerActorState();
}

bool ZORPointInteractMap::IsInSpecialMove() const {
  // Without a body the answer is false. While it is true the cursor is not tracked in PreUpdate,
  // and clicks outside the menu modes can only end the move.
  const ZORActorAgile* body = GetAgileBody();
  return body && (body->IsOnRailing() || body->IsHanging() || body->IsAtBox() || body->IsOnLadder() ||
                  body->IsSidestepping());
}

// --- Resets ---------------------------------------------------------------------------------------------

void ZORPointInteractMap::ClearInteraction() {
  // Forgets the choice, its object and the item in use, but leaves m_pending alone: a held action
  // goes on until CancelPending. The script event relies on this call to empty the map after its
  // snapshot.
  SetCurrentTarget(nullptr, nullptr, nullptr);
  m_useInvName.clear();
  m_chosenAction = ZORButtonMapAction{};
  m_actionObjectName = nullptr;
  m_chosenPickValue = 0;
  m_inventoryObject = nullptr;
  // Also drops an arrival that UpdateInput has not handled yet, so that a cancelled walk performs
  // nothing.
  m_performRequested = 0;
}

void ZORPointInteractMap::ResetState() {
  ZORInteractMapPopulate::ResetState();
  // The defaults are a walk that stops within 1.0 of the target, the same as TrackCursor sets for
  // a bare surface point.
  m_arrivalDistance = 1.0f;
  m_walkFirst = 1;
  m_menuOpen = 0;
  m_menuShown = 0;
  m_hoverName = nullptr;
  m_targetPosition = XQVector3(0.0f, 0.0f, 0.0f);
  m_walkPosition = XQVector3(0.0f, 0.0f, 0.0f);
  m_mouseX = 0;
  m_mouseY = 0;
  m_previousMouseY = 0;
  m_targetIsPickedPoint = 0;
  m_movementSpot = 0;
  m_pickLocked = 0;
  m_cursorMovementAction = ZORButtonMapAction{};
  m_pickFlags = 0;
  m_inventoryHoverItem.clear();
  m_menuAction = ZORButtonMapAction{};
  m_menuActionSet = 0;
  m_menuActionObject = nullptr;
  m_trackedObject = nullptr;
  CancelPending();
  ClearInteraction();
}

void ZORPointInteractMap::Deactivate() {
  ZORInteractMapPopulate::Deactivate();
  // The map's mouse and the menus' mouse control go off together. Pick lock, movement spot and
  // menu flags are cleared as well, so that no old cursor target is left over.
  if (ZORMouseController* mouse = GetMouseController()) mouse->Disable();
  CancelPending();
  m_targetIsPickedPoint = 0;
  m_movementSpot = 0;
  m_pickLocked = 0;
  m_cursorMovementAction = ZORButtonMapAction{};
  m_pickFlags = 0;
  m_menuOpen = 0;
  m_menuShown = 0;
  ClearCurrentName();
  FadeLayer(false);
  SetMenusMouseControl(0);
}

void ZORPointInteractMap::Activate() {
  ZORInteractMapPopulate::Activate();
  // Clears the same pick and menu state as Deactivate, so the map starts with no menu open and
  // nothing under the cursor.
  if (ZORMouseController* mouse = GetMouseController()) mouse->Enable();
  CancelPending();
  m_targetIsPickedPoint = 0;
  m_movementSpot = 0;
  m_pickLocked = 0;
  m_cursorMovementAction = ZORButtonMapAction{};
  m_pickFlags = 0;
  m_menuOpen = 0;
  m_menuShown = 0;
  ClearCurrentName();
  FadeLayer(false);
  SetMenusMouseControl(1);
}

bool ZORPointInteractMap::GetLookAtPoint(XQVector3& point) {
  return ZORCursorPick::Instance().Pick(point);
}

// --- Following the cursor ------------------------------------------------------------------------------

void ZORPointInteractMap::PreUpdate() {
  // 1.
  m_actionsAvailable = 1;
  // Both flags are found anew in each step: the surface flags set m_movementSpot, and TrackCursor
  // turns that into a picked point when no interactable is under the cursor.
  m_targetIsPickedPoint = 0;
  m_movementSpot = 0;
  // 2.
  m_previousMouseY = m_mouseY;
  // The old y is saved before this read, because EdgeCheck compares the two to see the cursor
  // cross the top edge. Without a mouse both stay equal and no crossing is seen.
  if (const ZORMouseController* mouse = GetMouseController()) {
    m_mouseX = mouse->GetX();
    m_mouseY = mouse->GetY();
  }
  // 3.
  AddCursorMovementActions(false);
  // 4.
  if (m_menuOpen == 0 && !IsInSpecialMove() && m_menuMode == 0) TrackCursor();
  // 5.
  EdgeCheck();
}

void ZORPointInteractMap::AddCursorMovementActions(bool add) {
  // 1.
  ZORCursorPick& pick = ZORCursorPick::Instance();
  // While the pick is locked the flags of the moment the menu opened are kept, so the menu's
  // movement actions do not change as the cursor moves over other surfaces.
  if (m_pickLocked == 0) {
    XQVector3 point(0.0f, 0.0f, 0.0f);
    std::uint32_t flags = 0;
    // A miss counts as no flags, whatever Pick left in the variable.
    m_pickFlags = pick.Pick(point, flags) ? flags : 0;
    if (ZORActorAgilePlayer* player = GetPlayerBody())
      player->SetWallFlags(static_cast<std::int32_t>(m_pickFlags));
  }
  // 2.
  m_cursorMovementAction = ZORButtonMapAction{};
  // A locked pick adds the actions even when the caller passes false, as PreUpdate does in each
  // step, so an open menu keeps its movement entries.
  const bool adding = add || m_pickLocked != 0;
  // 3. A player without a body counts as on foot.
  const ZORActorAgile* body = GetAgileBody();
  const bool onFoot = !body || body->IsOnFoot();
  const bool sidestepping = body && body->IsSidestepping();
  const bool hanging = body && body->IsHanging();
  // Rows are tried in this order and the last match stays in m_cursorMovementAction. With bits 13
  // and 20 set, the player on foot and the pick free, MOUNT_RAILING is stored first and HANG_DROP
  // then replaces it.
  const struct {
    std::uint32_t bits;
    bool condition;
    std::int32_t action;
  } rows[] = {
      {Bit(13), onFoot, ZOR_BM_ACTION_MOUNT_RAILING},
      {Bit(14), true, ZOR_BM_ACTION_GRAB},
      {Bit(4) | Bit(5), !sidestepping, ZOR_BM_ACTION_SIDESTEP_TRIGGER},
      {Bit(20), true, ZOR_BM_ACTION_HANG_DROP},
      {Bit(19), true, ZOR_BM_ACTION_GRAB_CLIMB},
      {Bit(21), !hanging, ZOR_BM_ACTION_SHIMMY},
  };
  for (const auto& row : rows) {
    if ((m_pickFlags & row.bits) == 0 || !row.condition) continue;
    // Not marked while locked: PreUpdate has cleared the spot by then, so m_cursorMovementAction
    // stays empty in that step.
    if (m_pickLocked == 0) m_movementSpot = 1;
    if (adding) AddAction(row.action, -1);
    if (m_movementSpot != 0) m_cursorMovementAction.Set(row.action, row.action);
  }
}

void ZORPointInteractMap::TrackCursor() {
  // 1.
  std::int32_t index = FindPickedInteractable();
  // An index past the list counts as no hit, which keeps the reads of m_interactables below in
  // range.
  if (index >= m_numInteractables) index = -1;
  if (m_menuShown == 0) {
    // 2.
    ClearCurrentName();
    if (index >= 0) {
      // An interactable wins over the surface behind it; the surface counts only when nothing else
      // is hit.
      SetCurrentName(index);
    } else if (m_movementSpot != 0) {
      m_targetIsPickedPoint = 1;
    }
    m_hoverName = nullptr;
  } else if (index >= 0) {
    // 3.
    const char* name = m_interactables[index].m_stateName;
    // While the menu shows, the current object stays and the one under the cursor is only noted.
    // The names are compared as pointers, not as text, and pointing at the current object itself
    // leaves no hover name.
    m_hoverName = name == m_currentObjectName ? nullptr : name;
  } else {
    m_targetIsPickedPoint = m_movementSpot;
    m_hoverName = nullptr;
  }
  // 4.
  m_trackedObject =
      index >= 0 || m_targetIsPickedPoint != 0 ? ZORCursorPick::Instance().GetHitObject() : nullptr;
  if (m_targetIsPickedPoint == 0) {
    // The target follows the cursor, so a click can act on it without another pick.
    if (index >= 0) PrepareTarget(index);
    return;
  }
  // A bare surface has no record: the hit point serves both as target and as place to walk to.
  m_targetPosition = ZORCursorPick::Instance().GetHitPoint();
  m_walkPosition = m_targetPosition;
  m_arrivalDistance = 1.0f;
  m_walkFirst = 1;
}

void ZORPointInteractMap::PrepareTarget(std::int32_t index) {
  const ZORInteractable& record = GetInteractable(index);
  m_targetPosition = record.m_position;
  m_walkPosition = record.m_position;
  // The walk ends below a raised spot, not at it. With a position y of 2.0 and a height offset of
  // 1.5 the player is sent to y 0.5.
  m_walkPosition.y -= record.m_heightOffset;
  m_arrivalDistance = record.m_arrivalDistance;
  m_walkFirst = record.m_routeTarget ? 1 : 0;
}

void ZORPointInteractMap::EdgeCheck() {
  ZORLogic* logic = GetLogic();
  // Filled again below only while an item is in use. Left over, it would keep the inventory item
  // cursor in UpdateCursorMode.
  m_inventoryHoverItem.clear();
  switch (m_playerLogicMode) {
    case ZOR_PLAYER_MODE_INVENTORY: {
      ZORInventory* inventory = logic && logic->GetInventoryManager()->HasCurrentInventory()
                                    ? logic->GetCurrentInventory()
                                    : nullptr;
      if (!inventory) break;
      if (!inventory->GetSelection()) {
        // Without an item selected, leaving the strip closes the inventory.
        if (m_mouseY > kHideInventoryY) logic->RequestCloseInventory();
        break;
      }
      // An item in use: the strip makes way while the cursor looks for a hot
      // spot, and comes back at the top edge.
      if (std::optional<std::string> item = inventory->GetActiveSelectedItemName())
        m_inventoryHoverItem = std::move(*item);
      // Needed here so that a release can use the item: UseSelectedItemIfAny acts only on a
      // current object.
      TrackCursor();
      ZORInventoryUI* view = logic->GetInvUI();
      // Below kHideInventoryY the strip hides. It returns only in the step that crosses the top
      // edge: were kOpenInventoryY 20, a move from 21 to 19 would show it, and staying at 19 would
      // not repeat the call.
      if (m_mouseY > kHideInventoryY) {
        if (view) view->HideLayer();
        // Without a highlighted icon the script event takes its item name from the item in use on
        // the spot.
        inventory->ClearCurrent();
      } else if (m_mouseY <= kOpenInventoryY - 1 && m_previousMouseY >= kOpenInventoryY + 1) {
        if (view) view->ShowLayer();
      }
      break;
    }
    case ZOR_PLAYER_MODE_SPEECH_MENU:
    case ZOR_PLAYER_MODE_PDA:
    case ZOR_PLAYER_MODE_MANUSCRIPT:
    case ZOR_PLAYER_MODE_CITYMAP:
      break;
    default: {
      const ZORMouseController* mouse = GetMouseController();
      if (m_mouseY < kOpenInventoryY && m_previousMouseY > kOpenInventoryY && mouse && mouse->IsActive()) {
        // The menu is closed before the inventory is asked for, so the two are not open together.
        CloseMenu();
        if (logic) logic->RequestOpenInventory();
      }
      break;
    }
  }
}

// --- The input step ------------------------------------------------------------------------------------

std::int32_t ZORPointInteractMap::UpdateInput() {
  // 1.
  const std::int32_t menuTookClick = HandleMouse();
  // 2.
  if (m_menuActionSet != 0) {
    // OnMenuAction only stores the choice, and it is acted on here, within the input step.
    DoAction(m_menuAction, m_menuActionObject);
    m_menuActionSet = 0;
    // Closed after DoAction, because closing clears the current name that WalkToTarget looks up
    // for the object's record.
    CloseMenu();
  }
  // 3.
  if (m_performRequested != 0) {
    // Cleared before the call, so one arrival performs the action once.
    m_performRequested = 0;
    PerformAction();
  }
  // 4. A held action repeats every step.
  if (m_pending != 0) {
    // An action that became pending in step 2 or 3 gets its first commit here, in the same call. A
    // forced ungrab or a menu mode ends it instead.
    const ZORActorAgile* body = GetAgileBody();
    if ((body && body->m_hasForcedUngrab != 0) || m_menuMode != 0) {
      CancelPending();
    } else {
      CommitAction(&m_pendingAction);
    }
  }
  // 5.
  m_updated = 1;
  // 6.
  ZORLogic* logic = GetLogic();
  // The manuscript and the city map keep the cursor as it is while one of them is active.
  const bool modelShown = logic && (logic->GetManuscript()->IsActive() || logic->GetCityMap()->IsActive());
  if (!modelShown) UpdateCursorMode(menuTookClick != 0);
  return 0;
}

std::int32_t ZORPointInteractMap::HandleMouse() {
  ZORInputPolicy* policy = GetInputPolicy();
  const ZORMouseController* mouse = GetMouseController();
  // Returns before any input flag is read or cleared, so nothing is consumed while the player's
  // input is off.
  if (!policy || !policy->IsPlayerInputEnabled() || !mouse || !mouse->IsActive()) return 0;
  // The pick lock counts too, because OpenMenu clears m_targetIsPickedPoint when it locks the
  // surface.
  const bool overSomething = m_currentObjectName || m_targetIsPickedPoint != 0 || m_pickLocked != 0;
  // 1.
  if (policy->Has(ZORInputPolicy::LEFT_PRESSED) || policy->Has(ZORInputPolicy::RIGHT_PRESSED)) {
    // A new press gives up the chosen action and the walk. A held action survives it, which is how
    // DoAction can recognise the second click that stops it.
    ClearInteraction();
    ResetPlayerMovement();
  }
  ZORLogic* logic = GetLogic();
  switch (m_playerLogicMode) {
    case ZOR_PLAYER_MODE_INVENTORY: {
      // 2.
      ZORInventory* inventory = logic && logic->GetInventoryManager()->HasCurrentInventory()
                                    ? logic->GetCurrentInventory()
                                    : nullptr;
      // Runs before the release is used, so that UseSelectedItemIfAny sees the selection this
      // click leaves behind.
      if (inventory) inventory->ProcessPendingClick();
      if (policy->Has(ZORInputPolicy::LEFT_RELEASED)) UseSelectedItemIfAny();
      if (inventory && policy->Has(ZORInputPolicy::RIGHT_RELEASED)) {
        inventory->CancelSelection();
        policy->Clear(ZORInputPolicy::RIGHT_RELEASED);
      }
      return 0;
    }
    case ZOR_PLAYER_MODE_SPEECH_MENU:
      // 3.
      if (ZORSpeechMenu* menu = logic ? logic->GetSpeechMenu() : nullptr) menu->ProcessPendingClick();
      return 0;
    case ZOR_PLAYER_MODE_PDA:
    case ZOR_PLAYER_MODE_MANUSCRIPT:
    case ZOR_PLAYER_MODE_CITYMAP:
      // 3.
      return 0;
    default:
      break;
  }
  // During such a move left clicks and the action menu are out of play; only the release of the
  // right button is handled.
  if (IsInSpecialMove()) {
    // 5.
    if (policy->Has(ZORInputPolicy::RIGHT_RELEASED)) SpecialMoveOnRelease();
    return 0;
  }
  // 4.
  std::int32_t result = 0;
  // With the menu open a left click matters even over empty space, since it closes the menu.
  if ((overSomething || m_menuOpen != 0) && m_menuMode == 0) result = HandleLeft();
  if (policy->Has(ZORInputPolicy::RIGHT_PRESSED)) HandleRightPress(overSomething);
  return result;
}

std::int32_t ZORPointInteractMap::HandleLeft() {
  ZORInputPolicy* policy = GetInputPolicy();
  if (!policy) return 0;
  if (m_menuOpen == 0) {
    if (!policy->Has(ZORInputPolicy::LEFT_RELEASED)) return 0;
    // Consumed, so that the same release is not acted on twice.
    policy->Clear(ZORInputPolicy::LEFT_RELEASED);
    // The current object's default action.
    SelectMode(m_playerLogicMode);
    // Adds the surface's movement actions to the list, so that a click on a bare surface finds an
    // action too.
    AddCursorMovementActions(true);
    // Taken as a copy: DoAction gets a reference, and m_actions is shared with the code that
    // gathers actions.
    const ZORButtonMapAction first = m_actions[0];
    DoAction(first, m_currentObjectName);
    return 0;
  }
  // With the menu open the press and the release both belong to it, and 1 tells UpdateCursorMode
  // so. The release closes the menu; the entry chosen comes separately through OnMenuAction.
  if (policy->Has(ZORInputPolicy::LEFT_PRESSED)) {
    policy->Clear(ZORInputPolicy::LEFT_PRESSED);
    return 1;
  }
  if (policy->Has(ZORInputPolicy::LEFT_RELEASED)) {
    policy->Clear(ZORInputPolicy::LEFT_RELEASED);
    CloseMenu();
    return 1;
  }
  return 0;
}

void ZORPointInteractMap::HandleRightPress(bool overSomething) {
  ZORInputPolicy* policy = GetInputPolicy();
  if (!policy || !policy->Has(ZORInputPolicy::RIGHT_PRESSED)) return;
  policy->Clear(ZORInputPolicy::RIGHT_PRESSED);
  policy->Clear(ZORInputPolicy::RIGHT_HELD);
  // The cases go from the most specific state to the least: a menu mode closes the inventory, an
  // open menu closes, an object or surface opens the menu.
  if (m_menuMode != 0) {
    if (ZORLogic* logic = GetLogic()) logic->RequestCloseInventory();
  } else if (m_menuOpen != 0) {
    CloseMenu();
  } else if (overSomething) {
    OpenMenu();
  } else {
    // A right press on nothing drops the item in use and stops a held action.
    m_inventoryObject = nullptr;
    m_useInvName.clear();
    CancelPending();
  }
}

// --- The action menu -----------------------------------------------------------------------------------

void ZORPointInteractMap::OpenMenu() {
  // 1.
  ClearInteraction();
  // Frees the map to record again, so that the entry chosen from the menu is accepted.
  ResetRecorded();
  // 2. The surface's movement actions join the menu.
  if (m_targetIsPickedPoint != 0) {
    // The lock comes before the call below, which then uses the flags already picked instead of
    // picking again.
    m_pickLocked = 1;
    m_targetIsPickedPoint = 0;
    AddCursorMovementActions(true);
  }
  // 3.
  m_menuOpen = 1;
  m_menuShown = 1;
  // Limits the loop to ZOR_NUM_ACTIONS entries, should m_numActions be larger.
  const std::int32_t count = m_numActions < ZOR_NUM_ACTIONS ? m_numActions : ZOR_NUM_ACTIONS;
  // 4.
  if (!m_pInteractLayer) return;
  // The menu already counts as open, even without a layer. Old entries go before new ones are
  // added, and the position is sent before the fade, so that the menu appears at the cursor.
  Gui::MessageEmpty clear;
  Emit(m_pClearActions.get(), clear);
  for (std::int32_t i = 0; i < count; ++i) {
    const XQTexture* icon = GetIconForAction(m_actions[i]);
    // An action without an icon is still listed, with an empty icon name and its id.
    Gui::MessageInteract message(icon && icon->GetName() ? icon->GetName() : "", m_actions[i].m_actionID);
    Emit(m_pAddAction.get(), message);
  }
  Gui::MessageVector2 position(Gui::Vector2{static_cast<float>(m_mouseX), static_cast<float>(m_mouseY)});
  Emit(m_pSetPosition.get(), position);
  FadeLayer(true);
}

void ZORPointInteractMap::CloseMenu() {
  // Also runs when no menu is open, as before the inventory opens. A choice stored by OnMenuAction
  // is kept, so it survives the closing until UpdateInput handles it.
  m_pickLocked = 0;
  m_menuOpen = 0;
  m_menuShown = 0;
  ClearCurrentName();
  FadeLayer(false);
}

void ZORPointInteractMap::OnMenuClosed(Gui::MessageEmpty& /*message*/) {
  CloseMenu();
}

void ZORPointInteractMap::OnMenuAction(Gui::MessageInt& message) {
  // Sets the target back to the object the menu belongs to. For a surface the index is negative,
  // and the target from before the menu opened is kept.
  const std::int32_t index = IndexOfCurrent();
  if (index >= 0) PrepareTarget(index);
  // An ignored value also withdraws an earlier choice that has not been handled: a valid id
  // followed by -1 leaves nothing to do.
  m_menuActionSet = 0;
  // Values other than an action id (-1: nothing chosen) are ignored.
  if (!ZORIsValidActionId(message.value) || message.value == ZOR_BM_ACTION_NONE) return;
  m_menuAction.m_actionID = message.value;
  m_menuAction.m_imageID = 0;
  // Kept apart from the current name, since a left release can close the menu and clear that name
  // before UpdateInput uses the choice.
  m_menuActionObject = m_currentObjectName;
  m_menuActionSet = 1;
}

// --- Acting --------------------------------------------------------------------------------------------

void ZORPointInteractMap::DoAction(const ZORButtonMapAction& action, const char* objectName) {
  // 1. A second click on a held action stops it.
  if (m_pending != 0) {
    // Compared before CancelPending clears the id. The same action only stops; a different one
    // stops the old action and goes on as the new choice.
    const bool same = m_pendingAction.m_actionID == action.m_actionID;
    CancelPending();
    if (same) return;
  }
  // 2. How the player approaches the place.
  if (ZORActorAgilePlayer* player = GetPlayerBody()) {
    // Must follow step 1, because CancelPending clears the path event.
    if (action.m_actionID == ZOR_BM_ACTION_GRAB) {
      player->SetPathEvent(ZORActorAgilePlayer::ZOR_PATH_EVENT_GRAB);
    } else if (action.m_actionID == ZOR_BM_ACTION_MOUNT_RAILING) {
      player->SetPathEvent(ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING);
    }
  }
  // 3.
  m_chosenAction = action;
  // Stored before GoToAction, which may perform the action within this call.
  m_actionObjectName = objectName;
  m_chosenPickValue = ZORCursorPick::Instance().GetHitTag();
  // 4.
  GoToAction();
}

std::int32_t ZORPointInteractMap::DoActionForCurrent(const ZORButtonMapAction* action) {
  if (!action) return 0;
  DoAction(*action, m_currentObjectName);
  // 1 means that the action was taken up; the player may still be walking to it.
  return 1;
}

void ZORPointInteractMap::GoToAction() {
  // 1.
  if (ActsInPlace(m_playerLogicMode) || m_walkFirst == 0) {
    // No route is started, so the action is performed in this call and not through
    // m_performRequested.
    PerformAction();
    return;
  }
  // 2.
  const float distanceSquared = NeedsExactArrival(m_chosenAction.m_actionID)
                                    ? kExactArrivalSquared
                                    : m_arrivalDistance * m_arrivalDistance;
  // The old movement is reset before the new route starts, so that the reset cannot touch it. The
  // distance is handed on squared: an arrival distance of 1.5 becomes 2.25.
  ResetPlayerMovement();
  if (!GetAgileBody()) {
    // Nobody to walk: the action is carried out at once.
    PerformAction();
    return;
  }
  WalkToTarget(distanceSquared);
}

void ZORPointInteractMap::WalkToTarget(float distanceSquared) {
  ZORActorAgile* body = GetAgileBody();
  if (!body) return;
  // What the player walks to: a grab on the way starts when the surface he
  // touches is this object's, and its own collision never blocks the path.
  const std::int32_t index = IndexOfCurrent();
  // A bare surface has no record, so its names go on as null and m_trackedObject alone tells what
  // is walked to.
  const ZORInteractable* record = index >= 0 ? &GetInteractable(index) : nullptr;
  SetCurrentTarget(m_trackedObject, record ? record->m_objectName : nullptr,
                   record ? record->m_stateName : nullptr);
  // Registered before the route is started, so that even a route that ends at once is reported.
  if (auto* player = dynamic_cast<ZORActorAgilePlayer*>(body)) player->SetRouteEndedCallback(this);
  body->RouteToObject(m_targetPosition, m_walkPosition, 1, distanceSquared);
}

void ZORPointInteractMap::OnRouteFinished() {
  // Only leaves a request: the action is performed by UpdateInput and not from inside the route's
  // callback.
  m_performRequested = 1;
  SetCurrentTarget(nullptr, nullptr, nullptr);
}

void ZORPointInteractMap::PerformAction() {
  // 1.
  ZORCursorPick::Instance().ClearHitFlags();
  // 2.
  if (!m_useInvName.empty()) {
    // An item in use goes before the chosen action, which is how a walk started by UseSelectedItem
    // ends in a use.
    PerformUse();
    return;
  }
  // 3.
  if (IsHeld(m_chosenAction)) {
    // Nothing is committed yet; step 4 of UpdateInput does that, and repeats it until the action
    // is cancelled.
    m_pendingAction = m_chosenAction;
    m_pending = 1;
    return;
  }
  CommitAction(&m_chosenAction);
}

void ZORPointInteractMap::UseSelectedItem(const char* itemName) {
  ZORLogic* logic = GetLogic();
  ZORInventory* inventory = logic ? logic->GetCurrentInventory() : nullptr;
  if (!inventory) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "GetZORLogic().GetInventoryManager().HasCurrentInventory()");
    return;
  }
  // Checked before any field is written, so a missing name or object leaves the inventory open and
  // the map unchanged.
  if (!itemName || !m_currentObjectName) return;
  // Saved because the current name follows the cursor during the walk, while the item must reach
  // the object that was clicked.
  m_inventoryObject = m_currentObjectName;
  m_useInvName = itemName;
  inventory->RequestClose();
  // Narrower than ActsInPlace: an item is used from the inventory mode, and the player should
  // still walk to the spot from there.
  if (m_walkFirst == 0 || m_playerLogicMode == ZOR_PLAYER_MODE_STATIC) {
    PerformUse();
    return;
  }
  ResetPlayerMovement();
  if (!GetAgileBody()) {
    PerformUse();
    return;
  }
  WalkToTarget(m_arrivalDistance * m_arrivalDistance);
}

std::int32_t ZORPointInteractMap::PerformUse() {
  ZORLogic* logic = GetLogic();
  // Names the first condition that fails, in this order: an item, an object, an inventory. Null
  // means that all three hold.
  const char* failed = m_useInvName.empty() ? "!XQIsNullHashString(m_useInvName)"
                       : !m_inventoryObject ? "!XQIsNullHashString(m_inventoryObject)"
                       : !(logic && logic->GetCurrentInventory())
                           ? "GetZORLogic().GetInventoryManager().HasCurrentInventory()"
                           : nullptr;
  if (failed) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", failed);
    return 0;
  }
  ZORButtonMapAction use;
  use.Set(ZOR_BM_ACTION_USE, 0);
  // The object clicked, which may no longer be the one under the cursor.
  m_actionObjectName = m_inventoryObject;
  return CommitAction(&use);
}

void ZORPointInteractMap::CancelPending() {
  m_pendingAction = ZORButtonMapAction{};
  m_pending = 0;
  // Done even when nothing is pending, so that an approach prepared for a grab or a railing does
  // not carry over to another action.
  if (ZORActorAgilePlayer* player = GetPlayerBody()) player->ClearPathEvent();
}

void ZORPointInteractMap::UseSelectedItemIfAny() {
  ZORLogic* logic = GetLogic();
  ZORInventory* inventory =
      logic && logic->GetInventoryManager()->HasCurrentInventory() ? logic->GetCurrentInventory() : nullptr;
  const ZORIconMenuRecord* selection = inventory ? inventory->GetSelection() : nullptr;
  if (!selection || !selection->GetNameCopy() || !m_currentObjectName) return;
  // The name is copied before the inventory closes.
  const std::string item = selection->GetNameCopy();
  UseSelectedItem(item.c_str());
  // Cleared only when an item was used; the early return above leaves the release in the policy.
  if (ZORInputPolicy* policy = GetInputPolicy()) policy->Clear(ZORInputPolicy::LEFT_RELEASED);
}

bool ZORPointInteractMap::SpecialMoveOnRelease() {
  bool used = false;
  // One release can do both: stop the held action and leave the move below.
  if (m_pending != 0) {
    CancelPending();
    used = true;
  }
  if (ZORActorAgile* body = GetAgileBody()) {
    // Only one move is ended per release. A box or a ladder has no case here, so the release then
    // counts as used only if a held action was stopped.
    if (body->IsOnRailing()) {
      body->DismountRailing();
      used = true;
    } else if (body->IsSidestepping()) {
      body->SidestepOff();
      used = true;
    } else if (body->IsHanging()) {
      // Dropping goes before climbing up. The release counts as used even when neither is
      // possible.
      if (body->CanHangDrop()) {
        body->HangDrop();
      } else if (body->CanGrabClimb()) {
        body->GrabClimb();
      }
      used = true;
    }
  }
  if (used) {
    if (ZORInputPolicy* policy = GetInputPolicy()) policy->Clear(ZORInputPolicy::RIGHT_RELEASED);
  }
  return used;
}

void ZORPointInteractMap::UpdateCursorMode(bool menuTookClick) {
  ZORMouseController* mouse = GetMouseController();
  if (!mouse) return;
  if (m_actionsAvailable == 0) {
    mouse->SetCursorType(ZORMouseController::CURSOR_PLAIN);
    // In a special move the mouse stays on, because a right release is what ends it.
    if (!IsInSpecialMove()) mouse->Disable();
    return;
  }
  mouse->Enable();
  const ZORActorAgile* body = GetAgileBody();
  const bool special =
      body && (body->IsAtBox() || body->IsOnRailing() || body->IsHanging() || body->IsSidestepping());
  // The first case that fits decides: special move, item in use, menu, then interactable. A
  // release that has just closed the menu passes menuTookClick as true, so the cursor is plain for
  // that step even over a surface.
  std::int32_t mode = ZORMouseController::CURSOR_PLAIN;
  if (special) {
    mode = ZORMouseController::CURSOR_SPECIAL_MOVE;
  } else if (!m_inventoryHoverItem.empty()) {
    mode = ZORMouseController::CURSOR_INVENTORY_ITEM;
  } else if (m_menuMode != 0 || m_menuOpen != 0) {
    mode = ZORMouseController::CURSOR_MENU;
  } else if ((m_menuShown != 0 && (m_targetIsPickedPoint != 0 || m_hoverName)) ||
             (m_menuShown == 0 && (m_currentObjectName || m_targetIsPickedPoint != 0) && !menuTookClick)) {
    mode = ZORMouseController::CURSOR_INTERACTABLE;
  }
  mouse->SetCursorType(mode);
}

const char* ZORPointInteractMap::GetFirstIcon() const {
  if (m_targetIsPickedPoint != 0) {
    // After PreUpdate with the pick locked the stored action is empty, so the id is checked before
    // an icon is looked up.
    if (!ZORIsValidActionId(m_cursorMovementAction.m_actionID)) return nullptr;
    const XQTexture* icon = GetIconForAction(m_cursorMovementAction);
    return icon ? icon->GetName() : nullptr;
  }
  // With nothing current or hovered no icon is given, even if the action list still has entries.
  if (!m_currentObjectName && !m_hoverName) return nullptr;
  return ZORInteractMapPopulate::GetFirstIcon();
}

std::int32_t ZORPointInteractMap::AddIndisposedActions(const char* const* objectName) {
  // The movement actions are offered with or without an object. Both the pointer and the name it
  // leads to may be null, and the result is 1 either way.
  AddMovementActions();
  if (objectName && *objectName) ReadObjectActions(*objectName);
  return 1;
}
