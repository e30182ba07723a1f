/*
 * Moves a prop between numbered states whose transition table lives in the object's state
 * variables. A request or an explicit state change goes through StartTransition, which finds the
 * source state and the index k of the transition, reads its type and hands both to one of four
 * kind methods. An animated kind raises a sync flag on the owner. IsTransitionRunning polls that
 * flag and writes "current_state" once it is gone, so the caller must keep polling for the change
 * to be committed. An explicit change puts the end pose in place at once and raises no flag. The
 * link between starting and polling is m_transitionType and m_newState, which are also saved.
 */
#include "game/logic/ZORLogicObjectPropMultiPosition.h"

#include <cstdio>
#include <memory>
#include <string>

#include "game/logic/ZORLogicObject.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationController.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQGetAnimation.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// Sync channels (flags words) of the running transitions.
constexpr std::uint32_t kWaitChannel = 0x1;
constexpr std::uint32_t kAnimationChannel = 0x2;
// Two bits within kAnimationChannel, so that body and face playback can each hold the channel on
// its own.
constexpr std::uint32_t kSkeletalBit = 0x1;
constexpr std::uint32_t kFacialBit = 0x2;
// A wait has no separate parts, so it takes the whole flags word of its channel.
constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;
// The timer bits of a wait.
constexpr std::uint32_t kWaitTimerBits = 0x2;

// "%s%d": a per-state variable's name.
std::string StateVariable(const char* prefix, std::int32_t state) {
  // Prefix "transitions_" and state 2 give "transitions_2". A longer name would be cut at 127
  // characters, so new prefixes must stay well below that.
  char name[128];
  std::snprintf(name, sizeof name, "%s%d", prefix, state);
  return name;
}

// Probes for a file by opening it and closing it again. Without a platform or a file object the
// answer is false, which the animation code treats like a missing file.
bool FileOpens(const std::string& path) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  const bool open = file->Open(1);
  if (open) file->Close();
  return open;
}

// Element k of a checked record (an array's element, or the single value).
std::int32_t IntegerAt(const XQNamedDataValue& v, std::int32_t k) {
  // Does no range check of its own: k must already have passed GetTransitionVariable. For a single
  // value k is ignored, so one value serves each transition out of the state.
  return v.GetNumElements() == XQNDS_NOT_AN_ARRAY ? v.GetInteger() : v.GetInteger(k);
}
float FloatAt(const XQNamedDataValue& v, std::int32_t k) {
  return v.GetNumElements() == XQNDS_NOT_AN_ARRAY ? v.GetFloat() : v.GetFloat(k);
}
bool BooleanAt(const XQNamedDataValue& v, std::int32_t k) {
  return (v.GetNumElements() == XQNDS_NOT_AN_ARRAY ? v.GetBoolean() : v.GetBoolean(k)) != 0;
}
const char* StringAt(const XQNamedDataValue& v, std::int32_t k) {
  return v.GetNumElements() == XQNDS_NOT_AN_ARRAY ? v.GetString() : v.GetString(k);
}

// An assertion whose text keeps the spacing its messages have.
void ReportAssertHere(const char* condition) {
  // File and line are those of this helper for each caller, so the condition text is what tells
  // the reports apart.
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", condition);
}

// Sets the bits unless all of them are up already; when just some are, the whole group is set
// again.
void SetFlagUnlessSet(XQSyncChannels& channels, std::uint32_t flags, std::uint32_t bits) {
  if (channels.Test(flags, bits) != bits) channels.Set(flags, bits);
}

}  // namespace

