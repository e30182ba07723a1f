/*
 * Picks a character's body animation each frame from its speed and its looping type, and gives way
 * to one-shot plays and to relative looping plays. UpdateAnimation is the per-frame entry: it
 * either just advances the controller, runs a one-shot play, or lets UpdateLooping choose a cycle.
 * Two parallel arrays indexed by slot carry the state: m_loopingIndicies says which table
 * animation a slot uses, and m_loopingHandles which controller entry was last started for it, 0
 * meaning none. Clearing a handle makes the next update start that slot afresh.
 * BuildAnimationNames has to run before animations are played by index, since it fills the name
 * table.
 */
#include "game/characters/ZORObjectAnimatorActor.h"

#include <algorithm>
#include <cmath>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORCharacterConstants.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// The order is fixed by the ZOR_ANIM_ indices, which index this array directly. The three idles
// have to stay adjacent, because UpdateIdle adds a random 0 to 2 to the first one. Entries are
// appended to the folder as they stand, so the folder has to end in its own separator.
constexpr const char* kActorAnimationEntries[ZOR_NUMBER_OF_ACTOR_ANIMATIONS] = {
    "DROPPING\\FALL.QPC",      "DROPPING\\HIT_FLOOR.QPC", "IDLING\\CREEP_IDLE.QPC", "IDLING\\IDLE1.QPC",
    "IDLING\\IDLE2.QPC",       "IDLING\\IDLE3.QPC",       "IDLING\\STAND.QPC",      "MOVING\\CREEP.QPC",
    "MOVING\\RUN.QPC",         "MOVING\\RUN_STOP.QPC",    "MOVING\\WALK.QPC",       "MOVING\\WALK_STOP.QPC",
    "STAIRS\\STAIRS_DOWN.QPC", "STAIRS\\STAIRS_UP.QPC",
};

// The slots of the looping handles and indices.
constexpr int kSlotStand = ZOR_SLOT_STAND;
// On stairs the two moving slots hold the up and down cycles instead of walk and run.
constexpr int kSlotMove = ZOR_SLOT_MOVE;
constexpr int kSlotFastMove = ZOR_SLOT_FAST_MOVE;
// From this slot on, the slots serve the foot types. SetLoopingType clears from here to the end of
// the array, so the foot-only slots have to be numbered after the first three.
constexpr int kSlotCreepIdle = ZOR_SLOT_CREEP_IDLE;
constexpr int kSlotCreep = ZOR_SLOT_CREEP;
constexpr int kSlotWalkStop = ZOR_SLOT_WALK_STOP;
constexpr int kSlotRunStop = ZOR_SLOT_RUN_STOP;

// The idle counter stops at 30 s.
constexpr float kMaxIdleInactiveTime = 30.0f;
constexpr float kRunStopBlend = 0.15f;
constexpr float kRunStopRate = 1.1f;
constexpr float kStandBlend = 0.15f;
// Below this speed a character stands.
constexpr float kStandSpeed = 0.2f;
constexpr float kCycleBlend = 0.2f;
constexpr float kWalkStopBlend = 0.2f;
// A walk started from the stand begins this far into its cycle.
constexpr float kPhaseFromStand = 0.3f;
// The wait for the next idle, give or take a second.
constexpr float kIdleWait = 3.5f;

// Used to check restored data. A looping type that is not listed here makes the load fail, so a
// new type has to be added to this switch as well.
bool IsKnownLoopingType(std::uint32_t type) {
  switch (type) {
    case ZOR_LOOPING_NONE:
    case ZOR_LOOPING_ON_FOOT:
    case ZOR_LOOPING_STAIRS:
    case ZOR_LOOPING_CREEPING:
    case ZOR_LOOPING_FALLING:
    case ZOR_LOOPING_HANGING:
    case ZOR_LOOPING_LADDER:
    case ZOR_LOOPING_RAILING:
    case ZOR_LOOPING_SIDESTEP:
    case ZOR_LOOPING_BOX:
      return true;
    default:
      return false;
  }
}

// These two types share one set of indices, which is why SetLoopingType can keep the running
// handles when it switches between them.
bool IsFootType(std::uint32_t type) {
  return type == ZOR_LOOPING_ON_FOOT || type == ZOR_LOOPING_CREEPING;
}

}  // namespace

