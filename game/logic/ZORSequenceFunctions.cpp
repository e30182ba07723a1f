// The script functions of sequences and sync groups: an object's script
// holds named lists of entry points ("actions") in its own code; these
// functions start a list, step the script from one action to the next once
// once or in a loop or back and forth, stop it, and let the objects of a
// sync group wait for each other at their synchronised actions.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/animation/XQAnimationController.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQObjectForSets.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

constexpr const char* kStopFunctionName = "a_stop_sequence_leave_sync_group";
// StopSequence flags: bit 0 leaves the sync group; bit 1 names the stopping
// row in the messages.
constexpr std::uint32_t kLeaveSyncGroup = 1;
constexpr std::uint32_t kStopByRow = 2;

// The values come straight from the script's mode parameter. With three actions, kOnce plays 0 1 2
// and stops, kLoop plays 0 1 2 0 1 2, and kPingPong plays 0 1 2 1 0 1 2.
enum LoopMode : std::int32_t { kOnce = 0, kLoop = 1, kPingPong = 2, kPingPongSync = 3 };

// Stepping states in the sequencing object's call state word 0.
enum StepState : std::int32_t { kChoose = 0, kAnnounceReady = 1, kWaitForGroup = 2 };

XQStateVariables& Vars() {
  return *XQLogicObject::GetStateVars();
}

void SetInteger(const char* object, const char* variable, std::int32_t value) {
  Vars().SetValue(object, variable, XQ_NDT_INTEGER, &value, XQNDS_NOT_AN_ARRAY, nullptr, true);
}

using ZORLogicHelpers::SetBoolean;

using ZORLogicHelpers::FindGameObject;

// Passing a null pointer to a %s conversion is undefined, so names are put through this before
// they go into a message.
const char* OrEmpty(const char* text) {
  return text ? text : "";
}

// Stops a route of the object: a path-finding request of an agile
// character is dropped, the router goes idle and the routing flag clears.
// An object without a place in the world has nothing to stop.
void StopRoutingOf(ZORLogicObject& lob) {
  if (!lob.ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return;
  auto* object = dynamic_cast<XQObjectForSets*>(lob.GetGraphicsObject());
  // The request has to go before the flag is checked at the end, because a pending path-finding
  // request keeps the routing flag set even when the router is idle.
  if (auto* agile = dynamic_cast<ZORActorAgile*>(object); agile && agile->IsPathFindingRequested()) {
    agile->CancelPathFinding();
  }
  // An object whose model is not live (not in the current set) has no
  // router, and nothing that moves it.
  if (XQRouter* ptrRouter = object ? object->m_router : nullptr) ptrRouter->m_routingType = XQ_ROUTE_IDLE;
  lob.CheckRoutingFlag();
}

// A character stops where it is; any other object's animations end.
void StopMotionOf(ZORLogicObject& lob) {
  if (!lob.ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) return;
  XQObject* object = lob.GetGraphicsObject();
  if (!object) return;
  if (lob.ContainsAnyType(ZOR_LOBTYPE_WALKING)) {
    // A character is handled by its own class and returns here, so its animation controllers are
    // not emptied as those of other objects are.
    if (auto* actor = dynamic_cast<ZORActor*>(object)) actor->Deactivate();
    return;
  }
  if (object->m_skeletalAnimationController) object->m_skeletalAnimationController->RemoveAllEntries();
  if (XQAnimationController* dmorph = object->GetDMorphAnimationController()) dmorph->RemoveAllEntries();
}

// Both stop rows come through here. The answer of StopSequence, which tells whether the caller
// stopped itself, is dropped and the row is reported as done.
int StopSequenceRow(XQLogicObject* caller, XQExprCell* params, std::uint32_t flags) {
  ZORLogicObject::StopSequence(caller, PARAM_STR(0), kStopFunctionName, flags | kStopByRow);
  return 1;
}

}  // namespace

