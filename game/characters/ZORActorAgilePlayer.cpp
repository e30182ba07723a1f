/*
 * Steers the player character, starts its agile moves and places its feet on uneven floors. Update
 * turns the input values into move and turn requests before the base class moves the body, and
 * leaves them alone while a router is at work. During a walk, CheckAutoAgileAction weighs what the
 * base class says is possible against the wanted end position and the wall in front, and its
 * result tells the walk whether to stop. UpdateLegIK probes the floor under both feet, bends the
 * legs through SolveLeg and SolveKnee, and leaves the planted state and lowest floor height for
 * ProbeFloorHeight to read. SetModel has to come before leg placement, since it measures the foot
 * offset that the ankle targets are built on.
 */
#include "game/characters/ZORActorAgilePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/common/QyQuaternion.h"
#include "engine/scene/QyAnimChannelState.h"
#include "game/characters/ZORAIUtilities.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "game/characters/ZORRouterActor.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/input/XQInput.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// The wall margin of `CrossesCollidingWall`.
constexpr float kWallMargin = 0.15f;
// Grabbing limits climbs to moves this many degrees from head-on.
constexpr float kGrabClimbAngle = 30.0f;
// The cursor markup of a ladder.
constexpr std::uint32_t kLadderMarkup = 0x800;
// Markup of a grab spot: walks to it start no other action.
constexpr std::int32_t kGrabSpotMarkup = 0x4000;
// A jump with other actions possible needs the target at this height.
constexpr float kJumpHeightTolerance = 0.1f;
// Leaving sidestep or a railing: the target ahead, at most this far aside.
constexpr float kLeaveAside = 0.5f;
// How near, across the floor, a hanging player's target must be to act.
constexpr float kHangingReach = 1.0f;
// How fast the floor height follows the planted feet (m/s).
constexpr float kFeetFollowRate = 4.0f;
constexpr float kShrugBlendTime = 0.2f;

// Null when there is no logic module or when it is of another type, so callers test the result
// before using it.
ZORLogic* GameLogic() {
  return dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule());
}

// Without a platform or a file object the answer is false, so a caller treats the file as missing.
// The file object is destroyed on return.
bool FileExists(const std::string& name) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(name.c_str());
  return file->Exists();
}

// Used for the climb test: a ledge triangle counts as below the target as soon as its lowest
// corner is.
float LowestY(const XQCollisionTriangle& triangle) {
  return std::min({triangle.m_vertices[0].y, triangle.m_vertices[1].y, triangle.m_vertices[2].y});
}

// The counterpart for drops: one corner above the target is enough.
float HighestY(const XQCollisionTriangle& triangle) {
  return std::max({triangle.m_vertices[0].y, triangle.m_vertices[1].y, triangle.m_vertices[2].y});
}

}  // namespace

ZORActorAgilePlayer::ZORActorAgilePlayer(std::int32_t sphereCount, float collisionSphereRadius,
                                         float barrierSphereRadius)
    : ZORActorAgile(collisionSphereRadius, barrierSphereRadius) {
  m_type = ZOR_TYPE_AGILE_PLAYER;
  // At least one slot must exist, because SetCollisionModel takes the front of the array as the
  // character's main collision sphere.
  if (sphereCount < 1) {
    XQDebugLine("ZORActorAgilePlayer: fewer than one collision sphere asked for; using 3\n");
    sphereCount = 3;
  }
  m_sphereCount = sphereCount;
  // The slots stay null until SetCollisionModel fills them; the array's size, not m_sphereCount,
  // drives the later loops.
  m_collisionSphereArray.assign(static_cast<std::size_t>(sphereCount), nullptr);
}

// Looks up the three left leg bones in order and stops at the first one missing. A null model is
// still passed to the base class, but the old foot offset is then kept.
void ZORActorAgilePlayer::SetModel(XQModel* model) {
  ZORActorAgile::SetModel(model);
  if (!model) return;
  const char* name = model->GetName() ? model->GetName() : "";
  struct Bone {
    std::int32_t id;
    const char* what;
  };
  std::int32_t foot = -1;
  for (const Bone& bone :
       {Bone{ZOR_BONE_LEFT_UPPER_LEG, "left upper leg bone"},
        Bone{ZOR_BONE_LEFT_LOWER_LEG, "left lower leg bone"}, Bone{ZOR_BONE_LEFT_FOOT, "left foot bone"}}) {
    const std::int32_t index = model->FindBone(bone.id);
    if (index < 0) {
      XQFatalError(__FILE__, __LINE__, "%s: player model \"%s\" has no %s (bone id %u)",
                   "ZORActorAgilePlayer::SetModel", name, bone.what, static_cast<unsigned>(bone.id));
      return;
    }
    // Overwritten on each pass, so after the loop it holds the last bone of the list, the left
    // foot. Reordering the list would change which bone is measured below.
    foot = index;
  }
  XQMatrix4 matrix;
  model->GetBoneModelMatrix(foot, matrix);
  // UpdateLegIK adds this to a foot's floor height, because the solver aims the ankle joint and
  // not the sole. With an offset of 0.1 and a floor at 2.0 the ankle is sent to 2.1. The left
  // foot's value serves both legs.
  m_footHeightOffset = matrix.pos.y;
}