// The random source is a stored callable that looks up the logic object at each draw, so nothing
// is fetched from it during construction.
ZORObjectAnimatorActor::ZORObjectAnimatorActor(XQObjectForSetsRW* object)
    : ZORObjectAnimator(object), m_random([](std::int32_t low, std::int32_t high) {
        return XQLogicObject::GetLogic()->GetRandomInteger(low, high);
      }) {}

// The pose name is this object's own heap copy, made with XQStrDup.
ZORObjectAnimatorActor::~ZORObjectAnimatorActor() {
  XQFreeString(m_overriddenPoseAnimation);
}

XQSaveItems& ZORObjectAnimatorActor::GetSaveItems() {
  using Animator = ZORObjectAnimatorActor;
  using Items = XQSaveItemsT<Animator>;
  static Items items(&ZORObjectAnimator::GetSaveItems(), "ZORObjectAnimatorActor");
  // The list is static and shared by all instances, so it is filled on the first call and returned
  // as it is afterwards.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Animator::m_currentLoopingType, "m_currentLoopingType",
                                                    -1);
    items.AddArrayItem<Items::TypeT<unsigned int>>(&Animator::m_loopingHandles, "m_loopingHandles", -1);
    items.AddArrayItem<Items::TypeT<unsigned int>>(&Animator::m_loopingIndicies, "m_loopingIndicies", -1);
    items.AddSingleItem<Items::TypeT<int>>(&Animator::m_hipBoneIndex, "m_hipBoneIndex", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Animator::m_loopingRelativeActive,
                                                    "m_loopingRelativeActive", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Animator::m_playWalkStopAnimation,
                                                    "m_playWalkStopAnimation", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Animator::m_idleTimer, "m_idleTimer", -1);
    items.AddSingleItem<Items::TypeT<int>>(&Animator::m_idleLastState, "m_idleLastState", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Animator::m_idleInactiveTime, "m_idleInactiveTime", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Animator::m_stood, "m_stood", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Animator::m_creepBlending, "m_creepBlending", -1);
    items.AddSingleItem<Items::TypeHeapStrPtr>(&Animator::m_overriddenPoseAnimation,
                                               "m_overriddenPoseAnimation", -1);
    // Registered behind the fields that CheckLoadedFields reads.
    items.AddLoadCallbackItem(&Animator::CheckLoadedFields, "CheckLoadedFields", -1);
  }
  return items;
}

// -1 stands for no table play and is valid; otherwise the index has to lie within the table.
bool ZORObjectAnimatorActor::IsValidNonLoopingIndex(std::int32_t index) const {
  return index == -1 || (index >= 0 && index < ZOR_NUMBER_OF_ACTOR_ANIMATIONS);
}

// Returns false for an unknown type or an index outside its table. Then it rebuilds the play's
// name from the saved index, because a name is a pointer into this object's table and means
// nothing after a load.
bool ZORObjectAnimatorActor::CheckLoadedFields(const XQSaveItemsReadContext& /*context*/) {
  if (!IsKnownLoopingType(m_currentLoopingType)) return false;
  // The indices are unsigned, so a negative value in the data shows up as a very large one and
  // fails this single comparison.
  for (const std::uint32_t index : m_loopingIndicies)
    if (index >= GetLoopingTableSize(m_currentLoopingType)) return false;
  if (!IsValidNonLoopingIndex(m_loadedNonLoopingIndex)) return false;
  // An active play that did not come from the table was saved as -1; it is left with no name and
  // flags of 0.
  const bool named = m_nonLoopingActive != 0 && m_loadedNonLoopingIndex != -1;
  SetNonLoopingName(named ? GetNonLoopingNameOfIndex(m_loadedNonLoopingIndex) : nullptr);
  // The flags are the table's: the index gives them back.
  SetNonLoopingUserValue(named ? GetNonLoopingFlagsOfIndex(m_loadedNonLoopingIndex) : 0);
  return true;
}

const char* ZORObjectAnimatorActor::GetNonLoopingNameOfIndex(std::int32_t index) const {
  return GetActorAnimationName(index);
}

std::int32_t ZORObjectAnimatorActor::GetNonLoopingNameIndex() {
  return IndexOfPlayIn(m_actorAnimationNames, ZOR_NUMBER_OF_ACTOR_ANIMATIONS);
}

