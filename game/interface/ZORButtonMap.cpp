/*
 * Shares the available actions out over the button positions and turns fresh inputs into committed
 * actions or a change of target. The Add methods gather actions from what the player's body can
 * do. ArrangeActions sorts the gathered actions by priority and gives each a position, using
 * m_lastPositions to keep actions of equal priority where they were. UpdateInput commits by
 * position and keeps the inputs it read for the next call to compare with.
 */
#include "game/interface/ZORButtonMap.h"

#include <utility>

#include "game/characters/ZORActorAgile.h"
#include "game/input/ZORInputController.h"
#include "game/interface/ZORButtonMapActionInfo.h"
#include "game/logic/ZORLogic.h"

namespace {

// An invalid id ranks as 0 and is not looked up in the table.
std::int32_t PriorityOfAction(const ZORButtonMapAction& action) {
  return ZORIsValidActionId(action.m_actionID) ? ZORButtonMapActionInfo::Of(action.m_actionID).m_priority : 0;
}

bool IsEmpty(const ZORButtonMapAction& action) {
  return action.m_actionID == ZOR_BM_ACTION_NONE;
}

}  // namespace

// UpdateInput numbers the inputs in this order: lower ones win when several are new, and the first
// alone can repeat while held. kInputPositions is read with the same index, so the two must stay
// in step.
const std::array<std::uint32_t, ZOR_NUM_ACTIONS> ZORButtonMap::kActionInputs{
    ZORInputController::INPUT_ICON_MAP_LEFT, ZORInputController::INPUT_ICON_MAP_BOTTOM,
    ZORInputController::INPUT_ICON_MAP_TOP, ZORInputController::INPUT_ICON_MAP_RIGHT};

std::int32_t ZORButtonMap::GetLastPosition(std::int32_t actionID) const {
  return ZORIsValidActionId(actionID) ? m_lastPositions[static_cast<std::size_t>(actionID)] : -1;
}

ZORActorAgile* ZORButtonMap::GetAgileBody() const {
  return dynamic_cast<ZORActorAgile*>(GetPlayerActor());
}

// The action id indexes m_lastPositions, so the caller must have checked it.
void ZORButtonMap::Place(std::int32_t position, const ZORButtonMapAction& action) {
  m_actions[position] = action;
  for (std::int32_t& last : m_lastPositions) {
    // Done before the new position is stored, or the loop would wipe it again. After one action
    // takes position 2 from another, the old one has -1 and the new one 2.
    if (last == position) last = -1;
  }
  m_lastPositions[static_cast<std::size_t>(action.m_actionID)] = position;
}