XQSaveItems& ZORLogicObjectPropMultiPosition::GetSaveItems() {
  using Items = XQSaveItemsT<ZORLogicObjectPropMultiPosition>;
  // One list shared by all props of this class, filled on the first call. The HasItems test keeps
  // later calls from adding the fields twice.
  static Items items(&XQLogicObjectBase::GetBaseSaveItems(), "ZORLogicObjectPropMultiPosition");
  if (!items.HasItems()) {
    // The order of these calls is the layout of the record: type at byte 0, state at byte 4,
    // matrix from byte 8 to 71. Reordering them changes the saved format.
    items.AddSingleItem<Items::TypeEnum<ZORMultiPositionPropTransitionType>>(
        &ZORLogicObjectPropMultiPosition::m_transitionType, "m_transitionType", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectPropMultiPosition::m_newState, "m_newState", -1);
    items.AddSingleItem<Items::TypeT<XQMatrix4>>(&ZORLogicObjectPropMultiPosition::m_origLoctMtx,
                                                 "m_origLoctMtx", -1);
    // Registered after the three fields, because it judges the values they were loaded with.
    items.AddLoadCallbackItem(&ZORLogicObjectPropMultiPosition::CheckLoadedFields, "CheckLoadedFields", -1);
  }
  return items;
}

// Types 0 to 4 pass, 5 and -1 do not. State -1 passes because it is the value of a prop that has
// had no request yet; -2 is refused.
bool ZORLogicObjectPropMultiPosition::CheckLoadedFields(const XQSaveItemsReadContext& /*context*/) {
  // A type the wait cannot run, or a state below "none", would end the game
  // at the next check: such a save is refused.
  return m_transitionType >= MPP_TT_NONE && m_transitionType < MPP_TT_NUM_TYPES && m_newState >= -1;
}

XQLogicObject* ZORLogicObjectPropMultiPosition::Owner() const {
  return GetOwnerLogicObject();
}

// The owner's name is also the object key for each state variable read or written here.
const char* ZORLogicObjectPropMultiPosition::Name() const {
  return GetOwnerLogicObject()->GetName();
}

void ZORLogicObjectPropMultiPosition::WriteBracketed(const char* variable, std::int32_t value) {
  // Each write of "current_state" and "new_state" in this class goes through this method, so the
  // signal is raised before the value changes and cleared after it.
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  vars->SignalObjectEvent(Name());
  vars->SetValue(Name(), variable, XQ_NDT_INTEGER, &value, XQNDS_NOT_AN_ARRAY, nullptr, true);
  vars->ClearObjectEvent(Name());
}

void ZORLogicObjectPropMultiPosition::OnLocationTag(const XQLocationTag& tag) {
  OnPlacedAtLocationTag(&tag);
}

void ZORLogicObjectPropMultiPosition::OnPlacedAtLocationTag(const XQLocationTag* tag) {
  if (tag) {
    // The whole transform is taken first and its position zeroed afterwards, which leaves the
    // orientation alone as the reference.
    m_origLoctMtx = tag->GetTransform();
    m_origLoctMtx.pos = XQVector3(0.0f, 0.0f, 0.0f);
  } else {
    m_origLoctMtx = XQMatrix4::GetIdentity();
  }
  XQObjectForSetsRW* object = GetGraphicObject();
  XQRouter* router = object ? object->m_router : nullptr;
  if (!router) {
    // The reference is stored by now, so a prop without a router still has it for explicit
    // rotations; just the router's copy is skipped.
    ReportAssertHere("this->GetGraphicsObject()->GetRouter()");
    return;
  }
  router->SetOrigLocalMtx(m_origLoctMtx);
}

// Checks existence, then type, then index, each with its own message. Callers must still test for
// null, since a fatal reporter may return. A type list of one element asked for index 1 fails the
// last check.
const XQNamedDataValue* ZORLogicObjectPropMultiPosition::GetTransitionVariable(const char* name,
                                                                               std::int32_t index,
                                                                               std::int32_t type) {
  const XQNamedDataValue* ptrDataRecord =
      XQLogicObject::GetStateVars()->GetVariable(Name(), name, XQ_NDT_NO_TYPE_SET);
  if (!ptrDataRecord) {
    XQFatalError(__FILE__, __LINE__, "Multi-Position Prop variable '%s.%s' does not exist", Name(), name);
    return nullptr;
  }
  if (ptrDataRecord->GetType() != type) {
    XQFatalError(__FILE__, __LINE__,
                 "Multi-Position Prop variable '%s.%s' has wrong type (should be %d, got %d)", Name(), name,
                 type, ptrDataRecord->GetType());
    return nullptr;
  }
  const std::int32_t count = ptrDataRecord->GetNumElements();
  // A single value has no index to check and passes with any index; the *At helpers then ignore k.
  if (count != XQNDS_NOT_AN_ARRAY && (index < 0 || index >= count)) {
    XQFatalError(__FILE__, __LINE__,
                 "Cannot access Multi-Position Prop array variable '%s.%s' with index %d because it only has "
                 "%d elements)",
                 Name(), name, index, count);
    return nullptr;
  }
  return ptrDataRecord;
}

