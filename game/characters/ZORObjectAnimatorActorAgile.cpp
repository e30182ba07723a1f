/*
 * Adds box, climbing, ladder, railing, hanging and sidestep animations to the walking character's
 * animator, all driven by one constant table of file names and play flags. One-shot plays go
 * through PlayAgileAnimation and end in FinishNonLooping. Looping motion is chosen by
 * SetLoopingType, which stores table indices that UpdateOtherLooping later turns into running
 * animations. BuildAnimationNames has to run before either kind can play a real file, since the
 * full names are empty until then. The index overrides let saves tell agile entries from standard
 * ones, and anything not agile falls through to the base class.
 */
#include "game/characters/ZORObjectAnimatorActorAgile.h"

#include "game/characters/ZORActor.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQRouter.h"

namespace {

struct AgileEntry {
  const char* entry;
  std::int32_t flags;
};

// Rows are reached by ZORAgileAnimation value, so their order must match the enum: row 22 is
// HANG_TO_FALL. Saved indices are these positions too, so reordering changes what existing saves
// mean. A missing row would leave a null entry, which the string concatenation in
// BuildAnimationNames cannot take.
constexpr AgileEntry kAgileEntries[ZOR_NUMBER_OF_AGILE_ANIMATIONS] = {
    {"BOXES\\BOX_IDLE.QPC", 0},
    {"BOXES\\BOX_TO_STAND.QPC", 0},
    {"BOXES\\PULL_BOX.QPC", 0},
    {"BOXES\\PULL_BOX_FAIL.QPC", 0},
    {"BOXES\\PUSH_BOX.QPC", 0},
    {"BOXES\\PUSH_BOX_FAIL.QPC", 0},
    {"BOXES\\PUSH_BOX_HIGH.QPC", 0},
    {"BOXES\\PUSH_BOX_HIGH_FAIL.QPC", 0},
    {"BOXES\\STAND_TO_BOX.QPC", 2},
    {"CLIMBING\\CLIMB_TO_HANG.QPC", 0},
    {"CLIMBING\\CLIMB05.QPC", 3},
    {"CLIMBING\\CLIMB10.QPC", 3},
    {"CLIMBING\\CLIMB15.QPC", 3},
    {"CLIMBING\\CLIMB20.QPC", 3},
    {"CLIMBING\\HANG.QPC", 0},
    {"CLIMBING\\HANG_TO_CLIMB.QPC", 0},
    {"DROPPING\\DROP_TO_HANG.QPC", 1},
    {"DROPPING\\DROP05.QPC", 1},
    {"DROPPING\\DROP10.QPC", 1},
    {"DROPPING\\DROP15.QPC", 1},
    {"DROPPING\\DROP20.QPC", 1},
    {"DROPPING\\HANG_TO_DROP.QPC", 1},
    {"DROPPING\\HANG_TO_FALL.QPC", 1},
    {"JUMPING\\JUMP.QPC", 1},
    {"LADDERS\\LADDER_BOTTOM_OFF.QPC", 2},
    {"LADDERS\\LADDER_BOTTOM_ON.QPC", 1},
    {"LADDERS\\LADDER_DOWN.QPC", 3},
    {"LADDERS\\LADDER_IDLE.QPC", 1},
    {"LADDERS\\LADDER_TOP_OFF.QPC", 3},
    {"LADDERS\\LADDER_TOP_ON.QPC", 1},
    {"LADDERS\\LADDER_UP.QPC", 1},
    {"MOVING\\RUN_AGAINST_WALL.QPC", 0},
    {"RAILINGS\\DISMOUNT_RAILING.QPC", 1},
    {"RAILINGS\\MOUNT_RAILING.QPC", 1},
    {"RAILINGS\\RAILING_IDLE.QPC", 1},
    {"RAILINGS\\RAILING_LEFT.QPC", 1},
    {"RAILINGS\\RAILING_RIGHT.QPC", 1},
    {"SHIMMYING\\SHIMMY_INSIDE_LEFT.QPC", 3},
    {"SHIMMYING\\SHIMMY_INSIDE_RIGHT.QPC", 3},
    {"SHIMMYING\\SHIMMY_LEFT.QPC", 1},
    {"SHIMMYING\\SHIMMY_OUTSIDE_LEFT.QPC", 1},
    {"SHIMMYING\\SHIMMY_OUTSIDE_RIGHT.QPC", 1},
    {"SHIMMYING\\SHIMMY_RIGHT.QPC", 1},
    {"SHIMMYING\\SHIMMY_SHUFFLE.QPC", 1},
    {"SIDESTEPPING\\SIDESTEP_IDLE.QPC", 0},
    {"SIDESTEPPING\\SIDESTEP_INSIDE_LEFT.QPC", 3},
    {"SIDESTEPPING\\SIDESTEP_INSIDE_RIGHT.QPC", 3},
    {"SIDESTEPPING\\SIDESTEP_LEFT.QPC", 1},
    {"SIDESTEPPING\\SIDESTEP_OUTSIDE_LEFT.QPC", 3},
    {"SIDESTEPPING\\SIDESTEP_OUTSIDE_RIGHT.QPC", 3},
    {"SIDESTEPPING\\SIDESTEP_RIGHT.QPC", 1},
    {"SIDESTEPPING\\SIDESTEP_SHUFFLE.QPC", 1},
    {"SIDESTEPPING\\SIDESTEP_TO_STAND.QPC", 1},
    {"SIDESTEPPING\\STAND_TO_SIDESTEP.QPC", 1},
};

// The idle and the shuffle of each agile looping type.
struct AgileLooping {
  std::uint32_t type;
  std::int32_t idle;
  std::int32_t shuffle;
};

// Ladder, railing and box have no shuffle of their own and name BOX_IDLE, index 0, in that column.
// A type listed here counts as agile everywhere, because IsAgileLoopingType and SetLoopingType
// both search this array.
constexpr AgileLooping kAgileLooping[] = {
    {ZOR_LOOPING_HANGING, ZOR_AGILE_HANG, ZOR_AGILE_SHIMMY_SHUFFLE},
    {ZOR_LOOPING_LADDER, ZOR_AGILE_LADDER_IDLE, ZOR_AGILE_BOX_IDLE},
    {ZOR_LOOPING_RAILING, ZOR_AGILE_RAILING_IDLE, ZOR_AGILE_BOX_IDLE},
    {ZOR_LOOPING_SIDESTEP, ZOR_AGILE_SIDESTEP_IDLE, ZOR_AGILE_SIDESTEP_SHUFFLE},
    {ZOR_LOOPING_BOX, ZOR_AGILE_BOX_IDLE, ZOR_AGILE_BOX_IDLE},
};

constexpr float kAgileBlend = 0.25f;
constexpr float kHangingShuffleRate = 1.5f;
// The push of a finished fall from a hang: backwards and down.
constexpr float kFallBackSpeed = -1.7f;
constexpr float kFallDownSpeed = -4.0f;

}  // namespace