void ZORButtonMap::ArrangeActions() {
  if (m_numActions <= 0) {
    m_actionsAvailable = 0;
    return;
  }
  m_actionsAvailable = 1;
  // A bubble sort that swaps only on a strictly lower priority keeps the
  // order of equal priorities.
  const std::int32_t used = m_numActions < ZOR_NUM_ACTIONS ? m_numActions : ZOR_NUM_ACTIONS;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::int32_t i = 0; i + 1 < used; ++i) {
      if (PriorityOfAction(m_actions[i]) < PriorityOfAction(m_actions[i + 1])) {
        std::swap(m_actions[i], m_actions[i + 1]);
        swapped = true;
      }
    }
  }
  // Emptying m_actions makes an empty element mean a free position in the steps below.
  for (std::int32_t i = 0; i < ZOR_NUM_ACTIONS; ++i) {
    m_pendingActions[i] = m_actions[i];
    m_actions[i] = ZORButtonMapAction{};
  }
  // Runs of equal priority, highest first.
  std::int32_t start = 0;
  while (start < ZOR_NUM_ACTIONS) {
    if (IsEmpty(m_pendingActions[start]) || !ZORIsValidActionId(m_pendingActions[start].m_actionID)) {
      ++start;
      continue;
    }
    const std::int32_t priority = PriorityOfAction(m_pendingActions[start]);
    std::int32_t end = start + 1;
    while (end < ZOR_NUM_ACTIONS && !IsEmpty(m_pendingActions[end]) &&
           ZORIsValidActionId(m_pendingActions[end].m_actionID) &&
           PriorityOfAction(m_pendingActions[end]) == priority)
      ++end;
    std::array<bool, ZOR_NUM_ACTIONS> placed{};
    // Remembered positions count among equals alone, and are claimed before the rest of the run is
    // placed so that a newcomer cannot take one. A single action goes straight to its preferred
    // position.
    if (end - start > 1) {
      for (std::int32_t k = start; k < end; ++k) {
        const std::int32_t last = GetLastPosition(m_pendingActions[k].m_actionID);
        if (last >= 0 && IsEmpty(m_actions[last])) {
          Place(last, m_pendingActions[k]);
          placed[k] = true;
        }
      }
    }
    for (std::int32_t k = start; k < end; ++k) {
      if (placed[k]) continue;
      const std::int32_t preferred =
          ZORButtonMapActionInfo::Of(m_pendingActions[k].m_actionID).m_preferredPosition;
      const std::int32_t first = preferred >= 0 && preferred < ZOR_NUM_ACTIONS ? preferred : 0;
      for (std::int32_t tries = 0; tries < ZOR_NUM_ACTIONS; ++tries) {
        // From a preferred 2 with 2 and 3 taken, the tries go 2, 3, 0. A free one turns up, since
        // there are no more pending actions than positions.
        const std::int32_t position = (first + tries) % ZOR_NUM_ACTIONS;
        if (IsEmpty(m_actions[position])) {
          Place(position, m_pendingActions[k]);
          break;
        }
      }
    }
    start = end;
  }
}

void ZORButtonMap::OnInteractableAdded(bool select) {
  if (select && m_numInteractables > 0) SetCurrentName(m_numInteractables - 1);
}

void ZORButtonMap::SelectTarget(std::int32_t index) {
  if (m_numInteractables <= 0) {
    ClearCurrentName();
    return;
  }
  SetCurrentName(index);
}

std::int32_t ZORButtonMap::UpdateInput() {
  ZORLogic* logic = GetLogic();
  ZORInputController* controller = logic ? logic->GetInputController() : nullptr;
  if (!controller) return 0;
  // 1.
  std::array<std::uint8_t, ZOR_NUM_ACTIONS> inputs{};
  for (std::size_t i = 0; i < inputs.size(); ++i)
    inputs[i] = controller->GetInput(kActionInputs[i]).IsActive(false) ? 1 : 0;
  // 2.
  const std::int32_t repeat = m_repeat;
  // Cleared on each call, so a repeat lasts only as long as input 0 stays active and the recorded
  // action has m_held set.
  m_repeat = 0;
  std::int32_t result = 0;
  // While this input is active the others are not acted on, but they are still stored as previous;
  // one pressed meanwhile and kept down does not count as new after the release.
  if (inputs[0] != 0) {
    // 3.
    if (m_previousInputs[0] == 0 || repeat != 0) {
      result = CommitActionAt(kInputPositions[0]);
      const std::int32_t recorded = m_recordedAction.m_actionID;
      m_repeat = ZORIsValidActionId(recorded) ? ZORButtonMapActionInfo::Of(recorded).m_held : 0;
    }
  } else if (inputs[1] != 0 && m_previousInputs[1] == 0) {
    // 4.
    result = CommitActionAt(kInputPositions[1]);
  } else if (inputs[2] != 0 && m_previousInputs[2] == 0) {
    result = CommitActionAt(kInputPositions[2]);
  } else if (inputs[3] != 0 && m_previousInputs[3] == 0) {
    result = CommitActionAt(kInputPositions[3]);
  } else if (m_menuMode == 0 &&
             controller->GetInput(ZORInputController::INPUT_OBJECT_CURSOR_BACK).IsActive(true)) {
    const std::int32_t current = m_currentObjectName ? IndexOfCurrent() : -1;
    // With 3 targets, 1 goes to 0 and 0 goes to 2; no current target (-1) also goes to the last.
    // With no targets at all, SelectTarget clears the name and ignores the index.
    SelectTarget(current - 1 < 0 ? m_numInteractables - 1 : current - 1);
  } else if (m_menuMode == 0 &&
             controller->GetInput(ZORInputController::INPUT_OBJECT_CURSOR_NEXT).IsActive(true)) {
    const std::int32_t current = m_currentObjectName ? IndexOfCurrent() : -1;
    SelectTarget(current < 0 || current + 1 >= m_numInteractables ? 0 : current + 1);
  } else {
    // 5. In a menu mode, or without a target input.
    if (m_interactionKind == KIND_NONE) ResetRecorded();
    if (m_numInteractables == 0) ClearCurrentName();
  }
  // 6.
  m_previousInputs = inputs;
  return result;
}