// Leaves `type` untouched on failure, so the caller may use it only after true.
bool ZORLogicObjectPropMultiPosition::ReadTransitionType(std::int32_t from, std::int32_t k,
                                                         std::int32_t& type) {
  const std::string name = StateVariable("transition_types_", from);
  const XQNamedDataValue* types = GetTransitionVariable(name.c_str(), k, XQ_NDT_INTEGER);
  if (!types) return false;
  const std::int32_t typeAsInteger = IntegerAt(*types, k);
  XQ_ASSERT(typeAsInteger >= 0);
  XQ_ASSERT(typeAsInteger < MPP_TT_NUM_TYPES);
  // Repeats the asserted range as a plain test, because execution can go on after an assertion has
  // been reported.
  if (typeAsInteger < 0 || typeAsInteger >= MPP_TT_NUM_TYPES) return false;
  type = typeAsInteger;
  return true;
}

// Validates the states, picks source state and index, then dispatches. The two modes search in
// opposite directions: a request looks in the list of the current state for the target, an
// explicit change looks through the lists of the other states for one that leads to the target.
std::int32_t ZORLogicObjectPropMultiPosition::StartTransition(std::int32_t targetState, float startTime) {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const std::int32_t numberOfStates = vars->GetInteger(Name(), "number_of_states");
  XQ_ASSERT(numberOfStates > 0);
  if (numberOfStates <= 0) return 0;
  const std::int32_t currentState = vars->GetInteger(Name(), "current_state");
  if (currentState < 0 || currentState >= numberOfStates) {
    ReportAssertHere("( currentState >= 0 ) && ( currentState < numberOfStates )");
    return 0;
  }

  const bool isExplicit = targetState != -1;
  // Only a request reads "new_state" and stops when nothing changes. An explicit change to the
  // current state still runs, which puts the prop into its pose again.
  if (!isExplicit) {
    targetState = vars->GetInteger(Name(), "new_state");
    if (targetState == currentState) return 0;
  }
  if (targetState < 0 || targetState >= numberOfStates) {
    ReportAssertHere("( targetState >= 0 ) && ( targetState < numberOfStates )");
    return 0;
  }
  // Kept for the commit: IsTransitionRunning and SetStateImmediately write this value, not the
  // variable "new_state", which a script may have changed in the meantime.
  m_newState = targetState;

  std::int32_t from = -1;
  std::int32_t k = -1;
  std::int32_t type = MPP_TT_NONE;
  if (!isExplicit) {
    from = currentState;
    const std::string name = StateVariable("transitions_", currentState);
    const XQNamedDataValue* ptrVarRec = vars->GetVariable(Name(), name.c_str(), XQ_NDT_NO_TYPE_SET);
    if (ptrVarRec && ptrVarRec->GetType() != XQ_NDT_INTEGER) ptrVarRec = nullptr;
    XQ_ASSERT(ptrVarRec);
    if (!ptrVarRec) return 0;
    XQ_ASSERT(ptrVarRec->GetNumElements() >= 1);
    // The position in the target list is the index into each parallel array. With "transitions_0"
    // = {1, 2} and target 2, k is 1 and the type comes from "transition_types_0"[1]. When a target
    // is listed twice, the first entry wins.
    for (std::int32_t i = 0; i < ptrVarRec->GetNumElements(); ++i) {
      if (ptrVarRec->GetInteger(i) == targetState) {
        k = i;
        break;
      }
    }
    if (k < 0) {
      XQFatalError(__FILE__, __LINE__, "Transition %d->%d for object '%s' not allowed (has %d states)",
                   currentState, targetState, Name(), numberOfStates);
      return 0;
    }
    if (!ReadTransitionType(from, k, type)) return 0;
  } else {
    // Looks at each state but the target itself. Among several ways in, an animation beats the
    // other kinds; without one, the highest source state wins. If state 0 moves into 1 and state 2
    // rotates into 1, the rotation from state 2 is used.
    for (std::int32_t i = 0; i < numberOfStates; ++i) {
      if (i == targetState) continue;
      const std::string name = StateVariable("transitions_", i);
      const XQNamedDataValue* ptrVarRec = vars->GetVariable(Name(), name.c_str(), XQ_NDT_NO_TYPE_SET);
      if (!ptrVarRec) {
        XQFatalError(__FILE__, __LINE__, "Failed to find variable '%s.%s' for Multi Position Prop", Name(),
                     name.c_str());
        return 0;
      }
      // A list of another type is passed over quietly, whereas a list that does not exist ends the
      // search with a report.
      if (ptrVarRec->GetType() != XQ_NDT_INTEGER) continue;
      const std::int32_t count = ptrVarRec->GetNumElements();
      std::int32_t found = -1;
      for (std::int32_t j = 0; j < count; ++j) {
        if (ptrVarRec->GetInteger(j) == targetState) {
          found = j;
          break;
        }
      }
      if (found < 0) continue;
      std::int32_t foundType = MPP_TT_NONE;
      if (!ReadTransitionType(i, found, foundType)) return 0;
      // Two animations into one state may end in different poses and nothing here could choose
      // between them, so that is reported rather than resolved.
      if (type == MPP_TT_ANIMATION) {
        if (foundType == MPP_TT_ANIMATION) {
          XQFatalError(
              __FILE__, __LINE__,
              "%s MultiPositionProp: Unable to resolve transition in explicity setting state %d (there "
              "is more than ANIMATING state change to get to it). - Please tell brelv",
              Name(), targetState);
          return 0;
        }
        continue;  // the animation into the target is kept
      }
      from = i;
      k = found;
      type = foundType;
    }
    if (from < 0) {
      XQFatalError(
          __FILE__, __LINE__,
          "%s MultiPositionProp: Unable to find a starting state for this object that ends in requested "
          "target state %d - so cannot resolve the transition.",
          Name(), targetState);
      return 0;
    }
  }

  // Stored before the dispatch, since IsTransitionRunning picks the channel to poll by it.
  m_transitionType = static_cast<ZORMultiPositionPropTransitionType>(type);
  switch (type) {
    case MPP_TT_ANIMATION:
      MultiPositionPropAnimation(from, k, isExplicit, startTime);
      break;
    case MPP_TT_2D_MOVEMENT:
      MultiPositionProp2DMovement(from, k, isExplicit);
      break;
    case MPP_TT_2D_ROTATION:
      MultiPositionProp2DRotation(from, k, isExplicit);
      break;
    case MPP_TT_DUMMY:
      MultiPositionPropDummy(from, k, isExplicit);
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Bad transition type %d for object '%s'", type, Name());
      break;
  }
  // The answer is 1 even when the kind method raised no flag, for instance because no animation
  // file opened. The next poll then finds the channel free and commits the state.
  return isExplicit ? 0 : 1;
}

