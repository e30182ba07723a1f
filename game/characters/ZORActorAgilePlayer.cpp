#include "game/characters/ZORActorAgilePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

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
constexpr std::int32_t kGrabMarkup = 0x4000;
// A jump with other actions possible needs the target at this height.
constexpr float kJumpHeightTolerance = 0.1f;
// Leaving sidestep or a railing: the target ahead, at most this far aside.
constexpr float kLeaveAside = 0.5f;
// How near a hanging player's target must be to act.
constexpr float kHangingReach = 1.0f;
// How fast the floor height follows the planted feet (m/s).
constexpr float kFeetFollowRate = 4.0f;
constexpr float kShrugBlendTime = 0.2f;

ZORLogic* GameLogic() {
  return dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule());
}

bool FileExists(const std::string& name) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(name.c_str());
  return file->Exists();
}

float LowestY(const XQCollisionTriangle& triangle) {
  return std::min({triangle.m_vertices[0].y, triangle.m_vertices[1].y, triangle.m_vertices[2].y});
}

float HighestY(const XQCollisionTriangle& triangle) {
  return std::max({triangle.m_vertices[0].y, triangle.m_vertices[1].y, triangle.m_vertices[2].y});
}

}  // namespace

ZORActorAgilePlayer::ZORActorAgilePlayer(std::int32_t sphereCount, float collisionSphereRadius,
                                         float barrierSphereRadius)
    : ZORActorAgile(collisionSphereRadius, barrierSphereRadius) {
  m_type = ZOR_TYPE_AGILE_PLAYER;
  if (sphereCount < 1) {
    XQDebugLine("ZORActorAgilePlayer: fewer than one collision sphere asked for; using 3\n");
    sphereCount = 3;
  }
  m_sphereCount = sphereCount;
  m_collisionSphereArray.assign(static_cast<std::size_t>(sphereCount), nullptr);
}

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
    foot = index;
  }
  XQMatrix4 matrix;
  model->GetBoneModelMatrix(foot, matrix);
  m_footHeightOffset = matrix.pos.y;
}

XQSaveItems& ZORActorAgilePlayer::GetSaveItems() {
  using Items = XQSaveItemsT<ZORActorAgilePlayer>;
  static Items items(&ZORActorAgile::GetSaveItems(), "ZORActorAgilePlayer");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_permitLegIK, "m_permitLegIK", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_characterRelativeMove,
                                                    "m_characterRelativeMove", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_activityDefinitionMask,
                                                    "m_activityDefinitionMask", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgilePlayer::m_wallFlags, "m_wallFlags", -1);
    items.AddSingleItem<Items::TypeEnum<PathEvent>>(&ZORActorAgilePlayer::m_pathEvent, "m_pathEvent", -1);
    items.AddVirtItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::GetCallbackSet,
                                                  &ZORActorAgilePlayer::SetCallbackSet, "Callback(Virt)", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_canrun, "m_canrun", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgilePlayer::m_cancreep, "m_cancreep", -1);
  }
  return items;
}

void ZORActorAgilePlayer::SetCallbackSet(std::uint32_t set) {
  ZORLogic* logic = set != 0 ? GameLogic() : nullptr;
  m_callback = logic ? logic->GetPointInteractMap() : nullptr;
}

void ZORActorAgilePlayer::NotifyRouteEnded() {
  ZORPointInteractMap* callback = m_callback;
  if (!callback) return;
  m_callback = nullptr;
  callback->OnRouteFinished();
}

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
  animator->SetNextBlendTime(kShrugBlendTime);
  animator->PlayNonLooping(file.c_str(), 0.0f, nullptr, nullptr, 0);
}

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
  const auto apart = [](float p, float q) { return (p < 0.0f) != (q < 0.0f); };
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
  cosine = std::clamp(cosine, -1.0f, 1.0f);
  float degrees = std::acos(cosine) * 180.0f / 3.14159265358979f;
  if (!(degrees >= 0.0f && degrees <= 180.0f)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "degs>=0 && degs <= 180");
    return true;
  }
  if (degrees > 90.0f) degrees = 180.0f - degrees;
  return !(degrees < 90.0f - std::min(maxAngle, 90.0f));
}