void ZORButtonMap::AddMovementActions() {
  const ZORActorAgile* body = GetAgileBody();
  if (!body) return;
  if (body->CanGrabClimb()) AddAction(ZOR_BM_ACTION_GRAB_CLIMB, -1);
  if (body->CanHangDrop()) AddAction(ZOR_BM_ACTION_HANG_DROP, -1);
  if (body->CanJump()) AddAction(ZOR_BM_ACTION_JUMP, -1);
  if (body->CanClimbLadder()) AddAction(ZOR_BM_ACTION_CLIMB_LADDER, -1);
  if (body->CanSidestepOff()) AddAction(ZOR_BM_ACTION_SIDESTEP_OFF, -1);
  if (body->CanSidestepTrigger()) AddAction(ZOR_BM_ACTION_SIDESTEP_TRIGGER, -1);
  if (body->CanMountRailing()) AddAction(ZOR_BM_ACTION_MOUNT_RAILING, -1);
  if (body->CanDismountRailing()) AddAction(ZOR_BM_ACTION_DISMOUNT_RAILING, -1);
  if (body->CanGrab()) AddAction(ZOR_BM_ACTION_GRAB, -1);
}

// The result says whether the body is ready or can grab, not whether an action was added: actions
// offered through the m_willBeAble flags alone leave it 0.
std::int32_t ZORButtonMap::AddIndisposedActions(const char* const* /*objectName*/) {
  const ZORActorAgile* body = GetAgileBody();
  if (!body) return 0;
  std::int32_t result = 0;
  if (body->CanQueryAgileActions()) {
    // Ready for ledge moves: the body's own checks.
    if (body->CanGrabClimb()) AddAction(ZOR_BM_ACTION_GRAB_CLIMB, -1);
    if (body->CanHangDrop()) AddAction(ZOR_BM_ACTION_HANG_DROP, -1);
    if (body->CanSidestepOff()) AddAction(ZOR_BM_ACTION_SIDESTEP_OFF, -1);
    if (body->CanDismountRailing()) AddAction(ZOR_BM_ACTION_DISMOUNT_RAILING, -1);
    result = 1;
  } else {
    // In the middle of a move: what the move just finished allows for a
    // few steps.
    if (body->m_willBeAbleToClimb != 0) AddAction(ZOR_BM_ACTION_GRAB_CLIMB, -1);
    if (body->m_willBeAbleToDrop != 0) AddAction(ZOR_BM_ACTION_HANG_DROP, -1);
    if (body->m_willBeAbleToExitSidestepMode != 0) AddAction(ZOR_BM_ACTION_SIDESTEP_OFF, -1);
    if (body->m_willBeAbleToDismountRailing != 0) AddAction(ZOR_BM_ACTION_DISMOUNT_RAILING, -1);
  }
  if (body->CanGrab()) {
    AddAction(ZOR_BM_ACTION_GRAB, -1);
    result = 1;
  }
  return result;
}