// The commit has to come first: StartTransition searches from "current_state", so the new
// transition starts where the last one was heading, even if that one has not ended.
std::int32_t ZORLogicObjectPropMultiPosition::StartRequestedTransition() {
  // Before the first request there is no state to commit.
  if (m_newState >= 0) WriteBracketed("current_state", m_newState);
  return StartTransition(-1, 0.0f);
}

void ZORLogicObjectPropMultiPosition::SetStateImmediately(std::int32_t targetState) {
  XQ_ASSERT(targetState >= 0);
  // Stops -1 in particular, which StartTransition would take for an ordinary request.
  if (targetState < 0) return;
  StartTransition(targetState, 0.0f);
  // Both variables get the same value, so a following request finds no difference and starts
  // nothing.
  WriteBracketed("current_state", m_newState);
  WriteBracketed("new_state", m_newState);
}

// Polls by the kind of the last transition, so one must have been started before: MPP_TT_NONE is
// reported as a bad type. Calling it again after the end writes the same state once more.
std::uint32_t ZORLogicObjectPropMultiPosition::IsTransitionRunning() {
  XQSyncChannels& channels = Owner()->GetSyncChannels();
  std::uint32_t running = 0;
  switch (m_transitionType) {
    case MPP_TT_ANIMATION:
      running = channels.GetMainChannelMask() & kAnimationChannel;
      break;
    case MPP_TT_2D_MOVEMENT:
    case MPP_TT_2D_ROTATION:
      running = channels.GetMainChannelMask() & ZOR_SYNC_ROUTE_CHANNEL;
      break;
    case MPP_TT_DUMMY:
      running = channels.GetMainChannelMask() & kWaitChannel;
      // The end of a wait is the one case that refreshes the models here, just before the new
      // state is committed.
      if (!running && GetGraphicObject()) GetGraphicObject()->UpdateModels();
      break;
    default:
      XQFatalError(__FILE__, __LINE__, "Bad transition type %d running object '%s'",
                   static_cast<int>(m_transitionType), Name());
      break;
  }
  if (running) return running;
  WriteBracketed("current_state", m_newState);
  return 0;
}