// Compares the text rather than the address and returns the first match. The result is -1 when
// nothing is playing, the play has no name, or the name is not in the table.
std::int32_t ZORObjectAnimatorActor::IndexOfPlayIn(const std::string* names, std::int32_t count) const {
  const char* name = GetNonLoopingName();
  if (m_nonLoopingActive == 0 || !name) return -1;
  for (std::int32_t i = 0; i < count; ++i)
    if (names[i] == name) return i;
  return -1;
}

// The index is kept aside until CheckLoadedFields has validated it and can turn it into a name and
// flags.
void ZORObjectAnimatorActor::SetNonLoopingNameIndex(std::int32_t value) {
  ZORObjectAnimator::SetNonLoopingNameIndex(value);
  m_loadedNonLoopingIndex = value;
}

// The playing index has to be found before the strings are rewritten, since assigning to them can
// release the text the play's name points to. Once the table is rebuilt, the play is pointed at
// the new string with the same index.
void ZORObjectAnimatorActor::BuildAnimationNames(const char* path) {
  // The current play holds a pointer into the table.
  const std::int32_t playing = IndexOfPlayIn(m_actorAnimationNames, ZOR_NUMBER_OF_ACTOR_ANIMATIONS);
  const std::string folder = path ? path : "";
  for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
    m_actorAnimationNames[i] = folder + kActorAnimationEntries[i];
  if (playing >= 0) SetNonLoopingName(m_actorAnimationNames[playing].c_str());
  XQModel* model = GetObject()->GetModel();
  m_hipBoneIndex = model ? model->FindBone(ZOR_BONE_LOOK) : -1;
  SetDefaultPose(m_actorAnimationNames[ZOR_ANIM_STAND].c_str());
}

const char* ZORObjectAnimatorActor::GetActorAnimationEntry(std::int32_t i) {
  return i >= 0 && i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS ? kActorAnimationEntries[i] : nullptr;
}

// The pointer refers to the table's own string, so it holds until BuildAnimationNames runs again.
// An index out of range gives null.
const char* ZORObjectAnimatorActor::GetActorAnimationName(std::int32_t i) const {
  return i >= 0 && i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS ? m_actorAnimationNames[i].c_str() : nullptr;
}

void ZORObjectAnimatorActor::ResetHandles() {
  ZORObjectAnimator::ResetHandles();
  for (std::uint32_t& handle : m_loopingHandles) handle = 0;
  // A relative looping play is known only by its handle.
  m_loopingRelativeActive = 0;
}

void ZORObjectAnimatorActor::PlayNonLooping(const char* name, float delay, const XQMatrix4* start,
                                            const XQVector3* position, std::int32_t flags) {
  m_poseChangePending = false;
  ZORObjectAnimator::PlayNonLooping(name, delay, start, position, flags);
}

std::uint32_t ZORObjectAnimatorActor::PlayLooping(const char* name, float delay, const XQMatrix4* start) {
  m_poseChangePending = false;
  // Every entry goes: the cycles' handles with them.
  for (std::uint32_t& handle : m_loopingHandles) handle = 0;
  // The relative flag is set after this call, because ResetHandles clears it and a reset during
  // the play would undo it. While it is set, UpdateAnimation chooses no cycles and IsBusy reports
  // true.
  const std::uint32_t handle = ZORObjectAnimator::PlayLooping(name, delay, start);
  m_loopingRelativeActive = 1;
  return handle;
}