XQSaveItems& ZORActorAgilePlayer::GetSaveItems() {
  using Items = XQSaveItemsT<ZORActorAgilePlayer>;
  static Items items(&ZORActorAgile::GetSaveItems(), "ZORActorAgilePlayer");
  // The list is static and shared by all players, so it is filled on the first call only; without
  // the test each call would append the items again.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_permitLegIK, "m_permitLegIK", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_characterRelativeMove,
                                                    "m_characterRelativeMove", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_activityDefinitionMask,
                                                    "m_activityDefinitionMask", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgilePlayer::m_wallFlags, "m_wallFlags", -1);
    items.AddSingleItem<Items::TypeEnum<PathEvent>>(&ZORActorAgilePlayer::m_pathEvent, "m_pathEvent", -1);
    // A pointer means nothing in a later session, so only whether it is set goes through the
    // accessors, and SetCallbackSet finds the map again.
    items.AddVirtItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::GetCallbackSet,
                                                  &ZORActorAgilePlayer::SetCallbackSet, "Callback(Virt)", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_canrun, "m_canrun", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_cancreep, "m_cancreep", -1);
  }
  return items;
}

// Restores the callback from its saved flag: nonzero takes the interact map of the running game
// logic, while zero, or a missing logic module, gives null.
void ZORActorAgilePlayer::SetCallbackSet(std::uint32_t set) {
  ZORLogic* logic = set != 0 ? GameLogic() : nullptr;
  m_callback = logic ? logic->GetPointInteractMap() : nullptr;
}

void ZORActorAgilePlayer::NotifyRouteEnded() {
  ZORPointInteractMap* callback = m_callback;
  if (!callback) return;
  // Cleared before the call, so that a callback which leads back here is not told twice, and one
  // which registers a new callback does not have it wiped afterwards.
  m_callback = nullptr;
  callback->OnRouteFinished();
}

// Gives up without a sound or message at the first condition that fails: no animator, the wrong
// looping type, a busy animator, no player part, no animation for the tag, or no file on disk.
void ZORActorAgilePlayer::Shrug() {
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator) return;
  const std::uint32_t looping = animator->GetLoopingType();
  if ((looping != ZOR_LOOPING_ON_FOOT && looping != ZOR_LOOPING_CREEPING) || animator->IsBusy()) return;
  ZORLogic* logic = GameLogic();
  ZORLogicCore* core = logic ? logic->GetZORCore() : nullptr;
  ZORLogicObjectActorPlayer* part = core ? core->GetPlayerActor() : nullptr;
  if (!part || !core) return;
  const char* tagFile = core->FindAnimationFileForTag(part->GetOwnerLogicObject(), "shrug");
  if (!tagFile) return;
  const std::string file = std::string(tagFile) + ".QPC";
  if (!FileExists(file)) return;
  // Set ahead of PlayNonLooping, as it applies to the next animation started.
  animator->SetNextBlendTime(kShrugBlendTime);
  // The animator keeps the name it plays: it is pooled, as the tag's is.
  animator->PlayNonLooping(core->PoolString(file.c_str()), 0.0f, nullptr, nullptr, 0);
}

// Works on signed distances from the wall's line, seen from above: a and b cross it when their
// distances have opposite signs. The line is endless here, as the wall's width is not tested.
bool ZORActorAgilePlayer::CrossesCollidingWall(const XQVector3& a, const XQVector3& b, bool margin,
                                               float maxAngle) const {
  const VerticalWallData& wall = m_collidingVerticalWall;
  const XQVector3& direction = wall.m_rightVector;
  // W = direction x up, over x and z.
  const float wx = -direction.z;
  const float wz = direction.x;
  const XQVector3& point = wall.m_topLeftVertex;
  const float sA = wx * (a.x - point.x) + wz * (a.z - point.z);
  const float sB = wx * (b.x - point.x) + wz * (b.z - point.z);
  // Zero counts as the positive side, so a point exactly on the line is apart only from points
  // with a negative distance.
  const auto apart = [](float p, float q) { return (p < 0.0f) != (q < 0.0f); };
  // The margin shifts the end point both ways. With sA = -0.5 and sB = -0.1 the move stops short
  // of the wall, but sB + 0.15 = 0.05 changes sign, so it still counts as crossing.
  const bool crosses = margin ? apart(sA, sB + kWallMargin) || apart(sA, sB - kWallMargin) : apart(sA, sB);
  if (!crosses || maxAngle == 0.0f) return crosses;
  XQVector3 along(direction.x, 0.0f, direction.z);
  XQVector3 move(b.x - a.x, 0.0f, b.z - a.z);
  const float alongLength = along.Length();
  const float moveLength = move.Length();
  // A move with no horizontal length (or a wall without a direction) has no
  // angle to the wall: it counts as head-on.
  if (!(alongLength > 0.0f) || !(moveLength > 0.0f)) return true;
  float cosine = (along.x * move.x + along.z * move.z) / (alongLength * moveLength);
  // Rounding can push the quotient slightly past 1, for which acos has no result.
  cosine = std::clamp(cosine, -1.0f, 1.0f);
  float degrees = std::acos(cosine) * 180.0f / 3.14159265358979f;
  // Written as a negated range so that a NaN is caught as well.
  if (!(degrees >= 0.0f && degrees <= 180.0f)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "degs>=0 && degs <= 180");
    return true;
  }
  // A wall line has no front end, so 120 degrees to it is the same slant as 60. After folding, 90
  // means head-on and 0 means along the wall.
  if (degrees > 90.0f) degrees = 180.0f - degrees;
  // With maxAngle 30 the folded angle must be at least 60: a move at 70 degrees to the wall
  // passes, one at 50 is refused. The cap at 90 keeps the threshold from going below zero.
  return !(degrees < 90.0f - std::min(maxAngle, 90.0f));
}