// Turns the tag into a file path without extension and tries a skeletal and a facial file under
// it. Either may be missing; with neither, no flag goes up and the transition counts as over.
void ZORLogicObjectPropMultiPosition::MultiPositionPropAnimation(std::int32_t from, std::int32_t k,
                                                                 bool isExplicit, float startTime) {
  const std::string name = StateVariable("transition_anims_", from);
  const XQNamedDataValue* ptrRecord = GetTransitionVariable(name.c_str(), k, XQ_NDT_STRING);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  const char* animName = StringAt(*ptrRecord, k);
  XQ_ASSERT(animName);
  if (!animName) return;
  auto* core = XQLogicForChaptersForSetsObject::GetSetsLogicCore();
  const char* found = core ? core->FindAnimationFileForTag(Owner(), animName) : nullptr;
  if (!found) {
    XQFatalError(__FILE__, __LINE__, "Unable to find animation tag '%s' for object '%s'", animName, Name());
    return;
  }
  const std::string file = found;
  XQObjectForSetsRW* object = GetGraphicObject();
  if (!object) return;
  XQSyncChannels& channels = Owner()->GetSyncChannels();

  const std::string skeletal = file + ".qpc";
  if (FileOpens(skeletal)) {
    XQAnimation* animation = XQGetAnimation(skeletal.c_str());
    // An absolute animation carries world positions: it starts from identity.
    if (animation && animation->m_isAbsolute) SetTransform(XQMatrix4::GetIdentity());
    XQAnimationControllerSkeleton* controller = object->GetSkeletalAnimationController();
    if (isExplicit) {
      object->SetSkeletalStateToAnimationEnd(skeletal.c_str());
      // Holds the end pose, so that the controller does not play on from it.
      if (controller) controller->Pause();
    } else if (controller) {
      // Without a controller nothing plays, and nothing would clear the flag.
      SetFlagUnlessSet(channels, kAnimationChannel, kSkeletalBit);
      // Older entries are dropped before the new animation is queued, leaving it alone in the
      // controller.
      controller->RemoveAllEntries();
      controller->PlayAnimation(skeletal.c_str(), startTime, 0.0f, false);
    }
  }

  const std::string facial = file + ".JOVLIP";
  if (FileOpens(facial)) {
    if (isExplicit) {
      object->SetDMorphStateToAnimationEnd(facial.c_str());
    } else if (XQAnimationController* controller = object->GetDMorphAnimationController()) {
      SetFlagUnlessSet(channels, kAnimationChannel, kFacialBit);
      controller->RemoveAllEntries();
      // Takes the same start time as the skeletal animation, so both begin at the same point.
      // Playback goes through the object, while the controller was needed only to know that
      // something can play and to empty it.
      object->PlayDMorphAnimation(facial.c_str(), false, startTime);
    }
  }
}