void ZORObjectAnimatorActor::SetLoopingType(std::uint32_t type) {
  if (type == m_currentLoopingType) return;
  // Has to be worked out before m_currentLoopingType changes. Keeping the handles lets a creep
  // started from a walk take over the walk's phase.
  const bool keepHandles = IsFootType(type) && IsFootType(m_currentLoopingType);
  const std::uint32_t oldStand = m_loopingIndicies[kSlotStand];
  for (int slot = kSlotCreepIdle; slot < ZOR_LOOPING_SLOTS; ++slot) m_loopingIndicies[slot] = 0;
  switch (type) {
    case ZOR_LOOPING_ON_FOOT:
    case ZOR_LOOPING_CREEPING:
      m_loopingIndicies[kSlotStand] = ZOR_ANIM_STAND;
      m_loopingIndicies[kSlotMove] = ZOR_ANIM_WALK;
      m_loopingIndicies[kSlotFastMove] = ZOR_ANIM_RUN;
      m_loopingIndicies[kSlotCreepIdle] = ZOR_ANIM_CREEP_IDLE;
      m_loopingIndicies[kSlotCreep] = ZOR_ANIM_CREEP;
      m_loopingIndicies[kSlotWalkStop] = ZOR_ANIM_WALK_STOP;
      m_loopingIndicies[kSlotRunStop] = ZOR_ANIM_RUN_STOP;
      break;
    case ZOR_LOOPING_STAIRS:
      m_loopingIndicies[kSlotStand] = ZOR_ANIM_STAND;
      m_loopingIndicies[kSlotMove] = ZOR_ANIM_STAIRS_UP;
      m_loopingIndicies[kSlotFastMove] = ZOR_ANIM_STAIRS_DOWN;
      break;
    // Index 0 is the first table entry. For the falling type, UpdateLooping starts the stand slot
    // with index 0, which GetLoopingAnimationName turns into the FALL entry.
    default:
      m_loopingIndicies[kSlotStand] = 0;
      m_loopingIndicies[kSlotMove] = 0;
      m_loopingIndicies[kSlotFastMove] = 0;
      break;
  }
  // The type has to be stored before SetStandDefaultPose, which reads it to decide whether an
  // overridden pose applies. Going from on foot to stairs leaves the stand index at
  // ZOR_ANIM_STAND, so the pose is not read again.
  m_currentLoopingType = type;
  if (type != ZOR_LOOPING_NONE && m_loopingIndicies[kSlotStand] != oldStand) SetStandDefaultPose();
  if (!keepHandles) ResetHandles();
}

void ZORObjectAnimatorActor::SetStandDefaultPose() {
  // An overridden pose stands in for the stand on foot.
  if (m_overriddenPoseAnimation && IsFootType(m_currentLoopingType)) {
    SetDefaultPose(m_overriddenPoseAnimation);
    return;
  }
  SetDefaultPose(GetLoopingAnimationName(m_currentLoopingType, m_loopingIndicies[kSlotStand]));
}

// Null when the object is not a ZORActor; callers have to test for that.
ZORActor* ZORObjectAnimatorActor::GetActor() const {
  return dynamic_cast<ZORActor*>(GetObject());
}

const char* ZORObjectAnimatorActor::GetLoopingAnimationName(std::uint32_t /*type*/,
                                                            std::uint32_t index) const {
  return GetActorAnimationName(static_cast<std::int32_t>(index));
}

// Clears what could disturb the coming play: the pending move request, the creeping type, and a
// walk stop that would otherwise follow once the play ends.
void ZORObjectAnimatorActor::PrepareTablePlay() {
  if (ZORActor* actor = GetActor()) actor->ClearMoveRequest();
  if (m_currentLoopingType == ZOR_LOOPING_CREEPING) SetLoopingType(ZOR_LOOPING_ON_FOOT);
  m_playWalkStopAnimation = 0;
  SetNextBlendTime(0.0f);
}

void ZORObjectAnimatorActor::PlayActorAnimation(std::int32_t i, const XQMatrix4* start,
                                                const XQVector3* position) {
  // The name is checked first so that a bad index leaves the actor's movement and looping type as
  // they were.
  const char* name = GetActorAnimationName(i);
  if (!name) return;
  PrepareTablePlay();
  PlayNonLooping(name, 0.0f, start, position, 0);
}

void ZORObjectAnimatorActor::FinishNonLooping() {
  // Read before the base class ends the play. The pending flag then keeps IsBusy true until the
  // next UpdateAnimation clears it.
  const bool played = m_nonLoopingActive != 0;
  ZORObjectAnimator::FinishNonLooping();
  if (played) m_nonLoopingFinishedPending = true;
}

bool ZORObjectAnimatorActor::IsRunStopPlaying() const {
  XQAnimationControllerSkeleton* controller = Controller();
  const std::uint32_t handle = m_loopingHandles[kSlotRunStop];
  XQAnimationInstance* instance = controller && handle ? controller->GetInstance(handle) : nullptr;
  return instance && (instance->m_status == XQ_ANIMATION_INSTANCE_PLAYING ||
                      instance->m_status == XQ_ANIMATION_INSTANCE_WAITING);
}