// Looks up a sequence by name and then its list of actions. On failure the index tells the two
// cases apart: -1 means the name is not in the list, while 0 or more means the name is known but
// its actions could not be found. a_start_sequence picks its message by this.
bool ZORLogicObject::FindSequence(const char* objectName, const char* sequenceName, std::int32_t* seqIdx,
                                  const std::int32_t** seqThunks, std::int32_t* numSeqThunks) {
  XQ_ASSERT(seqIdx);
  XQ_ASSERT(seqThunks);
  XQ_ASSERT(numSeqThunks);
  if (!seqIdx || !seqThunks || !numSeqThunks) return false;
  *seqIdx = -1;
  *seqThunks = nullptr;
  *numSeqThunks = 0;
  const XQNamedDataValue* names = Vars().GetVariable(objectName, "seq_names", XQ_NDT_NO_TYPE_SET);
  const bool seqNamesExists = names != nullptr;
  XQ_ASSERT(seqNamesExists);
  if (!names) return false;
  const std::int32_t seqNamesType = names->GetType();
  XQ_ASSERT(seqNamesType == XQ_NDT_STRING);
  if (seqNamesType != XQ_NDT_STRING || !sequenceName) return false;
  const std::int32_t count = names->GetNumElements();
  // A single name may be stored as a plain string instead of an array. It counts as one entry and
  // must be read with the not-an-array marker in place of an index.
  const std::int32_t entries = count == XQNDS_NOT_AN_ARRAY ? 1 : count;
  for (std::int32_t i = 0; i < entries; ++i) {
    const char* entry = names->GetString(count == XQNDS_NOT_AN_ARRAY ? XQNDS_NOT_AN_ARRAY : i);
    // The comparison is exact, including case, and null entries are skipped. If a name occurs
    // twice the first one wins.
    if (!entry || std::strcmp(entry, sequenceName) != 0) continue;
    *seqIdx = i;
    return FindSequenceActions(objectName, i, *seqThunks, *numSeqThunks);
  }
  return false;
}

// Returns true only when the stopped object is the caller itself, whose own script has then been
// restarted during this call.
bool ZORLogicObject::StopSequence(XQLogicObject* caller, const char* objectParam, const char* functionName,
                                  std::uint32_t flags) {
  const char* resolved = nullptr;
  caller->ResolveObjectName(objectParam, resolved);
  ZORLogicObject* lob = FindGameObject(resolved);
  if (!lob) {
    const char* function = functionName && (flags & kStopByRow) ? functionName : "StopSequence";
    if (functionName && (flags & kStopByRow)) {
      XQFatalError(__FILE__, __LINE__, "%s: object \"%s\" not found.", function, OrEmpty(objectParam));
    }
    XQFatalError(__FILE__, __LINE__, "%s: no such object \"%s\".", function, OrEmpty(objectParam));
    return false;
  }
  const char* name = lob->GetName();
  // A negative seq_idx is the mark for "nothing playing". r_next_action_in_sequence refuses to
  // step on it and a_wait_for_sequence tests it.
  SetInteger(name, "seq_idx", -1);
  SetInteger(name, "seq_action_idx", -1);
  // Group 0 means no group, so the waiting step does not wait for it. Without the flag the object
  // keeps its group id for its next sequence.
  if (flags & kLeaveSyncGroup) SetInteger(name, "seq_sync_grp_id", 0);
  StopRoutingOf(*lob);
  StopMotionOf(*lob);
  lob->SetTimer(XQLogic::GetLogicClock(), 1);
  lob->CheckTimer();
  // The script starts again from its beginning; the caller's own script does
  // so at once, in this step.
  lob->GetOwnerProcess()->Restart();
  return lob == caller;
}

