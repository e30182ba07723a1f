/*
 * Runs one logic step of the hot spot and action bookkeeping shared by the maps derived from this
 * base. Update clears the last commit, lets SelectMode call one filling hook that offers actions,
 * then calls UpdateInput, where a derived map may pass a choice to CommitAction. After the input
 * step, the current object's name is looked up among the hot spots to aim the player's head and
 * take the display name. One-shot commits depend on m_ready, which ResetRecorded sets back to 1
 * for the step. Names are compared as pointers in the lookup but by text in SetCurrent.
 */
#include "game/interface/ZORInteractMapBase.h"

#include "game/characters/ZORSimpleActor.h"
#include "game/interface/ZORButtonMapActionInfo.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStringFunctions.h"

namespace {

/// How long one selection keeps the head turned; renewed every step.
constexpr float kStareTime = 0.25f;

const ZORButtonMapAction kNoAction{};
const ZORInteractable kNoInteractable{};

std::int32_t PriorityOfActionId(std::int32_t actionID) {
  return ZORButtonMapActionInfo::Of(actionID).m_priority;
}

}  // namespace

ZORInteractMapBase::ZORInteractMapBase(ZORLogic* ptrLogicModule) : m_ptrLogic(ptrLogicModule) {
  XQ_ASSERT(ptrLogicModule);
  // The call is qualified because a derived override cannot run before its own constructor does;
  // the base version is what applies here.
  ZORInteractMapBase::ResetState();
}

ZORInteractMapBase::ZORInteractMapBase() {
  ZORInteractMapBase::ResetState();
}

// The fallback is fetched on each call and not stored, so a map built without a logic follows
// whatever the logic objects' module holds at the time.
ZORLogic* ZORInteractMapBase::GetLogic() const {
  return m_ptrLogic ? m_ptrLogic : ZORLogicObject::GetZORLogic();
}

ZORSimpleActor* ZORInteractMapBase::GetPlayerActor() const {
  ZORLogic* logic = GetLogic();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  ZORLogicObjectActorPlayer* player = core ? core->GetPlayerActor() : nullptr;
  return player ? dynamic_cast<ZORSimpleActor*>(player->GetGraphicObject()) : nullptr;
}

// --- Actions ------------------------------------------------------------------------------------------

const ZORButtonMapAction& ZORInteractMapBase::GetActionAt(std::uint32_t index) const {
  if (index >= static_cast<std::uint32_t>(ZOR_NUM_ACTIONS)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index < ZOR_NUM_ACTIONS");
    return kNoAction;
  }
  return m_actions[index];
}

void ZORInteractMapBase::AddAction(std::int32_t actionID, std::int32_t imageID) {
  if (actionID == ZOR_BM_ACTION_NONE) return;
  for (std::int32_t i = 0; i < m_numActions; ++i) {
    if (m_actions[i].m_actionID == actionID) return;
  }
  // The entry is built aside and checked before any slot changes, so a refused id cannot push out
  // an action already offered.
  ZORButtonMapAction added;
  added.Set(actionID, imageID);
  if (added.m_actionID != actionID) return;  // refused: outside the table
  if (m_numActions < ZOR_NUM_ACTIONS) {
    m_actions[m_numActions++] = added;
    return;
  }
  // The strict comparison leaves the earliest of equal priorities as the candidate. With ids 2, 1,
  // 15, 12 offered, 15 ranks lowest at 81, so jump (id 8, priority 190) goes into index 2 and the
  // others keep their places.
  std::int32_t lowest = 0;
  for (std::int32_t i = 1; i < ZOR_NUM_ACTIONS; ++i) {
    if (PriorityOfActionId(m_actions[i].m_actionID) < PriorityOfActionId(m_actions[lowest].m_actionID))
      lowest = i;
  }
  if (PriorityOfActionId(actionID) > PriorityOfActionId(m_actions[lowest].m_actionID))
    m_actions[lowest] = added;
}