// Returns 0 while an earlier run stop is still running, otherwise 1. The non-zero handle left here
// makes UpdateOnFoot hold back the other foot animations until the run stop ends.
int ZORObjectAnimatorActor::StartRunStop() {
  if (IsRunStopPlaying()) return 0;
  SetNextBlendTime(kRunStopBlend);
  m_loopingHandles[kSlotRunStop] = StartAnimation(GetActorAnimationName(ZOR_ANIM_RUN_STOP), 0.0f, false);
  if (XQAnimationControllerSkeleton* controller = Controller()) {
    if (XQAnimationInstance* instance = controller->GetInstance(m_loopingHandles[kSlotRunStop]))
      instance->SetScalar(kRunStopRate);
  }
  // The run stop is this stop: no walk stop follows it.
  m_loopingHandles[kSlotWalkStop] = 0;
  m_playWalkStopAnimation = 0;
  return 1;
}

bool ZORObjectAnimatorActor::IsPlayingNonLooping() const {
  return m_nonLoopingActive != 0;
}

// Gives 2 when the ordinary stand is not in charge: engine animations off, a one-shot play, an
// overridden pose, or a type other than foot, creeping or stairs. Otherwise 1 after a random idle
// was started and 0 while waiting for one.
int ZORObjectAnimatorActor::GetStopState() const {
  if (!AreEngineAnimsEnabled() || IsPlayingNonLooping() || m_overriddenPoseAnimation ||
      (m_currentLoopingType != ZOR_LOOPING_ON_FOOT && m_currentLoopingType != ZOR_LOOPING_STAIRS &&
       m_currentLoopingType != ZOR_LOOPING_CREEPING))
    return 2;
  return m_idleLastState == 1 ? 1 : 0;
}

bool ZORObjectAnimatorActor::IsBusy() const {
  return !AreEngineAnimsEnabled() || IsPlayingNonLooping() || m_loopingRelativeActive != 0 ||
         m_nonLoopingFinishedPending;
}

// m_idleLastState is -1 when idles are off, 0 while the timer runs and 1 once an idle was started.
// Switching on when already on leaves the timer alone. Switching off does not cut short an idle
// that is playing.
void ZORObjectAnimatorActor::EnableIdleAnimations(bool on) {
  if (!on) {
    m_idleLastState = -1;
  } else if (m_idleLastState == -1) {
    // Has to come before RestartIdleTimer, which returns at once while the state is -1.
    m_idleLastState = 0;
    RestartIdleTimer();
  }
}

void ZORObjectAnimatorActor::UseOverriddenPoseAnimation(const char* name) {
  XQ_ASSERT(name);
  if (!name) return;
  XQFreeString(m_overriddenPoseAnimation);
  m_overriddenPoseAnimation = XQStrDup(name);
  XQ_ASSERT(m_overriddenPoseAnimation);
  // With the handle at 0, the next standing update starts the new pose instead of keeping the old
  // stand.
  m_loopingHandles[kSlotStand] = 0;
  // Set here directly because SetLoopingType returns early when the character is already on foot.
  SetDefaultPose(m_overriddenPoseAnimation);
  SetLoopingType(ZOR_LOOPING_ON_FOOT);
  m_poseChangePending = true;
}

// A null m_overriddenPoseAnimation means there is no override, and then nothing happens. During a
// play the change is refused: FinishNonLooping subtracts the default pose's hip offset from the
// hip's travel, so replacing it midway would shift where the character ends up.
void ZORObjectAnimatorActor::UseDefaultPoseAnimation() {
  if (!m_overriddenPoseAnimation) return;
  if (IsPlayingNonLooping() || m_loopingRelativeActive != 0) {
    XQFatalError(
        __FILE__, __LINE__,
        "UseDefaultPoseAnimation(): Unable to modify pose when animating - please move function call to "
        "precede triggering of animation.");
    return;
  }
  XQFreeString(m_overriddenPoseAnimation);
  m_loopingHandles[kSlotStand] = 0;
  SetDefaultPose(GetActorAnimationName(ZOR_ANIM_STAND));
  m_poseChangePending = true;
}