// Tries the actions in a fixed order, first the one chosen from the menu, then climbs and drops,
// then jump, ladder, sidestep and leaving. The target parameter is unused; the tests read
// m_finalPositionWanted, the end of the whole walk.
std::int32_t ZORActorAgilePlayer::CheckAutoAgileAction(const XQVector3& /*target*/) {
  // 1.
  if (!IsPlayerObject()) return 0;
  // 2.
  const bool climbUp = CanGrabClimb();
  // All possibilities are gathered before any action starts, so the later steps judge the state as
  // it was on entry even after a jump or climb has begun.
  const bool dropDown = CanHangDrop();
  const bool ladder = CanClimbLadder();
  const bool grab = CanGrab();
  const bool railing = CanMountRailing();
  const bool jump = CanJump();
  const bool sidestep = CanSidestepTrigger();
  const bool sidestepping = IsSidestepping();
  const bool onRailing = IsOnRailing();
  const bool hanging = IsHanging();
  // Only climb, drop and jump are counted, since these compete for the same wall; the count
  // decides below how strict the jump test is.
  const int count = (climbUp ? 1 : 0) + (dropDown ? 1 : 0) + (jump ? 1 : 0);
  const XQVector3& p = m_workingPosition;
  const XQVector3& t = m_finalPositionWanted;
  // 3.
  ZORLogic* logic = GameLogic();
  const ZORPointInteractMap* map = logic ? logic->GetPointInteractMap() : nullptr;
  // A grab also needs the markup object being touched to be the one picked in the interact map, so
  // that passing another grab spot on the way does not end the walk.
  if ((grab && IsGrabPathEvent() && map && map->GetCurrentTargetObject() == m_collidingMarkupObject) ||
      (railing && m_pathEvent == ZOR_PATH_EVENT_MOUNT_RAILING)) {
    // Used up here; otherwise the same event would stop the next walk as well.
    ClearPathEvent();
    return 1;
  }
  if ((m_wallFlags & kGrabSpotMarkup) != 0) return 0;
  // 4. A climb to hanging lets the walk go on: once hanging, it climbs up.
  if (climbUp || dropDown) {
    // While hanging, the height compared with the target is lowered by half the actor's height;
    // otherwise the working height is used as it is.
    const float y = hanging ? p.y - m_actorHalfHeight : p.y;
    const bool up = climbUp && LowestY(m_climbMarkupTriangle) < t.y && t.y > y;
    // Down needs the target below y and up needs it above, so the two are never true together and
    // a drop cannot follow a climb in the same call.
    const bool down = dropDown && HighestY(m_dropMarkupTriangle) > t.y && t.y < y;
    if (hanging) {
      // Across the floor only: the ledge's top and the floor below lie far
      // above and below the hanging player.
      const float dx = t.x - p.x;
      const float dz = t.z - p.z;
      if (dx * dx + dz * dz < kHangingReach * kHangingReach) {
        if (down) {
          HangDrop();
          return 1;
        }
        // A climb that reports false does not end the check: control goes on to the jump and the
        // later steps.
        if (up && GrabClimb()) return 1;
      }
    } else if (CrossesCollidingWall(p, t, true, grab ? kGrabClimbAngle : 0.0f)) {
      const bool climbed = up && GrabClimb();
      if (down) {
        HangDrop();
        return 1;
      }
      if (climbed) return 1;
    }
  }
  // From here on an action that starts sets the result and the checks carry on, except that
  // leaving a sidestep returns at once.
  std::int32_t result = 0;
  // 5.
  if (jump && CrossesCollidingWall(p, t, false, 0.0f) &&
      (count <= 1 || (t.y - kJumpHeightTolerance < p.y && p.y < t.y + kJumpHeightTolerance))) {
    // When a climb or drop is possible too, the jump is taken only for a target at nearly the same
    // height. With the player at 2.0 a target at 2.05 allows it and one at 2.3 does not. With the
    // jump alone, height plays no part.
    result = 1;
    Jump();
  }
  // 6.
  if (ladder && (ZORCursorPick::Instance().GetStoredHitFlags() & kLadderMarkup) != 0) {
    // No wall crossing is asked for here; the markup stored by the cursor pick shows that a ladder
    // was pointed at.
    result = 1;
    ClimbLadder();
  }
  // 7.
  if (sidestep && CrossesCollidingWall(p, t, true, 0.0f)) {
    result = 1;
    SidestepTrigger();
  }
  // 8.
  if (sidestepping || onRailing) {
    const XQVector3 d(t.x - p.x, t.y - p.y, t.z - p.z);
    const XQVector3& f = m_targetPanVector;
    // up x f = (f.z, 0, -f.x).
    const float ahead = d.x * f.x + d.y * f.y + d.z * f.z;
    // Splits the way to the target into a part along the facing and a part across it. Facing (0,
    // 0, 1) with the target offset (0.3, 0, 2) gives ahead 2 and aside 0.3, within the 0.5 limit,
    // so the player leaves.
    const float aside = d.x * f.z - d.z * f.x;
    if (ahead > 0.0f && std::fabs(aside) < kLeaveAside) {
      if (sidestepping) {
        SidestepOff();
        return 1;
      }
      DismountRailing();
      result = 1;
    }
  }
  // 9.
  return result;
}