void ZORInteractMapBase::ReadActionsFromVariable(const char* objectName, const char* variableName) {
  XQStateVariables* variables = GetLogic() ? GetLogic()->GetStateVariables() : nullptr;
  if (!variables) return;
  std::int32_t numElements = 0;
  std::int32_t type = 0;
  if (!variables->FindVariable(objectName, variableName, numElements, type, nullptr)) return;
  if (type != XQ_NDT_INTEGER || numElements != 2) {
    XQFatalError(__FILE__, __LINE__, "Variable '%s.%s' must be an integer array with 2 elements", objectName,
                 variableName);
    return;
  }
  const XQNamedDataValue* value = variables->GetVariable(objectName, variableName, XQ_NDT_INTEGER);
  if (!value) return;
  AddAction(value->GetInteger(0), value->GetInteger(1));
}

// Does not call OnActionsCleared, unlike ClearActions, so ResetState can use it during
// construction without reaching a hook.
void ZORInteractMapBase::ResetActions() {
  m_numActions = 0;
  ResetRecorded();
  for (ZORButtonMapAction& action : m_actions) action = ZORButtonMapAction{};
}

void ZORInteractMapBase::ClearActions() {
  ResetActions();
  OnActionsCleared();
}

// Setting m_ready to 1 is what lets CommitAction take a one-shot action again; without it each
// later step would refuse its choice.
void ZORInteractMapBase::ResetRecorded() {
  m_ready = 1;
  m_recordedAction = ZORButtonMapAction{};
  m_recordedMode = 0;
  m_interactionKind = KIND_NONE;
}

std::int32_t ZORInteractMapBase::CommitAction(const ZORButtonMapAction* action) {
  if (!action) return 0;
  ZORLogic* logic = GetLogic();
  const std::int32_t playerLogicMode = logic ? logic->GetPlayerLogicMode() : ZOR_PLAYER_MODE_UNDEFINED;
  if (playerLogicMode == ZOR_PLAYER_MODE_UNDEFINED) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "playerLogicMode != ZOR_PLAYER_MODE_UNDEFINED");
    return 0;
  }
  if (m_actionsAvailable == 0) return 0;
  // The id is validated first because Of looks it up in the table. A held action overwrites the
  // record but leaves m_ready and m_recordedMode alone, so a one-shot action can still be
  // committed in the same step.
  if (ZORIsValidActionId(action->m_actionID) && ZORButtonMapActionInfo::Of(action->m_actionID).m_held != 0) {
    m_recordedAction = *action;
    ClassifyAction();
    return 0;
  }
  if (m_ready == 1) {
    m_recordedAction = *action;
    m_ready = 0;
    // The mode must be stored before ClassifyAction, which reads m_recordedMode to tell an
    // inventory examine from an ordinary one.
    m_recordedMode = playerLogicMode;
    ClassifyAction();
    return 1;
  }
  // The step's commit is already used: the earlier record stays and its kind is worked out again,
  // which can differ if an inventory item has since come into use.
  ClassifyAction();
  return 0;
}

std::int32_t ZORInteractMapBase::CommitActionAt(std::uint32_t idx) {
  if (idx >= static_cast<std::uint32_t>(ZOR_NUM_ACTIONS)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "idx < ZOR_NUM_ACTIONS");
    return 0;
  }
  return CommitAction(&m_actions[idx]);
}