// The draw of -1, 0 or 1 gives a wait of 4.5, 3.5 or 2.5 seconds. Besides resetting the timer,
// this returns the state from 1 to 0, which allows the next idle.
void ZORObjectAnimatorActor::RestartIdleTimer() {
  if (m_idleLastState == -1 || m_overriddenPoseAnimation) return;
  m_idleLastState = 0;
  m_idleTimer = kIdleWait - static_cast<float>(m_random(-1, 1));
}

void ZORObjectAnimatorActor::UpdateIdle(float dt) {
  if (m_idleLastState != 0 || m_overriddenPoseAnimation) return;
  m_idleTimer -= dt;
  if (m_idleTimer >= 0.0f) return;
  std::int32_t idle = ZOR_ANIM_IDLE1 + m_random(0, 1);
  // UpdateAnimation caps the counter at this same 30 seconds, so the test has to include equality.
  // From then on the third idle joins the draw, and the counter starts over when that idle is
  // picked.
  if (m_idleInactiveTime >= kMaxIdleInactiveTime) {
    idle = ZOR_ANIM_IDLE1 + m_random(0, 2);
    if (idle == ZOR_ANIM_IDLE3) m_idleInactiveTime = 0.0f;
  }
  SetNextBlendTime(0.0f);
  // The idle borrows the stand's slot and does not loop. When it ends, UpdateStanding finds no
  // live entry there, starts the stand again and restarts the timer.
  m_loopingHandles[kSlotStand] = StartAnimation(GetActorAnimationName(idle), 0.0f, false);
  m_idleLastState = 1;
}

void ZORObjectAnimatorActor::UpdateStanding(float dt) {
  XQAnimationControllerSkeleton* controller = Controller();
  const std::uint32_t handle = m_loopingHandles[kSlotStand];
  const XQAnimationInstance* stand = controller && handle ? controller->GetInstance(handle) : nullptr;
  if (stand && (stand->m_status == XQ_ANIMATION_INSTANCE_PLAYING ||
                stand->m_status == XQ_ANIMATION_INSTANCE_WAITING)) {
    UpdateIdle(dt);
    return;
  }
  SetNextBlendTime(m_overriddenPoseAnimation ? 0.0f : kStandBlend);
  m_loopingHandles[kSlotStand] = StartAnimation(
      m_overriddenPoseAnimation ? m_overriddenPoseAnimation : GetActorAnimationName(ZOR_ANIM_STAND), 0.0f,
      true);
  RestartIdleTimer();
}

// Gives null for a handle of 0, a missing controller, or an entry that is neither playing nor
// waiting. Waiting counts as live, so an animation that has yet to begin is not started twice.
XQAnimationInstance* ZORObjectAnimatorActor::LiveInstance(std::uint32_t handle) const {
  XQAnimationControllerSkeleton* controller = Controller();
  XQAnimationInstance* instance = controller && handle ? controller->GetInstance(handle) : nullptr;
  return instance && (instance->m_status == XQ_ANIMATION_INSTANCE_PLAYING ||
                      instance->m_status == XQ_ANIMATION_INSTANCE_WAITING)
             ? instance
             : nullptr;
}

// Starts a looping animation in a slot, or returns the one already live there; blend and phase
// matter just at the start. The first live slot in phaseFrom overrides phase, and -1 ends that
// list. A walk at 0.6 of its cycle that becomes a run therefore starts the run at 0.6, keeping the
// feet in step.
XQAnimationInstance* ZORObjectAnimatorActor::StartCycle(int slot, std::int32_t animation,
                                                        const int (&phaseFrom)[2], float blend, float phase) {
  if (XQAnimationInstance* playing = LiveInstance(m_loopingHandles[slot])) return playing;
  for (const int from : phaseFrom) {
    if (from < 0) break;
    if (const XQAnimationInstance* other = LiveInstance(m_loopingHandles[from])) {
      phase = other->GetProgress();
      break;
    }
  }
  SetNextBlendTime(blend);
  // The new handle is held in a local because the loop below clears the slots, the target among
  // them. The phase was read above for the same reason.
  const std::uint32_t handle = StartAnimation(
      GetLoopingAnimationName(m_currentLoopingType, static_cast<std::uint32_t>(animation)), 0.0f, true);
  // One cycle at a time: the others fade out under the controller.
  for (const int other : {kSlotStand, kSlotMove, kSlotFastMove, kSlotCreepIdle, kSlotCreep, kSlotWalkStop})
    m_loopingHandles[other] = 0;
  m_loopingHandles[slot] = handle;
  // Null when the start gave no live entry, so callers test the result before setting its rate.
  XQAnimationInstance* instance = LiveInstance(handle);
  if (instance) instance->SetPositionNormalised(phase);
  return instance;
}