// Replaces the probed height while both feet are planted, moving from the current height towards
// the lower foot's floor. Following the lower foot keeps it within reach, while the higher leg
// bends.
float ZORActorAgilePlayer::ProbeFloorHeight(float up, float down) {
  const float probed = ZORActorAgile::ProbeFloorHeight(up, down);
  if (!AreFeetPlanted()) return probed;
  const XQPlatform* platform = XQPlatform::GetPlatform();
  // At a frame time of 0.02 s the body moves by at most 0.08. Without a platform the step is 0 and
  // the height stays put.
  const float step = kFeetFollowRate * (platform ? platform->GetFrameTime() : 0.0f);
  const float from = m_workingPosition.y;
  // The min and max stop the move exactly on the floor height, so it cannot overshoot and swing
  // about it.
  if (m_lowestFootFloorY > from) return std::min(from + step, m_lowestFootFloorY);
  return std::max(from - step, m_lowestFootFloorY);
}

// Expects the previous collision model to have been removed, since both the sphere and the line
// sensor must be null on entry. A null model is attached and nothing is built.
void ZORActorAgilePlayer::SetCollisionModel(XQCollisionModel* model) {
  XQ_ASSERT(!m_collisionSphere);
  XQ_ASSERT(!m_collisionLineSensor);
  // The object's own attachment: the player's level replaces the
  // character's single sphere and the agile line sensor.
  XQObjectForSetsRW::SetCollisionModel(model);  // NOLINT(bugprone-parent-virtual-call)
  if (!model || m_collisionSphere || m_collisionLineSensor) return;
  auto* level = new XQCollisionLevelMathematical;
  for (XQCollisionUnitMathematicalSphere*& sphere : m_collisionSphereArray) {
    sphere = new XQCollisionUnitMathematicalSphere;
    level->AddUnit(sphere);
  }
  // An alias of the lowest sphere for base class code that knows only one; it is not a further
  // unit in the level.
  m_collisionSphere = m_collisionSphereArray.front();
  // Must follow the loop, because placement skips slots that are still null.
  PlaceCollisionSpheres(kSphereStackHeight);
  auto* line = new XQCollisionUnitMathematicalLine;
  line->m_localPoints[0] = XQVector3(0.0f, 2.4f, -0.2f);
  line->m_localPoints[1] = XQVector3(0.0f, 2.4f, 0.6f);
  level->AddUnit(line);
  m_collisionLineSensor = line;
  // The level is handed over only once its units are complete.
  model->SetLevel(level, 0);
}

void ZORActorAgilePlayer::RemoveCollisionModel() {
  // Drops the pointers but keeps the slots, so a later SetCollisionModel builds the same number of
  // spheres again. They are not deleted here, as the level owns them.
  for (XQCollisionUnitMathematicalSphere*& sphere : m_collisionSphereArray) sphere = nullptr;
  ZORActorAgile::RemoveCollisionModel();
}