// All checks come before the first write, so a call with an unknown name or a bad mode leaves a
// sequence that is already playing as it was. The first action is entered at once, without waiting
// for the sync group.
int ZORLogicObject::a_start_sequence(XQLogicObject* caller, XQExprCell* params) {
  const char* objectParam = PARAM_STR(0);
  const char* sequenceName = PARAM_STR(1);
  const std::int32_t mode = PARAM_INT(2);
  const char* resolved = nullptr;
  caller->ResolveObjectName(objectParam, resolved);
  std::int32_t index = -1;
  const std::int32_t* actions = nullptr;
  std::int32_t count = 0;
  if (!FindSequence(resolved, sequenceName, &index, &actions, &count)) {
    if (index < 0) {
      XQFatalError(__FILE__, __LINE__, "a_start_sequence( \"%s\", \"%s\", %d ): no such sequence.",
                   OrEmpty(objectParam), OrEmpty(sequenceName), mode);
    } else {
      XQFatalError(__FILE__, __LINE__,
                   "a_start_sequence( \"%s\", \"%s\", %d ): object not set up to play sequences?",
                   OrEmpty(objectParam), OrEmpty(sequenceName), mode);
    }
    return 1;
  }
  if (mode < kOnce || mode > kPingPongSync) {
    XQFatalError(__FILE__, __LINE__, "a_start_sequence( \"%s\", \"%s\", %d ): invalid looping mode.",
                 OrEmpty(objectParam), OrEmpty(sequenceName), mode);
    return 1;
  }
  SetInteger(resolved, "seq_idx", index);
  SetInteger(resolved, "seq_action_idx", 0);
  SetInteger(resolved, "seq_loop_mode", mode);
  JumpToSequenceAction(resolved, actions[0]);
  return 1;
}

// Moves the object's script to its next action. Waiting for a group can take several calls, so
// progress is kept in the object's call state: word 0 is the step, word 1 counts the waiting
// calls, word 2 is the code offset to jump to and word 3 is the position to store. A return of 2
// leaves that state in place for the next call.
int ZORLogicObject::r_next_action_in_sequence(XQLogicObject* caller, XQExprCell* params) {
  const char* objectParam = PARAM_STR(0);
  const char* name = nullptr;
  caller->ResolveObjectName(objectParam, name);
  const std::int32_t sequence = Vars().GetInteger(name, "seq_idx");
  if (sequence < 0) {
    XQFatalError(__FILE__, __LINE__, "r_next_action_in_sequence( \"%s\" ): no sequence is currently playing.",
                 OrEmpty(name));
    return 1;
  }
  const std::int32_t* actions = nullptr;
  std::int32_t numActThunks = 0;
  if (!FindSequenceActions(name, sequence, actions, numActThunks)) {
    XQFatalError(
        __FILE__, __LINE__,
        "r_next_action_in_sequence( \"%s\" ): invalid sequence is currently playing. (Internal error?)",
        OrEmpty(name));
    return 1;
  }
  ZORLogicObject* lob = FindGameObject(name);
  XQ_ASSERT(lob);
  if (!lob) return 1;
  std::int32_t* state = lob->m_reentrantCallState;

  switch (state[0]) {
    case kChoose: {
      // Widened to 64 bits so that k + 1 and 2 * n - 2 cannot overflow.
      const std::int64_t k = Vars().GetInteger(name, "seq_action_idx");
      const std::int32_t mode = Vars().GetInteger(name, "seq_loop_mode");
      if (mode < kOnce || mode > kPingPongSync) {
        XQFatalError(__FILE__, __LINE__,
                     "r_next_action_in_sequence( \"%s\" ): invalid sequence loop mode %d.", OrEmpty(name),
                     mode);
        return 1;
      }
      const std::int64_t n = numActThunks;
      const std::int64_t next = k + 1;
      std::int64_t action = 0;
      std::int64_t counter = 0;
      if (mode == kOnce) {
        // With three actions and k = 2, next is 3 and the list is finished. The object then stops
        // and leaves its group.
        if (next >= n) {
          StopSequence(caller, name, nullptr, kLeaveSyncGroup);
          return 1;
        }
        action = counter = next;
      } else if (mode == kLoop) {
        action = counter = next % n;
      } else if (mode == kPingPong) {
        // One trip there and back has 2n - 2 steps, since neither end is played twice. For n = 4
        // the counter runs 0 to 5 and the actions are 0 1 2 3 2 1; at 6 it wraps to 0. With a
        // single action the limit is 0 and action 0 repeats.
        if (next >= 2 * n - 2) {
          action = counter = 0;
        } else if (next < n) {
          action = counter = next;
        } else {
          // On the way back with n = 4, next = 4 gives 8 - 4 - 2 = 2 and next = 5 gives 1. The
          // counter is stored instead of the action, because action 2 alone would not tell which
          // way the sequence is going.
          action = 2 * n - next - 2;
          counter = next;
        }
      } else {
        XQFatalError(__FILE__, __LINE__,
                     "r_next_action_in_sequence( \"%s\" ): sequence loop mode PP_SYNC not supported yet.",
                     OrEmpty(name));
        return 1;
      }
      const std::int64_t realSeqActIdx = action;
      XQ_ASSERT(realSeqActIdx >= 0 && realSeqActIdx < numActThunks);
      if (realSeqActIdx < 0 || realSeqActIdx >= n) return 1;
      const std::int32_t offset = actions[realSeqActIdx];
      // Saved now but written to seq_action_idx only when the jump is made, so the choice is not
      // made again while the object waits.
      state[3] = static_cast<std::int32_t>(counter);
      // The magnitude, kept in 32 bits: the jump takes it in 64 bits.
      state[2] = offset < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(offset)) : offset;
      // Word 0 is still kChoose here, so the next call chooses afresh.
      if (offset < 0) break;  // this action does not wait for the group
      state[0] = kAnnounceReady;
      [[fallthrough]];
    }
    case kAnnounceReady:
      // Done in a step of its own so that the flag is raised once. If it were raised on each
      // waiting call, clearing it from elsewhere could not end the wait.
      SetBoolean(name, "seq_sync_ready", true);
      state[0] = kWaitForGroup;
      [[fallthrough]];
    case kWaitForGroup: {
      // Counted in unsigned arithmetic so that a very long wait wraps around instead of
      // overflowing a signed value.
      state[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(state[1]) + 1u);
      bool ready = false;
      std::int32_t group = 0;
      // The wait lasts only while the ready flag is set, the object has a non-zero group and that
      // group is not ready. Clearing the flag or leaving the group therefore also lets the object
      // go on.
      if (Vars().TryGetBoolean(ready, name, "seq_sync_ready") && ready &&
          Vars().TryGetInteger(group, name, "seq_sync_grp_id") && group != 0 &&
          !GetZORLogicCore()->IsSyncGroupReady(group)) {
        return 2;
      }
      break;
    }
    default:
      return 2;
  }
  SetInteger(name, "seq_action_idx", state[3]);
  JumpToSequenceAction(name, state[2]);
  return 1;
}