ZORObjectAnimatorActorAgile::ZORObjectAnimatorActorAgile(XQObjectForSetsRW* object)
    : ZORObjectAnimatorActor(object) {}

ZORObjectAnimatorActorAgile::~ZORObjectAnimatorActorAgile() = default;

// Types are compared for equality although their values are single bits, so a combination of two
// of them is not agile.
bool ZORObjectAnimatorActorAgile::IsAgileLoopingType(std::uint32_t type) {
  for (const AgileLooping& looping : kAgileLooping)
    if (looping.type == type) return true;
  return false;
}

const char* ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(std::int32_t i) {
  return i >= 0 && i < ZOR_NUMBER_OF_AGILE_ANIMATIONS ? kAgileEntries[i].entry : nullptr;
}

std::int32_t ZORObjectAnimatorActorAgile::GetAgileAnimationFlags(std::int32_t i) {
  return i >= 0 && i < ZOR_NUMBER_OF_AGILE_ANIMATIONS ? kAgileEntries[i].flags : 0;
}

// The pointer refers to the member string's own buffer and holds only until BuildAnimationNames
// assigns the names again.
const char* ZORObjectAnimatorActorAgile::GetAgileAnimationName(std::int32_t i) const {
  return i >= 0 && i < ZOR_NUMBER_OF_AGILE_ANIMATIONS ? m_actorAgileAnimationNames[i].c_str() : nullptr;
}