// Falls back to the default constants when the object is not an actor or has none of its own.
const ZORCharacterConstantsEntry& ZORObjectAnimatorActor::Constants() const {
  const ZORActor* actor = GetActor();
  if (actor && actor->GetCharacterConstants()) return *actor->GetCharacterConstants();
  return ZORCharacterConstants::Instance().GetDefault();
}

std::int32_t ZORObjectAnimatorActor::LoopingIndex(int slot) const {
  return static_cast<std::int32_t>(m_loopingIndicies[slot]);
}

// Decides in a fixed order: a run stop in progress wins over everything, then standing with an
// optional walk stop, then walking or running. Speed has no effect until the run stop has ended.
void ZORObjectAnimatorActor::UpdateOnFoot(float dt, float speed) {
  if (m_loopingHandles[kSlotRunStop] != 0) {
    if (IsRunStopPlaying()) return;
    // The run stop ended: the stand takes over.
    m_loopingHandles[kSlotRunStop] = 0;
    if (!LiveInstance(m_loopingHandles[kSlotStand])) {
      SetNextBlendTime(kStandBlend);
      m_loopingHandles[kSlotStand] = StartAnimation(
          m_overriddenPoseAnimation ? m_overriddenPoseAnimation : GetActorAnimationName(ZOR_ANIM_STAND), 0.0f,
          true);
      RestartIdleTimer();
    }
    return;
  }
  if (speed < kStandSpeed) {
    m_stood = 1;
    // Moving frames set this flag, so the walk stop plays once per halt. It is cleared below, and
    // later standing frames go on to the stand.
    if (m_playWalkStopAnimation != 0) {
      if (!LiveInstance(m_loopingHandles[kSlotWalkStop])) {
        SetNextBlendTime(kWalkStopBlend);
        const std::uint32_t handle =
            StartAnimation(GetActorAnimationName(LoopingIndex(kSlotWalkStop)), 0.0f, false);
        // The old cycles are forgotten after the stop has started, so the next walk begins a new
        // entry instead of finding the old one live.
        for (std::uint32_t& cycle : m_loopingHandles) cycle = 0;
        m_loopingHandles[kSlotWalkStop] = handle;
      }
      m_playWalkStopAnimation = 0;
      return;
    }
    // The stand waits for the walk stop to finish.
    if (LiveInstance(m_loopingHandles[kSlotWalkStop])) return;
    UpdateStanding(dt);
    return;
  }
  const ZORCharacterConstantsEntry& constants = Constants();
  XQAnimationInstance* cycle = nullptr;
  float top = constants.m_topSpeedWalking;
  if (speed <= constants.m_topSpeedWalking) {
    // Has to be asked before StartCycle, which clears the stand's handle. The opening phase then
    // applies, since no moving cycle is live to give its own.
    const bool fromStand = LiveInstance(m_loopingHandles[kSlotStand]) != nullptr;
    cycle = StartCycle(kSlotMove, LoopingIndex(kSlotMove), {kSlotFastMove, kSlotCreep},
                       fromStand ? kStandBlend : kCycleBlend, fromStand ? kPhaseFromStand : 0.0f);
  } else {
    top = constants.m_topSpeedRunning;
    cycle =
        StartCycle(kSlotFastMove, LoopingIndex(kSlotFastMove), {kSlotMove, kSlotCreep}, kCycleBlend, 0.0f);
  }
  // The rate follows the speed so that the feet match the ground. With top speeds of 2 walking and
  // 5 running, a speed of 1 walks at rate 0.5 and a speed of 2.5 runs at rate 0.5.
  if (cycle) cycle->SetScalar(speed / top);
  m_playWalkStopAnimation = 1;
  RestartIdleTimer();
}