void ZORLogicObjectPropMultiPosition::MultiPositionProp2DMovement(std::int32_t from, std::int32_t k,
                                                                  bool isExplicit) {
  const std::string name = StateVariable("transition_linear_locators_", from);
  const XQNamedDataValue* ptrRecord = GetTransitionVariable(name.c_str(), k, XQ_NDT_STRING);
  XQ_ASSERT(ptrRecord);
  if (!ptrRecord) return;
  const char* locatorName = StringAt(*ptrRecord, k);
  XQ_ASSERT(locatorName);
  if (!locatorName) return;
  // The variable holds the name without its prefix: "open_spot" is looked up as "LOCT_open_spot".
  const std::string locator = std::string("LOCT_") + locatorName;
  auto* core = XQLogicForChaptersForSetsObject::GetSetsLogicCore();
  XQLocationTag tag;
  if (!core || !core->FindLocationTag(locator.c_str(), tag)) {
    XQFatalError(__FILE__, __LINE__, "Multi-Position Prop '%s' could not find locator '%s' for 2D movement",
                 Name(), locator.c_str());
    return;
  }
  // A copy of the tag's position. The tag's orientation is not used, so a move leaves the prop's
  // own rotation alone.
  const XQVector3 ptrLocatorPosition = tag.GetTransform().pos;
  XQObjectForSetsRW* object = GetGraphicObject();
  if (!object) return;
  XQRouter* router = object->m_router;
  if (isExplicit) {
    // An earlier route is stopped first; otherwise the router could carry the prop away from the
    // position set below.
    if (router) router->m_routingType = XQ_ROUTE_IDLE;
    XQMatrix4 m = object->GetLocalTransform();
    m.pos = ptrLocatorPosition;
    SetTransform(m);
    return;
  }
  const std::string speeds = StateVariable("transition_linear_speeds_", from);
  const std::string accelerations = StateVariable("transition_linear_accelerations_", from);
  // Speed and acceleration are read only for an animated move, so an explicit one works without
  // them. Both are fetched before the router is touched, so a bad table starts nothing.
  const XQNamedDataValue* speed = GetTransitionVariable(speeds.c_str(), k, XQ_NDT_FLOAT);
  if (!speed) return;
  const XQNamedDataValue* acceleration = GetTransitionVariable(accelerations.c_str(), k, XQ_NDT_FLOAT);
  if (!acceleration) return;
  if (!router) {
    XQFatalError(__FILE__, __LINE__, "MultiPositionProp2DMovement(): '%s' has no router", Name());
    return;
  }
  router->SetTarget(ptrLocatorPosition, FloatAt(*speed, k), FloatAt(*acceleration, k));
  SetFlagUnlessSet(Owner()->GetSyncChannels(), ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
}

// The explicit path treats the degrees as an absolute angle from the reference orientation, not as
// a step from the current pose. Setting the same state twice therefore gives the same result.
void ZORLogicObjectPropMultiPosition::MultiPositionProp2DRotation(std::int32_t from, std::int32_t k,
                                                                  bool isExplicit) {
  const std::string degreesName = StateVariable("transition_rotation_degrees_", from);
  const XQNamedDataValue* degreesRecord = GetTransitionVariable(degreesName.c_str(), k, XQ_NDT_FLOAT);
  if (!degreesRecord) return;
  const float degrees = FloatAt(*degreesRecord, k);
  // One axis for the whole prop, unlike the angles and speeds, which belong to a single
  // transition.
  const std::int32_t rotationAxis = XQLogicObject::GetStateVars()->GetInteger(Name(), "rotation_axis");
  XQ_ASSERT(rotationAxis >= MPP_ROTATION_AXIS_Y);
  XQ_ASSERT(rotationAxis <= MPP_ROTATION_AXIS_LOCATOR);
  XQVector3 axis(0.0f, 1.0f, 0.0f);
  // The router counts its axes in x, y, z order, whereas "rotation_axis" has y as 0 and x as 1, so
  // the value must be translated and not cast.
  XQRouteRotateAxis routerAxis = XQ_ROUTE_AXIS_1;
  switch (rotationAxis) {
    case MPP_ROTATION_AXIS_Y:
      break;
    case MPP_ROTATION_AXIS_X:
      axis = XQVector3(1.0f, 0.0f, 0.0f);
      routerAxis = XQ_ROUTE_AXIS_0;
      break;
    case MPP_ROTATION_AXIS_Z:
      axis = XQVector3(0.0f, 0.0f, 1.0f);
      routerAxis = XQ_ROUTE_AXIS_2;
      break;
    case MPP_ROTATION_AXIS_LOCATOR:
      XQFatalError(__FILE__, __LINE__, "MPP_ROTATION_AXIS_LOCATOR is unsupported: prop '%s'", Name());
      return;
    default:
      XQFatalError(__FILE__, __LINE__, "Bad rotation axis %d for prop '%s'", rotationAxis, Name());
      return;
  }
  XQObjectForSetsRW* object = GetGraphicObject();
  if (!object) return;
  XQRouter* router = object->m_router;
  if (isExplicit) {
    if (router) router->m_routingType = XQ_ROUTE_IDLE;
    // Built from identity: first the turn about the chosen axis, then the reference orientation,
    // and last the current position, so the prop turns on the spot.
    XQMatrix4 m = XQMatrix4::GetIdentity();
    m.RotateAboutAxis(axis, degrees);
    m.PostMultiply(m_origLoctMtx);
    m.pos = object->GetLocalTransform().pos;
    SetTransform(m);
    return;
  }
  const std::string directions = StateVariable("transition_rotation_directions_", from);
  const std::string speeds = StateVariable("transition_rotation_speeds_", from);
  const std::string accelerations = StateVariable("transition_rotation_accelerations_", from);
  const XQNamedDataValue* direction = GetTransitionVariable(directions.c_str(), k, XQ_NDT_BOOLEAN);
  if (!direction) return;
  const XQNamedDataValue* speed = GetTransitionVariable(speeds.c_str(), k, XQ_NDT_FLOAT);
  if (!speed) return;
  const XQNamedDataValue* acceleration = GetTransitionVariable(accelerations.c_str(), k, XQ_NDT_FLOAT);
  if (!acceleration) return;
  if (!router) {
    XQFatalError(__FILE__, __LINE__, "MultiPositionProp2DRotation(): '%s' has no router", Name());
    return;
  }
  router->RotateTo(degrees, BooleanAt(*direction, k), FloatAt(*speed, k), FloatAt(*acceleration, k),
                   routerAxis);
  SetFlagUnlessSet(Owner()->GetSyncChannels(), ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE);
}

void ZORLogicObjectPropMultiPosition::MultiPositionPropDummy(std::int32_t from, std::int32_t k,
                                                             bool isExplicit) {
  XQObjectForSetsRW* object = GetGraphicObject();
  // An explicit wait has no end pose of its own. It empties both controllers and refreshes the
  // models, and sets neither timer nor flag.
  if (isExplicit) {
    if (!object) return;
    if (XQAnimationControllerSkeleton* skeletal = object->GetSkeletalAnimationController())
      skeletal->RemoveAllEntries();
    if (XQAnimationController* dmorph = object->GetDMorphAnimationController()) dmorph->RemoveAllEntries();
    object->UpdateModels();
    return;
  }
  const std::string name = StateVariable("transition_dummy_times_", from);
  const XQNamedDataValue* times = GetTransitionVariable(name.c_str(), k, XQ_NDT_FLOAT);
  if (!times) return;
  XQLogicObject* owner = Owner();
  // The timer takes an end time on the logic clock, not a duration: at clock 10 a wait of 0.5 ends
  // at 10.5.
  owner->SetTimer(XQLogic::GetLogicClock() + FloatAt(*times, k), kWaitTimerBits);
  // Raised even for a wait of 0, so the transition runs until the flag is cleared.
  SetFlagUnlessSet(owner->GetSyncChannels(), kWaitChannel, kAllBits);
}