void ZORObjectAnimatorActorAgile::BuildAnimationNames(const char* path) {
  // The current play holds a pointer into the table.
  const std::int32_t playing = IndexOfPlayIn(m_actorAgileAnimationNames, ZOR_NUMBER_OF_AGILE_ANIMATIONS);
  const std::string folder = path ? path : "";
  for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
    m_actorAgileAnimationNames[i] = folder + kAgileEntries[i].entry;
  // Done after the whole table is rewritten, because assigning a string may move its buffer and
  // leave the play's old pointer dangling.
  if (playing >= 0) SetNonLoopingName(m_actorAgileAnimationNames[playing].c_str());
  // The standard names last: they set the default pose from the stand.
  ZORObjectAnimatorActor::BuildAnimationNames(path);
}

// The standard table is asked first, and an agile match is marked with bit 30 to keep the two
// ranges apart. HANG_TO_FALL, 22 or 0x16, is saved as 0x40000016, while standard index 8 stays 8.
std::int32_t ZORObjectAnimatorActorAgile::GetNonLoopingNameIndex() {
  const std::int32_t standard = ZORObjectAnimatorActor::GetNonLoopingNameIndex();
  if (standard >= 0) return standard;
  const std::int32_t agile = IndexOfPlayIn(m_actorAgileAnimationNames, ZOR_NUMBER_OF_AGILE_ANIMATIONS);
  return agile >= 0 ? agile | ZOR_AGILE_SAVE_BIT : -1;
}

bool ZORObjectAnimatorActorAgile::IsValidNonLoopingIndex(std::int32_t index) const {
  if (ZORObjectAnimatorActor::IsValidNonLoopingIndex(index)) return true;
  if ((index & ZOR_AGILE_SAVE_BIT) == 0) return false;
  // Clearing the bit leaves the sign alone, so a negative index that happens to have the bit set
  // stays negative and is refused below. 0x40000035 gives 53 and passes; 0x40000036 gives 54 and
  // fails.
  const std::int32_t agile = index & ~ZOR_AGILE_SAVE_BIT;
  return agile >= 0 && agile < ZOR_NUMBER_OF_AGILE_ANIMATIONS;
}

const char* ZORObjectAnimatorActorAgile::GetNonLoopingNameOfIndex(std::int32_t index) const {
  // The sign test is needed because -1, meaning no animation, has every bit set and would
  // otherwise look agile.
  if (index >= 0 && (index & ZOR_AGILE_SAVE_BIT) != 0)
    return GetAgileAnimationName(index & ~ZOR_AGILE_SAVE_BIT);
  return ZORObjectAnimatorActor::GetNonLoopingNameOfIndex(index);
}

std::int32_t ZORObjectAnimatorActorAgile::GetNonLoopingFlagsOfIndex(std::int32_t index) const {
  if (index >= 0 && (index & ZOR_AGILE_SAVE_BIT) != 0)
    return GetAgileAnimationFlags(index & ~ZOR_AGILE_SAVE_BIT);
  return ZORObjectAnimatorActor::GetNonLoopingFlagsOfIndex(index);
}

const char* ZORObjectAnimatorActorAgile::GetLoopingAnimationName(std::uint32_t type,
                                                                 std::uint32_t index) const {
  if (IsAgileLoopingType(type)) return GetAgileAnimationName(static_cast<std::int32_t>(index));
  return ZORObjectAnimatorActor::GetLoopingAnimationName(type, index);
}

std::uint32_t ZORObjectAnimatorActorAgile::GetLoopingTableSize(std::uint32_t type) const {
  // The limit must belong to the same table that GetLoopingAnimationName reads for this type:
  // index 43 is valid while hanging but past the end of the 14 standard entries.
  if (IsAgileLoopingType(type)) return ZOR_NUMBER_OF_AGILE_ANIMATIONS;
  return ZORObjectAnimatorActor::GetLoopingTableSize(type);
}