void ZORInteractMapBase::ClassifyAction() {
  // Judged by the mode stored with the commit, not the player's present mode; a held action ahead
  // of the step's one-shot commit finds 0 here.
  const bool inventory = m_recordedMode == ZOR_PLAYER_MODE_INVENTORY;
  switch (m_recordedAction.m_actionID) {
    case ZOR_BM_ACTION_NONE:
    case ZOR_BM_ACTION_GRAB_CLIMB:
    case ZOR_BM_ACTION_HANG_DROP:
    case ZOR_BM_ACTION_JUMP:
    case ZOR_BM_ACTION_CLIMB_LADDER:
    case ZOR_BM_ACTION_SIDESTEP_OFF:
    case ZOR_BM_ACTION_SIDESTEP_TRIGGER:
    case ZOR_BM_ACTION_MOUNT_RAILING:
    case ZOR_BM_ACTION_DISMOUNT_RAILING:
    case ZOR_BM_ACTION_GRAB:
    case ZOR_BM_ACTION_POP_IN:
    case ZOR_BM_ACTION_SHIMMY:
      m_interactionKind = KIND_NONE;
      break;
    case ZOR_BM_ACTION_LOOK_THROUGH:
    case ZOR_BM_ACTION_9:
    case ZOR_BM_ACTION_OPEN_DOOR:
    case ZOR_BM_ACTION_PICK_UP:
    case ZOR_BM_ACTION_ROTATE_CLOCKWISE:
    case ZOR_BM_ACTION_ROTATE_ANTI_CLOCKWISE:
    case ZOR_BM_ACTION_SEARCH:
    case ZOR_BM_ACTION_PUT_DOWN:
    case ZOR_BM_ACTION_GIVE:
      m_interactionKind = KIND_INTERACT;
      break;
    case ZOR_BM_ACTION_3:
    case ZOR_BM_ACTION_COMBINE:
      m_interactionKind = KIND_USE_WITH;
      break;
    case ZOR_BM_ACTION_EXAMINE:
      m_interactionKind = inventory ? KIND_EXAMINE_IN_INVENTORY : KIND_INTERACT;
      break;
    case ZOR_BM_ACTION_USE:
    case ZOR_BM_ACTION_TALK:
      m_interactionKind = (IsUsingInventoryItem() || inventory) ? KIND_USE_WITH : KIND_INTERACT;
      break;
    default:
      // Set before the report, so the kind is already 0 if the reporter does not return.
      m_interactionKind = KIND_NONE;
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
      break;
  }
}

// --- Hot spots ----------------------------------------------------------------------------------------

void ZORInteractMapBase::AddInteractable(const ZORInteractable& record, bool select) {
  if (m_numInteractables >= kMaxInteractables) {
    XQFatalError(__FILE__, __LINE__, "%s", "Already have maximum interactable objects in InteractMap");
    return;
  }
  m_interactables[m_numInteractables++] = record;
  // The hook runs after the count has grown, so an override finds the new record at
  // m_numInteractables - 1.
  OnInteractableAdded(select);
}

const ZORInteractable& ZORInteractMapBase::GetInteractable(std::int32_t index) const {
  if (index >= m_numInteractables || index < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "XQint32(index) < m_numInteractables && XQint32(index) >= 0");
    return kNoInteractable;
  }
  return m_interactables[index];
}

std::int32_t ZORInteractMapBase::IndexOfCurrent() const {
  for (std::int32_t i = 0; i < m_numInteractables; ++i) {
    // Pointers are compared, not text: equal names held at different addresses do not match. Among
    // duplicate handles the lowest index wins.
    if (m_interactables[i].m_stateName == m_currentObjectName) return i;
  }
  return -1;
}

void ZORInteractMapBase::SetCurrentName(std::int32_t index) {
  m_currentObjectName = GetInteractable(index).m_stateName;
}

void ZORInteractMapBase::SetSelected(std::int32_t index) {
  if (index < 0) {
    StopSelecting();
    return;
  }
  XQVector3 lookAt{0.0f, 0.0f, 0.0f};
  if (!GetLookAtPoint(lookAt)) lookAt = GetInteractable(index).m_position;
  if (ZORSimpleActor* actor = GetPlayerActor()) actor->StareAtPosition(&lookAt, kStareTime);
  m_selected = index;
}

void ZORInteractMapBase::StopSelecting() {
  if (m_selected != -1) {
    // The actor is told nothing when no hot spot was selected, so a stare started elsewhere is
    // left alone.
    if (ZORSimpleActor* actor = GetPlayerActor()) actor->StopStaring();
  }
  m_selected = -1;
}

void ZORInteractMapBase::SetCurrent(std::int32_t index) {
  const ZORInteractable& record = GetInteractable(index);
  if (XQStringsEqualNoCase(record.m_stateName, m_currentInteractableName)) return;
  // Must come before the assignments below, since it empties the same three fields, the held node
  // included.
  ClearCurrent();
  if (m_currentObjectName) m_heldNode = ZORCursorPick::Instance().GetHitNode();
  m_currentInteractableName = record.m_stateName;
  m_currentDisplayName.Assign(record.m_objectName ? record.m_objectName : "");
}