// With radius 0.4, height 1.85 and three spheres the spacing is (1.85 - 0.8) / 2 = 0.525, which
// puts the centres at 0.4, 0.925 and 1.45. The radius set is 0.5, so the stack reaches 0.1 past
// both ends.
void ZORActorAgilePlayer::PlaceCollisionSpheres(float height) {
  const float r = m_collisionSphereRadius;
  const std::size_t n = m_collisionSphereArray.size();
  // One sphere has no spacing: it sits on the feet.
  const float spacing = n > 1 ? (height - 2.0f * r) / static_cast<float>(n - 1) : 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    XQCollisionUnitMathematicalSphere* sphere = m_collisionSphereArray[i];
    // Lets the function be called while no collision model is attached.
    if (!sphere) continue;
    sphere->m_localCentre = XQVector3(0.0f, r + static_cast<float>(i) * spacing, 0.0f);
    sphere->m_localRadius = r + 0.1f;
  }
}

// Update tests the two separately: without the amount neither is read, and without the heading the
// player moves but keeps its target pan.
void ZORActorAgilePlayer::SetMovementInputs(XQInput* moveAmount, XQInput* moveHeading) {
  m_moveAmountInput = moveAmount;
  m_moveHeadingInput = moveHeading;
}

XQRouter* ZORActorAgilePlayer::CreateRouter() {
  return new ZORRouterActor(this);
}

// Input is applied before the base update, so that a request made here takes effect in the same
// frame.
void ZORActorAgilePlayer::Update(float dt) {
  const bool routing = m_router && m_router->m_routingType != XQ_ROUTE_IDLE;
  if (!routing && m_moveAmountInput) {
    const float amount = m_moveAmountInput->GetValue();
    if (m_moveTypeRequested != 0) {
      // A ladder: the amount is the signed axis of the requested move type.
      m_moveScalar = amount;
    } else {
      // Only a real press cancels; an idle input leaves a path that is still being planned alone.
      if (amount != 0.0f && HasPath()) CancelPathFinding();
      if (m_characterRelativeMove != 0) {
        if (amount != 0.0f) RequestMove(amount, 0.0f);
        // Applied whether or not the player is moving, so it can turn on the spot. The amount is
        // added once per call and is not scaled by dt.
        if (m_turn != 0.0f) m_targetPan += m_turn;
      } else if (amount == 0.0f) {
        // Pulling the target back to the pan on display leaves no turn to finish once the key is
        // released.
        m_targetPan = m_displayPan;
      } else {
        RequestMove(amount, 0.0f);
        if (m_moveHeadingInput) m_targetPan = m_moveHeadingInput->GetValue();
      }
    }
  }
  ZORActorAgile::Update(dt);
}

// Each mask bit pairs with its own test, and one match is enough. Climbing, dropping and jumping
// are recognised by the agile animation being played, the others by state queries or the move
// action, so changing the animation numbering means changing these lists.
bool ZORActorAgilePlayer::IsActivityActive() const {
  const std::uint32_t mask = m_activityDefinitionMask;
  if (mask == 0) return false;
  const auto playing = [this](std::initializer_list<std::int32_t> indices) {
    return std::any_of(indices.begin(), indices.end(),
                       [this](std::int32_t index) { return IsPlayingAgileAnimation(index); });
  };
  return ((mask & ZOR_ACTIVITY_AT_BOX) != 0 && IsAtBox()) ||
         ((mask & ZOR_ACTIVITY_CLIMBING) != 0 && playing({9, 10, 11, 12, 13, 15})) ||
         ((mask & ZOR_ACTIVITY_DROPPING) != 0 && playing({16, 17, 18, 19, 20, 21})) ||
         ((mask & ZOR_ACTIVITY_HANGING) != 0 && IsHanging()) ||
         ((mask & ZOR_ACTIVITY_JUMPING) != 0 && playing({23})) ||
         ((mask & ZOR_ACTIVITY_ON_LADDER) != 0 && IsOnLadder()) ||
         ((mask & ZOR_ACTIVITY_ON_RAILING) != 0 && IsOnRailing()) ||
         ((mask & ZOR_ACTIVITY_SIDESTEPPING) != 0 && IsSidestepping()) ||
         ((mask & ZOR_ACTIVITY_RUNNING) != 0 && m_moveAction == ZOR_MOVE_RUN) ||
         ((mask & ZOR_ACTIVITY_CREEPING) != 0 && m_moveAction == ZOR_MOVE_CREEP);
}

// --- Leg IK -------------------------------------------------------------------------------------

namespace {

// How fast the IK weight and the ankles follow.
constexpr float kLegIKRate = 4.0f;
// Half the height of a foot probe.
constexpr float kFootProbe = 0.5f;
// Markup that asks for foot placement: touched by the body, or under a foot.
constexpr std::int32_t kIKBodyMarkup = 0x200;
constexpr std::int32_t kIKFootMarkup = 0x400;
// Leg lengths below this cannot be solved.
constexpr float kShortestLeg = 1e-5f;

// Decides on the slope alone, so the probe passes through surfaces too steep to stand on.
bool FootFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsWalkableSurface(normal);
}