std::int32_t ZORActorAgilePlayer::CheckAutoAgileAction(const XQVector3& /*target*/) {
  // 1.
  if (!IsPlayerObject()) return 0;
  // 2.
  const bool climbUp = CanGrabClimb();
  const bool dropDown = CanHangDrop();
  const bool ladder = CanClimbLadder();
  const bool grab = CanGrab();
  const bool railing = CanMountRailing();
  const bool jump = CanJump();
  const bool sidestep = CanSidestepTrigger();
  const bool sidestepping = IsSidestepping();
  const bool onRailing = IsOnRailing();
  const bool hanging = IsHanging();
  const int count = (climbUp ? 1 : 0) + (dropDown ? 1 : 0) + (jump ? 1 : 0);
  const XQVector3& p = m_workingPosition;
  const XQVector3& t = m_finalPositionWanted;
  // 3.
  ZORLogic* logic = GameLogic();
  const ZORPointInteractMap* map = logic ? logic->GetPointInteractMap() : nullptr;
  if ((grab && IsGrabPathEvent() && map && map->GetCurrentTargetObject() == m_collidingMarkupObject) ||
      (railing && m_pathEvent == ZOR_PATH_EVENT_MOUNT_RAILING)) {
    ClearPathEvent();
    return 1;
  }
  if ((m_wallFlags & kGrabMarkup) != 0) return 0;
  // 4. A climb that started plays its animation.
  const auto climbStarted = [this] {
    const ZORObjectAnimatorActor* animator = GetActorAnimator();
    return animator && animator->IsPlayingNonLooping();
  };
  if (climbUp || dropDown) {
    const float y = hanging ? p.y - m_actorHalfHeight : p.y;
    const bool up = climbUp && LowestY(m_climbMarkupTriangle) < t.y && t.y > y;
    const bool down = dropDown && HighestY(m_dropMarkupTriangle) > t.y && t.y < y;
    if (hanging) {
      const float dx = t.x - p.x;
      const float dz = t.z - p.z;
      const float dy = t.y - y;
      if (dx * dx + dy * dy + dz * dz < kHangingReach * kHangingReach) {
        if (down) {
          HangDrop();
          return 1;
        }
        if (up) {
          GrabClimb();
          if (climbStarted()) return 1;
        }
      }
    } else if (CrossesCollidingWall(p, t, true, grab ? kGrabClimbAngle : 0.0f)) {
      if (up) {
        GrabClimb();
        if (climbStarted()) return 1;
      }
      if (down) {
        HangDrop();
        return 1;
      }
    }
  }
  std::int32_t result = 0;
  // 5.
  if (jump && CrossesCollidingWall(p, t, false, 0.0f) &&
      (count <= 1 || (t.y - kJumpHeightTolerance < p.y && p.y < t.y + kJumpHeightTolerance))) {
    result = 1;
    Jump();
  }
  // 6.
  if (ladder && (ZORCursorPick::Instance().GetStoredHitFlags() & kLadderMarkup) != 0) {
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

float ZORActorAgilePlayer::ProbeFloorHeight(float up, float down) {
  const float probed = ZORActorAgile::ProbeFloorHeight(up, down);
  if (!AreFeetPlanted()) return probed;
  const XQPlatform* platform = XQPlatform::GetPlatform();
  const float step = kFeetFollowRate * (platform ? platform->GetFrameTime() : 0.0f);
  const float from = m_workingPosition.y;
  if (m_lowestFootFloorY > from) return std::min(from + step, m_lowestFootFloorY);
  return std::max(from - step, m_lowestFootFloorY);
}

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
  m_collisionSphere = m_collisionSphereArray.front();
  PlaceCollisionSpheres(kSphereStackHeight);
  auto* line = new XQCollisionUnitMathematicalLine;
  line->m_localPoints[0] = XQVector3(0.0f, 2.4f, -0.2f);
  line->m_localPoints[1] = XQVector3(0.0f, 2.4f, 0.6f);
  level->AddUnit(line);
  m_collisionLineSensor = line;
  model->SetLevel(level, 0);
}

void ZORActorAgilePlayer::RemoveCollisionModel() {
  for (XQCollisionUnitMathematicalSphere*& sphere : m_collisionSphereArray) sphere = nullptr;
  ZORActorAgile::RemoveCollisionModel();
}

void ZORActorAgilePlayer::PlaceCollisionSpheres(float height) {
  const float r = m_collisionSphereRadius;
  const std::size_t n = m_collisionSphereArray.size();
  // One sphere has no spacing: it sits on the feet.
  const float spacing = n > 1 ? (height - 2.0f * r) / static_cast<float>(n - 1) : 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    XQCollisionUnitMathematicalSphere* sphere = m_collisionSphereArray[i];
    if (!sphere) continue;
    sphere->m_localCentre = XQVector3(0.0f, r + static_cast<float>(i) * spacing, 0.0f);
    sphere->m_localRadius = r + 0.1f;
  }
}

void ZORActorAgilePlayer::SetMovementInputs(XQInput* moveAmount, XQInput* moveHeading) {
  m_moveAmountInput = moveAmount;
  m_moveHeadingInput = moveHeading;
}

XQRouter* ZORActorAgilePlayer::CreateRouter() {
  return new ZORRouterActor(this);
}

void ZORActorAgilePlayer::Update(float dt) {
  const bool routing = m_router && m_router->m_routingType != XQ_ROUTE_IDLE;
  if (!routing && m_moveAmountInput) {
    const float amount = m_moveAmountInput->GetValue();
    if (m_moveTypeRequested != 0) {
      // A ladder: the amount is the signed axis of the requested move type.
      m_moveScalar = amount;
    } else {
      if (amount != 0.0f && HasPath()) CancelPathFinding();
      if (m_characterRelativeMove != 0) {
        if (amount != 0.0f) RequestMove(amount, 0.0f);
        if (m_turn != 0.0f) m_targetPan += m_turn;
      } else if (amount == 0.0f) {
        m_targetPan = m_displayPan;
      } else {
        RequestMove(amount, 0.0f);
        if (m_moveHeadingInput) m_targetPan = m_moveHeadingInput->GetValue();
      }
    }
  }
  ZORActorAgile::Update(dt);
}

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