void ZORInteractMapBase::ClearCurrent() {
  m_currentDisplayName.Assign("");
  m_currentInteractableName = nullptr;
  m_heldNode = nullptr;
}

// The records stay in the array; the zero count alone puts them out of reach. The current names
// and the selection are kept.
void ZORInteractMapBase::Reset() {
  m_numInteractables = 0;
  m_heldNode = nullptr;
}

void ZORInteractMapBase::ResetState() {
  m_actionsAvailable = 0;
  m_updated = 0;
  m_currentInteractableName = nullptr;
  m_currentDisplayName.Assign("");
  m_selected = -1;
  m_heldNode = nullptr;
  m_numInteractables = 0;
  m_currentObjectName = nullptr;
  ResetActions();
  for (ZORInteractable& record : m_interactables) record = ZORInteractable{};
}

// --- The logic step -------------------------------------------------------------------------------------

bool ZORInteractMapBase::SelectMode(std::int32_t playerLogicMode) {
  // Cleared ahead of the switch, so a mode that does not set it, or an illegal one, leaves the
  // menu mode off.
  m_menuMode = 0;
  // The fillings get the address of the member, so a name they change with SetCurrentName shows
  // through the same pointer.
  const char* const* objectName = &m_currentObjectName;
  bool selectionWanted = false;
  switch (playerLogicMode) {
    case ZOR_PLAYER_MODE_FREE_ROAMING:
      PopulateFreeRoaming(objectName);
      selectionWanted = true;
      break;
    case ZOR_PLAYER_MODE_INDISPOSED:
      PopulateIndisposed(objectName);
      break;
    case ZOR_PLAYER_MODE_IN_SCENE:
      PopulateInScene(objectName);
      break;
    case ZOR_PLAYER_MODE_STATIC:
      PopulateStatic(objectName);
      selectionWanted = true;
      break;
    case ZOR_PLAYER_MODE_INVENTORY:
      PopulateInventory(objectName);
      m_menuMode = 1;
      selectionWanted = true;
      break;
    case ZOR_PLAYER_MODE_HEAVY_PROP:
      PopulateHeavyProp(objectName);
      break;
    case ZOR_PLAYER_MODE_SPEECH_MENU:
      PopulateSpeechMenu(objectName);
      m_menuMode = 1;
      break;
    case ZOR_PLAYER_MODE_PDA:
    case ZOR_PLAYER_MODE_MANUSCRIPT:
    case ZOR_PLAYER_MODE_CITYMAP:
      PopulateScreen(objectName);
      m_menuMode = 1;
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Illegal player-logic-mode %d running Button Map", playerLogicMode);
      break;
  }
  return selectionWanted;
}

bool ZORInteractMapBase::Update(std::int32_t playerLogicMode, float /*dt*/) {
  // 1.-2.
  m_playerLogicMode = playerLogicMode;
  m_updated = 1;
  PreUpdate();
  ResetRecorded();
  // 3. The filling of the mode, which decides the menu mode and whether a
  // selection is wanted.
  const bool selectionWanted = SelectMode(playerLogicMode);
  // The stand-in for the input goes into the record after the filling, which
  // clears it.
  if (m_forcedAction != 0) m_recordedAction.m_actionID = m_forcedAction;
  // 4.
  const std::int32_t result = UpdateInput();
  // 5.
  if (selectionWanted) {
    // Checked after the filling and the input, since either may have changed the current name.
    if (!m_currentObjectName) {
      StopSelecting();
      ClearCurrent();
      return result != 0;
    }
    ZORPointInteractMap* pointMap = AsPointInteractMap();
    // An open menu skips this block and goes on to StopSelecting below: the head is let go while
    // the current hot spot and its display name stay.
    if (!pointMap || !pointMap->IsMenuOpen()) {
      const std::int32_t index = IndexOfCurrent();
      SetSelected(index);
      // A named object without a hot spot gives -1: the stare ends, but the previous current
      // interactable is kept.
      if (index != -1) SetCurrent(index);
      return result != 0;
    }
  } else {
    ClearCurrent();
  }
  // 6.
  StopSelecting();
  return result != 0;
}