void ZORObjectAnimatorActor::UpdateCreeping(float speed) {
  if (speed < kStandSpeed) {
    m_stood = 1;
    StartCycle(kSlotCreepIdle, LoopingIndex(kSlotCreepIdle), {-1, -1}, kStandBlend, 0.0f);
  } else {
    // Read before StartCycle clears the creep idle's handle.
    const bool fromIdle = LiveInstance(m_loopingHandles[kSlotCreepIdle]) != nullptr;
    XQAnimationInstance* cycle = StartCycle(kSlotCreep, LoopingIndex(kSlotCreep), {kSlotFastMove, kSlotMove},
                                            fromIdle ? kStandBlend : kCycleBlend, 0.0f);
    if (cycle) cycle->SetScalar(speed / Constants().m_topSpeedCreeping);
  }
  if (LiveInstance(m_loopingHandles[kSlotCreepIdle])) m_creepBlending = 1;
}

// The sign of the speed gives the direction: positive plays the up cycle, negative the down cycle.
// Hence the standing test uses the magnitude.
void ZORObjectAnimatorActor::UpdateOnStairs(float speed) {
  if (std::fabs(speed) < kStandSpeed) {
    StartCycle(kSlotStand, LoopingIndex(kSlotStand), {-1, -1}, kStandBlend, 0.0f);
    return;
  }
  const ZORActor* actor = GetActor();
  float phase = actor ? actor->m_stairPositionModulus : 0.0f;
  // The actor keeps it within 0..1; a restored value may not be.
  phase = std::isfinite(phase) ? std::clamp(phase, 0.0f, 1.0f) : 0.0f;
  const bool fromStand = LiveInstance(m_loopingHandles[kSlotStand]) != nullptr;
  const int slot = speed > 0.0f ? kSlotMove : kSlotFastMove;
  // No slot passes on its phase here, because the position on the stairs sets it.
  XQAnimationInstance* cycle =
      StartCycle(slot, LoopingIndex(slot), {-1, -1}, fromStand ? kStandBlend : kCycleBlend, phase);
  if (!cycle) return;
  // The steps, not the clock, move the stair cycle.
  cycle->SetScalar(0.0f);
  // Repeated each frame, because StartCycle applies the phase just to a cycle it starts, and with
  // a rate of 0 the cycle would otherwise stand still.
  cycle->SetPositionNormalised(phase);
}

void ZORObjectAnimatorActor::UpdateLooping(float dt, float speed) {
  switch (m_currentLoopingType) {
    case ZOR_LOOPING_NONE:
      break;
    case ZOR_LOOPING_ON_FOOT:
      UpdateOnFoot(dt, speed);
      break;
    case ZOR_LOOPING_CREEPING:
      UpdateCreeping(speed);
      break;
    case ZOR_LOOPING_STAIRS:
      UpdateOnStairs(speed);
      break;
    case ZOR_LOOPING_FALLING:
      StartCycle(kSlotStand, LoopingIndex(kSlotStand), {-1, -1}, kStandBlend, 0.0f);
      break;
    default:
      UpdateOtherLooping(dt, speed);
      break;
  }
}

// Call once per frame. The flags cleared at the top describe a single frame, and the chosen path
// sets them again.
void ZORObjectAnimatorActor::UpdateAnimation(float dt, float speed) {
  m_idleInactiveTime = std::min(m_idleInactiveTime + dt, kMaxIdleInactiveTime);
  m_stood = 0;
  m_creepBlending = 0;
  m_nonLoopingFinishedPending = false;
  XQAnimationControllerSkeleton* controller = Controller();
  // The early return leaves m_poseChangePending set, so a waiting pose change survives until the
  // looping animations are back in charge.
  if (!AreEngineAnimsEnabled() || m_loopingRelativeActive != 0) {
    if (controller) controller->Update(dt);
    return;
  }
  if (IsPlayingNonLooping()) {
    // Update can finish the play. The cycles are then started with a time step of 0, since this
    // frame's time has already been spent.
    Update(dt);
    // Just finished: the looping animations take over at once.
    if (!IsPlayingNonLooping()) UpdateLooping(0.0f, speed);
  } else {
    // The cycle is chosen before the advance, so a newly started one already moves by this frame's
    // time.
    UpdateLooping(dt, speed);
    Update(dt);
  }
  // The new pose is on (a moving character takes it when it next stands).
  m_poseChangePending = false;
}