void ZORObjectAnimatorActorAgile::SetLoopingType(std::uint32_t type) {
  // Setting the current type again keeps the handles, so a running cycle is not restarted.
  if (type == m_currentLoopingType) return;
  const AgileLooping* agile = nullptr;
  for (const AgileLooping& looping : kAgileLooping)
    if (looping.type == type) agile = &looping;
  if (!agile) {
    ZORObjectAnimatorActor::SetLoopingType(type);
    return;
  }
  const std::uint32_t oldStand = m_loopingIndicies[ZOR_SLOT_STAND];
  // Indices left from the previous type may refer to the standard table, so every slot is cleared
  // before the two used here are filled. Zero is in range for both tables.
  for (std::uint32_t& index : m_loopingIndicies) index = 0;
  m_loopingIndicies[ZOR_SLOT_STAND] = static_cast<std::uint32_t>(agile->idle);
  m_loopingIndicies[ZOR_SLOT_MOVE] = static_cast<std::uint32_t>(agile->shuffle);
  // Set before SetStandDefaultPose, which picks the stand of the current type.
  m_currentLoopingType = type;
  if (m_loopingIndicies[ZOR_SLOT_STAND] != oldStand) SetStandDefaultPose();
  ResetHandles();
}

void ZORObjectAnimatorActorAgile::UpdateOtherLooping(float /*dt*/, float speed) {
  if (!IsAgileLoopingType(m_currentLoopingType)) return;
  // Only the sign of the speed matters: -0.5 selects the shuffle, while 0 and 2 both select the
  // idle.
  const int slot = speed < 0.0f ? ZOR_SLOT_MOVE : ZOR_SLOT_STAND;
  // While the wanted cycle is live nothing is started, so calling this each frame does not restart
  // it. When the speed changes sign the other slot's handle is 0, and a new cycle begins.
  if (LiveInstance(m_loopingHandles[slot])) return;
  SetNextBlendTime(kAgileBlend);
  const std::uint32_t handle =
      StartAnimation(GetLoopingAnimationName(m_currentLoopingType, m_loopingIndicies[slot]), 0.0f, true);
  // One of the two at a time: the other fades out under the controller.
  m_loopingHandles[ZOR_SLOT_STAND] = 0;
  m_loopingHandles[ZOR_SLOT_MOVE] = 0;
  m_loopingHandles[slot] = handle;
  // The handle may yield no instance, hence the null test before the rate is set. The sidestep
  // shuffle keeps its default rate.
  XQAnimationInstance* instance = LiveInstance(handle);
  if (instance && slot == ZOR_SLOT_MOVE && m_currentLoopingType == ZOR_LOOPING_HANGING)
    instance->SetScalar(kHangingShuffleRate);
}

void ZORObjectAnimatorActorAgile::PlayAgileAnimation(std::int32_t i, const XQMatrix4* start,
                                                     const XQVector3* position) {
  const char* name = GetAgileAnimationName(i);
  // An index outside the table leaves before the move request, looping type or router is touched.
  if (!name) return;
  // Must come before the play, which uses the blend of 0 set here.
  PrepareTablePlay();
  if (XQRouter* router = GetObject()->m_router) router->m_routingType = XQ_ROUTE_IDLE;
  PlayNonLooping(name, 0.0f, start, position, GetAgileAnimationFlags(i));
}

void ZORObjectAnimatorActorAgile::FinishNonLooping() {
  // Read before the base finish, which ends the play whose name is compared.
  const bool fellFromHang =
      IndexOfPlayIn(m_actorAgileAnimationNames, ZOR_NUMBER_OF_AGILE_ANIMATIONS) == ZOR_AGILE_HANG_TO_FALL;
  ZORObjectAnimatorActor::FinishNonLooping();
  ZORActor* actor = GetActor();
  if (!fellFromHang || !actor) return;
  // The actor took its final transform (and stopped) above.
  const XQVector3 facing = GetObject()->GetLocalTransform().at;
  // Added to the velocity rather than assigned. Facing (0.6, 0, 0.8) adds -1.02 to x and -1.36 to
  // z, while y gets -4 whatever the facing.
  actor->m_velocity.x += facing.x * kFallBackSpeed;
  actor->m_velocity.y += kFallDownSpeed;
  actor->m_velocity.z += facing.z * kFallBackSpeed;
}