XQVector3 Sub(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

float Dot3(const XQVector3& a, const XQVector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: x cross y gives z. Orthonormalise relies on this to rebuild the third row from the
// first two.
XQVector3 Cross3(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

using ZORActorHelpers::Scaled;

// The unit vector of v, or false when it has no length.
bool TryNormalise(XQVector3& v) {
  const float length = std::sqrt(Dot3(v, v));
  // On failure v is left as it was, so a caller must supply its own fallback. The negated test
  // also refuses a NaN length.
  if (!(length > kShortestLeg)) return false;
  v = Scaled(v, 1.0f / length);
  return true;
}

// The rotation that turns unit vector `from` onto unit vector `to`, as the
// rows of a matrix (row vectors: v x M).
XQMatrix4 RotationBetween(const XQVector3& from, const XQVector3& to) {
  XQMatrix4 m;
  m.SetIdentity();
  XQVector3 axis = Cross3(from, to);
  const float cosine = std::clamp(Dot3(from, to), -1.0f, 1.0f);
  // Vectors pointing the same way have no cross product to use as an axis, and the identity is
  // already the right answer for them.
  if (!TryNormalise(axis)) return m;
  // The positive root is enough, because the direction of the axis already carries the sense of
  // the turn.
  const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
  // Rodrigues' formula: v cos + (axis x v) sin + axis (axis . v)(1 - cos). Turning the three unit
  // axes gives the matrix rows, so a row vector times the matrix is turned the same way.
  const auto rotate = [&](const XQVector3& v) {
    const XQVector3 k = Cross3(axis, v);
    const float along = Dot3(axis, v) * (1.0f - cosine);
    return XQVector3(v.x * cosine + k.x * sine + axis.x * along, v.y * cosine + k.y * sine + axis.y * along,
                     v.z * cosine + k.z * sine + axis.z * along);
  };
  m.right = rotate(XQVector3(1.0f, 0.0f, 0.0f));
  m.up = rotate(XQVector3(0.0f, 1.0f, 0.0f));
  m.at = rotate(XQVector3(0.0f, 0.0f, 1.0f));
  return m;
}

// The 3x3 part made orthonormal again (the position dropped).
void Orthonormalise(XQMatrix4& m) {
  // Removes scale and shear by Gram-Schmidt: right keeps its direction, up loses its share along
  // right, and the third row follows from both. A quaternion can only be taken from a pure
  // rotation.
  m.pos = XQVector3(0.0f, 0.0f, 0.0f);
  XQVector3 right = m.right;
  if (!TryNormalise(right)) right = XQVector3(1.0f, 0.0f, 0.0f);
  XQVector3 up = Sub(m.up, Scaled(right, Dot3(m.up, right)));
  if (!TryNormalise(up)) up = XQVector3(0.0f, 1.0f, 0.0f);
  m.right = right;
  m.up = up;
  m.at = Cross3(right, up);
}

// The rotation of `world` relative to `parent` (both rotations: row vectors,
// child applied first).
QyAnimChannelState LocalRotation(XQMatrix4 world, XQMatrix4 parent) {
  // Both matrices are taken by value, so this clean-up leaves the caller's copies untouched.
  Orthonormalise(world);
  Orthonormalise(parent);
  XQMatrix4 inverse = parent;
  inverse.InvertAffine();
  XQMatrix4 local;
  // With row vectors world = local x parent, hence local = world x inverse(parent).
  world.Multiply(inverse, local);
  Orthonormalise(local);
  QyAnimChannelState record;
  record.m_qRotation = QyQuaternion::FromMatrix(local.ToEngine());
  record.m_qRotation.Normalise();
  return record;
}

}  // namespace

// From x² + h² = a² and (c - x)² + h² = b² follows x = (c + (a² - b²) / c) / 2. For a = 0.5, b =
// 0.4 and c = 0.6 that is x = 0.375 and h about 0.33.
bool ZORActorAgilePlayer::SolveKnee(float a, float b, float c, float& x, float& h) {
  if (!(c > 0.0f)) {
    x = 0.0f;
    h = a;
    return false;
  }
  // Out of reach the clamp still gives usable values: with a = 0.5, b = 0.4 and c = 1.0 the raw x
  // of 0.545 becomes 0.5 and h becomes 0, a straight leg.
  x = std::max(0.0f, std::min(a, (c + (a * a - b * b) / c) * 0.5f));
  h = std::sqrt(std::fabs(a * a - x * x));
  return x > 0.0f && x < a;
}

float ZORActorAgilePlayer::ProbeFootFloor(std::int32_t footBone, std::int32_t toeBoneIndex,
                                          std::int32_t& markup, float& fraction) {
  markup = 0;
  // Set before the early return, so a missing bone reads as no markup and no hit.
  fraction = 1.0f;
  XQModel* model = GetModel();
  const std::int32_t foot = model ? model->FindBone(footBone) : -1;
  if (foot < 0 || toeBoneIndex < 0) return m_workingPosition.y;
  const XQVector3 a = model->GetBonePosition(foot);
  const XQVector3 b = model->GetBonePosition(toeBoneIndex);
  const XQVector3 middle((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
  const XQVector3 start(middle.x, middle.y + kFootProbe, middle.z);
  const XQVector3 end(middle.x, middle.y - kFootProbe, middle.z);
  fraction = CastCollisionLine(start, end, markup, &FootFilter, nullptr, false);
  if (!(fraction < 1.0f)) {
    fraction = 1.0f;
    return middle.y;
  }
  // The probe is 1 long, starting 0.5 above the middle: a fraction of 0.4 puts the floor 0.1 above
  // the middle, and 0.5 puts it level.
  return start.y - 2.0f * kFootProbe * fraction;
}

// Permission only steers the weight, which takes a quarter of a second between 0 and 1. The legs
// are solved even when permission is gone, so the pose fades out instead of snapping back.
bool ZORActorAgilePlayer::UpdateLegIK(float dt) {
  XQModel* model = GetModel();
  if (!model) return false;
  // 1.
  m_permitLegIK = 1;
  // Reset on each call, so ProbeFloorHeight returns to the ordinary probe as soon as placement is
  // not allowed.
  m_bothFeetPlanted = 0;
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (IsBusy() || m_moveScalar > 0.0f || (animator && (animator->GetOverriddenPose() || animator->IsBusy())))
    m_permitLegIK = 0;
  // 2.
  float leftFraction = 1.0f;
  float rightFraction = 1.0f;
  // Both feet are probed even when permission was already refused, as the legs still need their
  // heights while the weight runs down.
  m_footFloorY[0] =
      ProbeFootFloor(ZOR_BONE_LEFT_FOOT, m_leftToeBoneIndex, m_leftToeMarkupFlags, leftFraction);
  m_footFloorY[1] =
      ProbeFootFloor(ZOR_BONE_RIGHT_FOOT, m_rightToeBoneIndex, m_rightToeMarkupFlags, rightFraction);
  // 3.
  if ((m_collidingMarkupFlags & kIKBodyMarkup) == 0 && (m_leftToeMarkupFlags & kIKFootMarkup) == 0 &&
      (m_rightToeMarkupFlags & kIKFootMarkup) == 0)
    m_permitLegIK = 0;
  // 4.
  if (m_permitLegIK != 0) {
    // A foot that found no floor within its probe does not count as planted, and the body then
    // does not follow the feet.
    m_bothFeetPlanted = leftFraction < 1.0f && rightFraction < 1.0f ? 1 : 0;
    m_lowestFootFloorY = std::min(m_footFloorY[0], m_footFloorY[1]);
  }
  // 5.
  m_legIKWeight =
      std::clamp(m_legIKWeight + (m_permitLegIK != 0 ? kLegIKRate : -kLegIKRate) * dt, 0.0f, 1.0f);
  // 6.
  SolveLeg(ZOR_BONE_LEFT_UPPER_LEG, ZOR_BONE_LEFT_LOWER_LEG, ZOR_BONE_LEFT_FOOT,
           m_footFloorY[0] + m_footHeightOffset, dt, 0);
  SolveLeg(ZOR_BONE_RIGHT_UPPER_LEG, ZOR_BONE_RIGHT_LOWER_LEG, ZOR_BONE_RIGHT_FOOT,
           m_footFloorY[1] + m_footHeightOffset, dt, 1);
  // 7.
  m_playerContactCount = 0;
  return m_permitLegIK != 0;
}

// Solves in world space and hands over local rotations: limit the ankle's move, find the new knee,
// turn thigh and shin onto it, then express each bone relative to its parent.
void ZORActorAgilePlayer::SolveLeg(std::int32_t upperBone, std::int32_t lowerBone, std::int32_t footBone,
                                   float targetHeight, float dt, std::int32_t side) {
  XQModel* model = GetModel();
  const std::size_t leg = side == 0 ? 0 : 1;
  const std::int32_t bones[3] = {model ? model->FindBone(upperBone) : -1,
                                 model ? model->FindBone(lowerBone) : -1,
                                 model ? model->FindBone(footBone) : -1};
  if (bones[0] < 0 || bones[1] < 0 || bones[2] < 0) return;
  XQMatrix4 world[3];
  for (int i = 0; i < 3; ++i) model->GetBoneTransform(bones[i], world[i]);
  const XQVector3 hip = world[0].pos;
  const XQVector3 knee = world[1].pos;
  const XQVector3 ankle = world[2].pos;
  // The ankle's height follows the target by at most 4 m/s.
  if (!m_ankleYSet[leg] || m_legIKWeight <= 0.0f) m_ankleY[leg] = ankle.y;
  // The followed height starts from the animated ankle on first use and whenever the weight is 0,
  // so a fresh placement starts from the pose and not from an old floor.
  m_ankleYSet[leg] = true;
  const float step = kLegIKRate * dt;
  // From 0.10 towards 0.30 with a dt of 0.02 the step is 0.08, giving 0.18; near the target the
  // min and max land on it exactly.
  m_ankleY[leg] = targetHeight > m_ankleY[leg] ? std::min(m_ankleY[leg] + step, targetHeight)
                                               : std::max(m_ankleY[leg] - step, targetHeight);
  // Only the height changes; the foot stays where the animation puts it across the floor.
  const XQVector3 wanted(ankle.x, m_ankleY[leg], ankle.z);

  XQMatrix4 parent;
  parent.SetIdentity();
  const std::int32_t parentIndex = model->GetBoneInfo(bones[0]);
  if (parentIndex >= 0) {
    model->GetBoneTransform(parentIndex, parent);
  } else {
    // A bone without a parent hangs from the animator's own parent matrix, which takes the
    // parent's place.
    model->GetAnimatorParentWorldMatrix(parent);
  }
  const auto hand = [&](float weight, const XQMatrix4(&rotations)[3]) {
    // The shin is relative to the new thigh and the foot to the new shin. Using the animated
    // parents here would apply the turns above them twice.
    const XQMatrix4* parents[3] = {&parent, &rotations[0], &rotations[1]};
    for (int i = 0; i < 3; ++i)
      model->SetChannelOverride(bones[i], weight, 0.0f, 0.0f, LocalRotation(rotations[i], *parents[i]));
  };

  XQVector3 upper = Sub(knee, hip);
  XQVector3 lower = Sub(ankle, knee);
  XQVector3 reach = Sub(wanted, hip);
  const float a = std::sqrt(Dot3(upper, upper));
  const float b = std::sqrt(Dot3(lower, lower));
  const float c = std::sqrt(Dot3(reach, reach));
  // A joint on top of another gives no bone axis: no IK for this leg.
  if (!(a >= kShortestLeg) || !(b >= kShortestLeg) || !(c >= kShortestLeg)) {
    hand(0.0f, world);
    return;
  }
  if (m_legIKWeight <= 0.0f) {
    // The animated rotations go out with weight 0, so the override has no say in the pose.
    hand(0.0f, world);
    return;
  }
  float x = 0.0f;
  float h = 0.0f;
  SolveKnee(a, b, c, x, h);
  // The knee bends in the leg's plane, the way it bends now (forward when
  // the leg is straight).
  const XQVector3 axis = Scaled(reach, 1.0f / c);
  // Taking away the part of the thigh that runs along the hip-to-ankle axis leaves the direction
  // in which the knee sticks out.
  XQVector3 bend = Sub(upper, Scaled(axis, Dot3(upper, axis)));
  if (!TryNormalise(bend)) {
    bend = Sub(m_targetPanVector, Scaled(axis, Dot3(m_targetPanVector, axis)));
    if (!TryNormalise(bend)) bend = XQVector3(0.0f, 0.0f, 1.0f);
  }
  // Walks x along the axis and h out along the bend. As x² + h² = a², the thigh keeps its length.
  const XQVector3 newKnee(hip.x + axis.x * x + bend.x * h, hip.y + axis.y * x + bend.y * h,
                          hip.z + axis.z * x + bend.z * h);
  // The hip turns its bone onto the new knee, the knee its bone onto the
  // wanted ankle; the foot keeps its turn in the world.
  XQVector3 oldUpper = Scaled(upper, 1.0f / a);
  XQVector3 newUpper = Sub(newKnee, hip);
  if (!TryNormalise(newUpper)) newUpper = oldUpper;
  const XQMatrix4 hipTurn = RotationBetween(oldUpper, newUpper);
  XQMatrix4 rotations[3];
  // Multiplying on the right applies the turn after the bone's own rotation, in world space. The
  // position is turned too, but LocalRotation drops it.
  world[0].Multiply(hipTurn, rotations[0]);
  XQMatrix4 kneeTurned;
  // The shin is first carried along by the thigh's turn; the knee then only has to make up the
  // remaining difference.
  world[1].Multiply(hipTurn, kneeTurned);
  XQVector3 turnedLower = Scaled(lower, 1.0f / b);
  {
    XQMatrix4 carried;
    carried.SetIdentity();
    // A direction placed in a matrix row is turned by the multiplication just as a row vector
    // would be.
    carried.at = turnedLower;
    XQMatrix4 out;
    carried.Multiply(hipTurn, out);
    turnedLower = out.at;
  }
  XQVector3 newLower = Sub(wanted, newKnee);
  if (!TryNormalise(newLower)) newLower = turnedLower;
  kneeTurned.Multiply(RotationBetween(turnedLower, newLower), rotations[1]);
  // Keeping the world rotation makes the foot's local rotation cancel the turns of thigh and shin,
  // so the sole does not tilt with the leg.
  rotations[2] = world[2];
  hand(m_legIKWeight, rotations);
}