// Looks at the caller's own state and takes no parameters. It answers 2, as the group wait does,
// while no sequence is playing, and 1 once one is.
int ZORLogicObject::a_wait_for_sequence(XQLogicObject* caller, XQExprCell* /*params*/) {
  return Vars().GetInteger(caller->GetName(), "seq_idx") < 0 ? 2 : 1;
}

int ZORLogicObject::a_stop_sequence_leave_sync_group(XQLogicObject* caller, XQExprCell* params) {
  return StopSequenceRow(caller, params, kLeaveSyncGroup);
}

// Passes no flag, so seq_sync_grp_id keeps its value and the object remains in its sync group.
int ZORLogicObject::a_stop_sequence(XQLogicObject* caller, XQExprCell* params) {
  return StopSequenceRow(caller, params, 0);
}

// The rows differ only in n, which is pasted into the method's name and handed on as a number.
#define ZOR_SYNC_GROUP_ROW(n)                                                              \
  int ZORLogicObject::a_create_sync_group_##n(XQLogicObject* caller, XQExprCell* params) { \
    return CreateSyncGroupFromParameters(caller, params, n);                               \
  }
ZOR_SYNC_GROUP_ROW(1)
ZOR_SYNC_GROUP_ROW(2)
ZOR_SYNC_GROUP_ROW(3)
ZOR_SYNC_GROUP_ROW(4)
ZOR_SYNC_GROUP_ROW(5)
ZOR_SYNC_GROUP_ROW(6)
ZOR_SYNC_GROUP_ROW(7)
ZOR_SYNC_GROUP_ROW(8)
#undef ZOR_SYNC_GROUP_ROW

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
