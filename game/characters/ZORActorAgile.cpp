#include "game/characters/ZORActorAgile.h"

#include <algorithm>
#include <cmath>

#include "game/characters/ZORAIUtilities.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRouterActor.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kDegrees;
using ZORActorHelpers::kPi;
using ZORActorHelpers::kRadians;
using ZORActorHelpers::kTypeBox;
using ZORActorHelpers::kTypePlayer;
// Markup of the wall's ends that still counts near them.
constexpr std::int32_t kMarkupActing = 0x79bf;
constexpr std::int32_t kMarkupNearEnds = 0x640;
constexpr std::int32_t kMarkupFacingAway = 0x2800;
constexpr std::int32_t kMarkupRailingWalk = 0x2000;
constexpr std::int32_t kMarkupLineSensor = 0x703f;
// How far from the wall's ends its markup counts.
constexpr float kWallEndMargin = 0.05f;
// Start heights of the blocked-ahead rays, and their length.
constexpr float kBlockedRayLow = 0.1f;
constexpr float kBlockedRayHigh = 2.4f;
constexpr float kBlockedFacing = -0.707f;
// A target up to this high above the feet counts as at the feet.
constexpr float kTargetClampHeight = 1.5f;
// The start of a planned path stands this much above the feet.
constexpr float kPathStartRaise = 0.05f;
constexpr std::uint32_t kPathFlags = ZORPathFinder::kPassableHits | ZORPathFinder::kSmooth;
constexpr float kLookTargetSpeed = 70.0f;
// Heights agree within this.
constexpr float kHeightTolerance = 0.05f;
// How near a ledge's ends a hanging move needs the ledge to go on.
constexpr float kLedgeEndMargin = 0.24f;
// The drop probe's length, and the depth that is dropped to hanging.
constexpr float kDropProbe = 2.6f;
constexpr float kDeepDrop = 2.05f;
// How near the spot at a box another agile character keeps it.
constexpr float kPartnerAtBox = 0.6f;

bool FloorLikeFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsWalkableSurface(normal);
}
bool WallLikeFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsNotWalkableSurface(normal);
}
bool VerticalFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsNearlyVerticalSurface(normal);
}

using ZORActorHelpers::Difference;
XQVector3 Cross(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float Dot(const XQVector3& a, const XQVector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
using ZORActorHelpers::DistanceSquared;
using ZORActorHelpers::HorizontalDistanceSquared;

// Whether the ray from `origin` along `direction` (parameter 0 .. 1) meets
// the triangle's plane from its front, at a point inside the triangle.
bool RayHitsTriangleFront(const XQCollisionTriangle& triangle, const XQVector3& origin,
                          const XQVector3& direction) {
  const XQVector3& a = triangle.m_vertices[0];
  const XQVector3& b = triangle.m_vertices[1];
  const XQVector3& c = triangle.m_vertices[2];
  XQVector3 normal = Cross(Difference(b, a), Difference(c, a));
  if (Dot(normal, normal) <= 0.0f) return false;
  normal.Normalise();
  const float facing = Dot(normal, direction);
  if (facing > -1e-10f) return false;
  const float t = Dot(normal, Difference(a, origin)) / facing;
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  const XQVector3 p(origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t);
  const XQVector3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const XQVector3& from = *corners[i];
    const XQVector3& to = *corners[(i + 1) % 3];
    if (Dot(Cross(Difference(to, from), Difference(p, from)), normal) < 0.0f) return false;
  }
  return true;
}

ZORBoxPuzzleManager* SetBoxPuzzles() {
  auto* module = dynamic_cast<XQLogicForChaptersForSets*>(XQLogicCore::GetLogicModule());
  auto* objects = module ? dynamic_cast<ZORObjectManagerForSets*>(module->GetObjectManager()) : nullptr;
  return objects ? &objects->GetBoxPuzzleManager() : nullptr;
}

}  // namespace

// --- The wall in front ---------------------------------------------------------

XQSaveItems& VerticalWallData::GetSaveItems() {
  using Items = XQSaveItemsT<VerticalWallData>;
  static Items items(nullptr, "VerticalWallData");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&VerticalWallData::m_topLeftVertex, "m_topLeftVertex", -1);
    items.AddSingleItem<Items::TypeT<float>>(&VerticalWallData::m_width, "m_width", -1);
    items.AddSingleItem<Items::TypeT<float>>(&VerticalWallData::m_height, "m_height", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&VerticalWallData::m_rightVector, "m_rightVector", -1);
    items.AddSingleItem<Items::TypeT<float>>(&VerticalWallData::m_panRadians, "m_panRadians", -1);
    items.AddSingleItem<Items::TypeGraphicsObjPtr<XQObject>>(&VerticalWallData::m_object, "m_object", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&VerticalWallData::m_nBoxPuzzles, "m_nBoxPuzzles", -1);
    items.AddArrayItem<Items::TypeT<unsigned int>>(&VerticalWallData::m_boxPuzzleScopeIdxs,
                                                   "m_boxPuzzleScopeIdxs", -1);
    items.AddArrayItem<Items::TypeT<int>>(&VerticalWallData::m_boxPuzzleCellIdentifier,
                                          "m_boxPuzzleCellIdentifier", -1);
    items.AddLoadCallbackItem(&VerticalWallData::PostLoadCallback, "PostLoadCallback(LoadCallback)", -1);
  }
  return items;
}

bool VerticalWallData::PostLoadCallback(const XQSaveItemsReadContext& /*context*/) {
  for (ZORBoxPuzzleInstance*& scope : m_boxPuzzleScope) scope = nullptr;
  // A wall has at most one box puzzle in front of it.
  if (m_nBoxPuzzles > 1) return false;
  const ZORBoxPuzzleManager* puzzles = m_nBoxPuzzles > 0 ? SetBoxPuzzles() : nullptr;
  for (std::uint32_t i = 0; i < m_nBoxPuzzles; ++i) {
    if (!puzzles || m_boxPuzzleScopeIdxs[i] >= static_cast<std::uint32_t>(puzzles->GetNumPuzzles()))
      return false;
    m_boxPuzzleScope[i] = puzzles->GetPuzzle(static_cast<std::int32_t>(m_boxPuzzleScopeIdxs[i]));
    XQ_ASSERT(m_boxPuzzleScope[i]);
    if (!m_boxPuzzleScope[i]) return false;
  }
  return true;
}

// --- Construction and saving -----------------------------------------------------

ZORActorAgile::ZORActorAgile(float collisionSphereRadius, float barrierSphereRadius, float /*unused*/)
    : ZORActor(collisionSphereRadius, barrierSphereRadius) {
  m_type = ZOR_TYPE_AGILE_ACTOR;
  m_reactToPlayer = 1;
}

ZORActorAgile::~ZORActorAgile() = default;

XQSaveItems& ZORActorAgile::GetSaveItems() {
  using Items = XQSaveItemsT<ZORActorAgile>;
  static Items items(&ZORActor::GetSaveItems(), "ZORActorAgile");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_hasForcedUngrab, "m_hasForcedUngrab",
                                                    -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_forceUngrab, "m_forceUngrab", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_collidingLedgeFlags, "m_collidingLedgeFlags",
                                           -1);
    items.AddSingleItem<Items::TypeObj<VerticalWallData>>(&ZORActorAgile::m_collidingVerticalWall,
                                                          "m_collidingVerticalWall", -1);
    items.AddSingleItem<Items::TypeEnum<LedgeShuffleStatus>>(&ZORActorAgile::m_shufflingOnLedgeStatus,
                                                             "m_shufflingOnLedgeStatus", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_shuffleTargetExtension,
                                             "m_shuffleTargetExtension", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_shuffleCosAngleWhenTriggered,
                                             "m_shuffleCosAngleWhenTriggered", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_traversingLedgeCorner,
                                                    "m_traversingLedgeCorner", -1);
    items.AddSingleItem<Items::TypeGraphicsObjPtr<XQObject>>(&ZORActorAgile::m_linkedObject, "m_linkedObject",
                                                             -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_linkedObjectDirection,
                                                   "m_linkedObjectDirection", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_linkedObjectInitialPosition,
                                                   "m_linkedObjectInitialPosition", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_linkedObjectInitialDistance,
                                             "m_linkedObjectInitialDistance", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_linkedObjectTargetDistance,
                                             "m_linkedObjectTargetDistance", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_linkedObjectBoneIndex, "m_linkedObjectBoneIndex",
                                           -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_mountedLadderFromTheBottom,
                                                    "m_mountedLadderFromTheBottom", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_ladderTopRoutePoint,
                                                   "m_ladderTopRoutePoint", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_ladderBottomRoutePoint,
                                                   "m_ladderBottomRoutePoint", -1);
    items.AddSingleItem<Items::TypeT<unsigned char>>(&ZORActorAgile::m_willBeAbleToClimb,
                                                     "m_willBeAbleToClimb", -1);
    items.AddSingleItem<Items::TypeT<unsigned char>>(&ZORActorAgile::m_willBeAbleToDrop, "m_willBeAbleToDrop",
                                                     -1);
    items.AddSingleItem<Items::TypeT<unsigned char>>(&ZORActorAgile::m_willBeAbleToExitSidestepMode,
                                                     "m_willBeAbleToExitSidestepMode", -1);
    items.AddSingleItem<Items::TypeT<unsigned char>>(&ZORActorAgile::m_willBeAbleToDismountRailing,
                                                     "m_willBeAbleToDismountRailing", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_collidingMarkupFlagsLedgeLeft,
                                           "m_collidingMarkupFlagsLedgeLeft", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_collidingMarkupFlagsLedgeRight,
                                           "m_collidingMarkupFlagsLedgeRight", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_moveToPosition, "m_moveToPosition", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_pathFindPosition, "m_pathFindPosition",
                                                   -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_targetPosition, "m_targetPosition", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_objectIntPosition, "m_objectIntPosition",
                                                   -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_finalPositionWanted,
                                                   "m_finalPositionWanted", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_absPathDistanceTravelledInHalfSec,
                                                   "m_absPathDistanceTravelledInHalfSec", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_distTimer, "m_distTimer", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_lastPosition, "m_lastPosition", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_lastPathPosition, "m_lastPathPosition",
                                                   -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_moveToPositionFlags,
                                                    "m_moveToPositionFlags", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_turn, "m_turn", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorAgile::m_pathEnd, "m_pathEnd", -1);
    items.AddSingleItem<Items::TypeBool>(&ZORActorAgile::m_pathIgnoreCosting, "m_pathIgnoreCosting", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_maxDist2FromObject, "m_maxDist2FromObject",
                                             -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorAgile::m_actorHalfHeight, "m_actorHalfHeight", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_leftToeBoneIndex, "m_leftToeBoneIndex", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_rightToeBoneIndex, "m_rightToeBoneIndex", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_leftToeMarkupFlags, "m_leftToeMarkupFlags", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorAgile::m_rightToeMarkupFlags, "m_rightToeMarkupFlags",
                                           -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorAgile::m_isPathFindingForSave,
                                                    "m_isPathFindingForSave", -1);
    items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(
        &ZORActorAgile::m_pPathfindToObject, "m_pPathfindToObject", -1);
    items.AddLoadCallbackItem(&ZORActorAgile::ActorAgilePostLoadCallback,
                              "ActorAgilePostLoadCallback(LoadCallback)", -1);
  }
  return items;
}

bool ZORActorAgile::ActorAgilePostLoadCallback(const XQSaveItemsReadContext& /*context*/) {
  // Shuffle states beyond the four are not this actor's.
  if (m_shufflingOnLedgeStatus < LEDGE_SHUFFLE_NONE || m_shufflingOnLedgeStatus > LEDGE_SHUFFLE_DONE)
    return false;
  // Paths are not saved: the one followed is planned again.
  m_path.reset();
  if (m_isPathFindingForSave) {
    XQLogicForChaptersForSetsObject* followed = m_pPathfindToObject;
    FindPathTo(m_workingPosition, m_pathEnd, m_pathIgnoreCosting);
    m_pPathfindToObject = followed;
  }
  return true;
}

void ZORActorAgile::CreateObjectAnimator() {
  m_objectAnimator = new ZORObjectAnimatorActorAgile(this);
  XQ_ASSERT(m_objectAnimator);
}

XQRouter* ZORActorAgile::CreateRouter() {
  return new ZORRouterActorAgile(this);
}

void ZORActorAgile::SetModel(XQModel* model) {
  ZORActor::SetModel(model);
  m_leftToeBoneIndex = -1;
  m_rightToeBoneIndex = -1;
  if (!model) return;
  const char* name = model->GetName() ? model->GetName() : "";
  m_leftToeBoneIndex = model->FindBone(ZOR_BONE_LEFT_TOE);
  if (m_leftToeBoneIndex < 0)
    XQFatalError(__FILE__, __LINE__,
                 "ZORActorAgile::SetModel('%s'): expected left toe bone ID in this model.", name);
  m_rightToeBoneIndex = model->FindBone(ZOR_BONE_RIGHT_TOE);
  if (m_rightToeBoneIndex < 0)
    XQFatalError(__FILE__, __LINE__,
                 "ZORActorAgile::SetModel('%s'): expected right toe bone ID in this model.", name);
}

void ZORActorAgile::SetCollisionModel(XQCollisionModel* model) {
  XQ_ASSERT(!m_collisionSphere);
  XQ_ASSERT(!m_collisionLineSensor);
  ZORActor::SetCollisionModel(model);
  if (!model || m_collisionLineSensor) return;
  auto* level = dynamic_cast<XQCollisionLevelMathematical*>(model->GetLevel(0));
  if (!level) return;
  auto* line = new XQCollisionUnitMathematicalLine;
  line->m_localPoints[0] = XQVector3(0.0f, 2.4f, -0.2f);
  line->m_localPoints[1] = XQVector3(0.0f, 2.4f, 0.6f);
  level->AddUnit(line);
  m_collisionLineSensor = line;
  XQ_ASSERT(m_collisionLineSensor);
}

void ZORActorAgile::RemoveCollisionModel() {
  m_collisionLineSensor = nullptr;
  ZORActor::RemoveCollisionModel();
}

void ZORActorAgile::ResetAgileState() {
  m_shuffleTargetExtension = 0.0f;
  m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_NONE;
  m_shuffleCosAngleWhenTriggered = 0.0f;
  m_hasForcedUngrab = 0;
  m_forceUngrab = 0;
  m_linkedObject = nullptr;
  m_willBeAbleToClimb = 0;
  m_willBeAbleToDrop = 0;
  m_willBeAbleToExitSidestepMode = 0;
  m_willBeAbleToDismountRailing = 0;
  m_collidingMarkupFlagsLedgeLeft = 0;
  m_collidingMarkupFlagsLedgeRight = 0;
  m_pPathfindToObject = nullptr;
  ClearMoveRequest();
}

// --- State tests ----------------------------------------------------------------

std::uint32_t ZORActorAgile::LoopingType() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator ? animator->GetLoopingType() : ZOR_LOOPING_ON_FOOT;
}

bool ZORActorAgile::IsPlayingAgileAnimation(std::int32_t index) const {
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator && animator->IsPlayingNonLooping() &&
         animator->GetNonLoopingNameIndex() == (index | ZOR_AGILE_SAVE_BIT);
}

bool ZORActorAgile::IsOnFoot() const {
  const std::uint32_t type = LoopingType();
  return type == ZOR_LOOPING_ON_FOOT || type == ZOR_LOOPING_CREEPING;
}

bool ZORActorAgile::IsHanging() const {
  return LoopingType() == ZOR_LOOPING_HANGING || IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_CLIMB) ||
         IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_DROP);
}

bool ZORActorAgile::IsOnLadder() const {
  return LoopingType() == ZOR_LOOPING_LADDER || IsPlayingAgileAnimation(ZOR_AGILE_LADDER_BOTTOM_OFF) ||
         IsPlayingAgileAnimation(ZOR_AGILE_LADDER_TOP_OFF);
}

bool ZORActorAgile::IsOnRailing() const {
  return LoopingType() == ZOR_LOOPING_RAILING || IsPlayingAgileAnimation(ZOR_AGILE_DISMOUNT_RAILING);
}

bool ZORActorAgile::IsSidestepping() const {
  return LoopingType() == ZOR_LOOPING_SIDESTEP || IsPlayingAgileAnimation(ZOR_AGILE_SIDESTEP_TO_STAND);
}

bool ZORActorAgile::IsAtBox() const {
  return LoopingType() == ZOR_LOOPING_BOX || IsPlayingAgileAnimation(ZOR_AGILE_BOX_TO_STAND);
}

bool ZORActorAgile::IsPlayingBoxFail() const {
  return LoopingType() == ZOR_LOOPING_BOX && (IsPlayingAgileAnimation(ZOR_AGILE_PULL_BOX_FAIL) ||
                                              IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL) ||
                                              IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_HIGH_FAIL));
}

bool ZORActorAgile::IsInAgileMode() const {
  return IsOnRailing() || IsSidestepping() || IsHanging() || IsAtBox() || IsOnLadder();
}

bool ZORActorAgile::IsPlayerObject() const {
  return m_type == kTypePlayer;
}

// --- Walls ----------------------------------------------------------------------

float ZORActorAgile::GetOffsetAlongWall(const VerticalWallData& wall) const {
  const XQVector3 lifted(m_workingPosition.x, wall.m_topLeftVertex.y, m_workingPosition.z);
  return -Dot(Difference(lifted, wall.m_topLeftVertex), wall.m_rightVector);
}

bool ZORActorAgile::IsWithinWall(float offset, float margin) const {
  return margin <= offset && offset <= m_collidingVerticalWall.m_width - margin;
}

bool ZORActorAgile::IsWithinWallForSphere(float offset) const {
  return IsWithinWall(offset, m_collisionSphereRadius - 0.001f);
}

void ZORActorAgile::BuildVerticalWall(VerticalWallData& wall, const XQCollisionTriangle& triangle) {
  const XQVector3& n = triangle.m_normal;
  wall.m_rightVector = Cross(n, XQVector3(0.0f, 1.0f, 0.0f));
  wall.m_panRadians = std::atan2(n.x, n.z);
  wall.m_object = triangle.m_collideeObject;

  const XQVector3* v = triangle.m_vertices;
  const bool verticalEdge = std::fabs(v[0].x - v[1].x) < 0.005f && std::fabs(v[0].z - v[1].z) < 0.005f;
  wall.m_width = std::sqrt(HorizontalDistanceSquared(v[0], verticalEdge ? v[2] : v[1]));
  wall.m_height = std::max(std::fabs(v[0].y - v[2].y), std::fabs(v[0].y - v[1].y));
  const auto [minX, maxX] = std::minmax({v[0].x, v[1].x, v[2].x});
  const auto [minZ, maxZ] = std::minmax({v[0].z, v[1].z, v[2].z});
  wall.m_topLeftVertex.y = std::max({v[0].y, v[1].y, v[2].y});
  wall.m_topLeftVertex.x = n.z < 0.0f ? maxX : minX;
  wall.m_topLeftVertex.z = n.x < 0.0f ? minZ : maxZ;

  wall.m_nBoxPuzzles = 0;
  for (ZORBoxPuzzleInstance*& scope : wall.m_boxPuzzleScope) scope = nullptr;
  for (std::int32_t& cell : wall.m_boxPuzzleCellIdentifier) cell = -1;
  ZORObjectManagerForSets* objects = GetSetObjects();
  if (!objects) return;
  const float along = std::trunc(GetOffsetAlongWall(wall));
  const XQVector3 probe(wall.m_topLeftVertex.x - wall.m_rightVector.x * along, wall.m_topLeftVertex.y,
                        wall.m_topLeftVertex.z - wall.m_rightVector.z * along);
  const ZORBoxPuzzleManager& puzzles = objects->GetBoxPuzzleManager();
  for (std::int32_t i = 0; i < puzzles.GetNumPuzzles(); ++i) {
    ZORBoxPuzzleInstance* puzzle = puzzles.GetPuzzle(i);
    const std::int32_t cell = puzzle ? puzzle->GetCellAt(probe, wall.m_panRadians + kPi) : -1;
    if (cell == -1) continue;
    wall.m_boxPuzzleCellIdentifier[0] = cell;
    wall.m_boxPuzzleScope[0] = puzzle;
    wall.m_boxPuzzleScopeIdxs[0] = static_cast<std::uint32_t>(i);
    wall.m_nBoxPuzzles = 1;
    return;
  }
}

void ZORActorAgile::CollectWallContacts() {
  XQCollisionTriangle grab;
  if (!CollectSphereContacts(m_mostOffensiveWallCollisions[0], nullptr, &grab)) return;
  m_collidingMarkupObject = grab.m_collideeObject;
  m_collidingMarkupFlags |= grab.m_userData.m_flags;
  if ((m_collidingMarkupFlags & kMarkupActing) == 0) return;
  BuildVerticalWall(m_collidingVerticalWall, grab);
  const float offset = GetOffsetAlongWall(m_collidingVerticalWall);
  if (offset < kWallEndMargin || offset > m_collidingVerticalWall.m_width - kWallEndMargin)
    m_collidingMarkupFlags &= kMarkupNearEnds;
}

void ZORActorAgile::ComputeWallPlacement(const VerticalWallData& wall, XQVector3& position,
                                         XQVector3& direction, float& heading) const {
  heading = wall.m_panRadians + kPi;
  direction = XQVector3(std::sin(heading), 0.0f, std::cos(heading));
  // Along the wall: the facing direction crossed with up.
  const XQVector3 along = Cross(direction, XQVector3(0.0f, 1.0f, 0.0f));
  const float offset = GetOffsetAlongWall(wall);
  const float r1 = m_collisionSphereRadius;
  const float move =
      wall.m_width < 2.0f * r1 ? wall.m_width * 0.5f : std::clamp(offset, r1, wall.m_width - r1);
  // `along` is the way offsets along the wall grow.
  position = XQVector3(wall.m_topLeftVertex.x + along.x * move, wall.m_topLeftVertex.y,
                       wall.m_topLeftVertex.z + along.z * move);
}

std::int32_t ZORActorAgile::GetContactMarkupFlags(const XQCollisionTriangle& triangle, float facingCosine,
                                                  float aligned) {
  static_cast<void>(aligned);
  const std::int32_t markup = triangle.m_userData.m_flags;
  if (facingCosine <= 0.5f) {
    const bool lineSensor = m_collisionLineSensor && triangle.m_userData.m_pointer == m_collisionLineSensor;
    if (lineSensor) return markup & kMarkupLineSensor;
    return (markup & kMarkupRailingWalk) ? 0 : markup;
  }
  return (markup & kMarkupFacingAway) ? (markup & kMarkupFacingAway) : 0;
}

bool ZORActorAgile::IsCollidableTriangle(const XQCollisionTriangle& triangle) const {
  if (m_collisionLineSensor && triangle.m_userData.m_pointer == m_collisionLineSensor) return false;
  const XQVector3& origin = triangle.m_vertices[0];
  const float before = Dot(Difference(m_lastPosition, origin), triangle.m_normal);
  const float now = Dot(Difference(m_workingPosition, origin), triangle.m_normal);
  if (before < 0.0f || (before == 0.0f && now < 0.0f)) return false;
  return ZORActor::IsCollidableTriangle(triangle);
}

std::int32_t ZORActorAgile::GetFloorSurfaceAt(std::int32_t which) const {
  if (!m_inContactWithFloor) return 0;
  std::int32_t markup = m_floorTriangle.m_userData.m_flags;
  if (which == ZOR_BONE_LEFT_TOE) {
    markup = m_leftToeMarkupFlags;
  } else if (which == ZOR_BONE_RIGHT_TOE) {
    markup = m_rightToeMarkupFlags;
  }
  const auto surface = static_cast<std::int32_t>(static_cast<std::uint32_t>(markup) >> 24);
  return surface != 0 ? surface : g_defaultFloorSurfaceType;
}

void ZORActorAgile::ResolveWallCollisions() {
  ZORActor::ResolveWallCollisions();
  m_blockedAhead = 0;
  if (m_path && m_inContactWithWall) {
    const float pan = GetDisplayPan() * kRadians;
    const XQVector3 facing(std::sin(pan), 0.0f, std::cos(pan));
    for (const SphereCollisionData& contact : m_mostOffensiveWallCollisions) {
      if (!contact.m_valid) continue;
      XQVector3 normal = contact.m_triangleCached.m_normal;
      normal.Normalise();
      if (!ZORIsNearlyVerticalSurface(normal) || Dot(normal, facing) >= kBlockedFacing) continue;
      const XQVector3 low(m_workingPosition.x, m_workingPosition.y + kBlockedRayLow, m_workingPosition.z);
      const XQVector3 high(m_workingPosition.x, m_workingPosition.y + kBlockedRayHigh, m_workingPosition.z);
      if (RayHitsTriangleFront(contact.m_triangleCached, low, facing) ||
          RayHitsTriangleFront(contact.m_triangleCached, high, facing)) {
        m_blockedAhead = 1;
        break;
      }
    }
  }
  if (!m_blockedAhead) m_blockedTime = 0.0f;
}

// --- Look target and turning ------------------------------------------------------

void ZORActorAgile::SetLookTarget(const XQVector3& position, float time) {
  m_lookTargetPending = true;
  m_lookTargetPosition = position;
  m_lookTargetTime = time;
}

void ZORActorAgile::ClearLookTarget() {
  m_lookTargetPending = false;
  StopStaring();
}

void ZORActorAgile::ApplyLookTarget() {
  if (!m_lookTargetPending) return;
  StareAtPositionWithSpeed(&m_lookTargetPosition, m_lookTargetTime, kLookTargetSpeed);
  m_lookTargetPending = false;
}

void ZORActorAgile::ApplyTurn() {
  if (m_turn != 0.0f) m_targetPan += m_turn;
}

// --- Counters ---------------------------------------------------------------------

void ZORActorAgile::UpdateWillBeAbleCounters() {
  const auto countDown = [](std::uint8_t& counter) {
    if (counter > 0) --counter;
  };
  const auto anyPlays = [this](std::initializer_list<std::int32_t> animations) {
    return std::any_of(animations.begin(), animations.end(),
                       [this](std::int32_t index) { return IsPlayingAgileAnimation(index); });
  };
  if (!anyPlays({ZOR_AGILE_SHIMMY_LEFT, ZOR_AGILE_SHIMMY_RIGHT, ZOR_AGILE_SHIMMY_INSIDE_LEFT,
                 ZOR_AGILE_SHIMMY_INSIDE_RIGHT, ZOR_AGILE_SHIMMY_OUTSIDE_LEFT, ZOR_AGILE_SHIMMY_OUTSIDE_RIGHT,
                 ZOR_AGILE_CLIMB_TO_HANG, ZOR_AGILE_DROP_TO_HANG, ZOR_AGILE_SHIMMY_SHUFFLE})) {
    countDown(m_willBeAbleToClimb);
    countDown(m_willBeAbleToDrop);
  }
  if (!anyPlays({ZOR_AGILE_SIDESTEP_LEFT, ZOR_AGILE_SIDESTEP_RIGHT, ZOR_AGILE_SIDESTEP_INSIDE_LEFT,
                 ZOR_AGILE_SIDESTEP_INSIDE_RIGHT, ZOR_AGILE_SIDESTEP_OUTSIDE_LEFT,
                 ZOR_AGILE_SIDESTEP_OUTSIDE_RIGHT, ZOR_AGILE_STAND_TO_SIDESTEP, ZOR_AGILE_SIDESTEP_SHUFFLE}))
    countDown(m_willBeAbleToExitSidestepMode);
  if (!anyPlays({ZOR_AGILE_RAILING_LEFT, ZOR_AGILE_RAILING_RIGHT, ZOR_AGILE_MOUNT_RAILING}))
    countDown(m_willBeAbleToDismountRailing);
}

// --- Moving to positions ------------------------------------------------------------

void ZORActorAgile::RouteTo(const XQVector3& target, std::int32_t flags, float maxDistanceSquared) {
  m_absPathDistanceTravelledInHalfSec = XQVector3(0.0f, 0.0f, 0.0f);
  m_distTimer = 0.0f;
  if ((flags & ZOR_ROUTE_PLAN_PATH) != 0 && !IsInAgileMode()) {
    m_moveToPosition = 0;
    const XQVector3 from(m_workingPosition.x, m_workingPosition.y + kPathStartRaise, m_workingPosition.z);
    FindPathTo(from, target, IsGrabPathEvent());
  } else {
    DeletePath();
    m_moveToPosition = 1;
  }
  m_finalPositionWanted = target;
  m_pathFindPosition = target;
  m_targetPosition = target;
  m_objectIntPosition = target;
  m_maxDist2FromObject = maxDistanceSquared;
  m_moveToPositionFlags = static_cast<std::uint32_t>(flags);
}

void ZORActorAgile::RouteToObject(const XQVector3& objectPosition, const XQVector3& target,
                                  std::int32_t flags, float maxDistanceSquared) {
  RouteTo(objectPosition, flags, maxDistanceSquared);
  m_targetPosition = target;
  m_objectIntPosition = objectPosition;
  XQVector3 clamped;
  ClampTargetHeight(clamped, m_targetPosition, m_objectIntPosition);
  if (DistanceSquared(m_workingPosition, clamped) < maxDistanceSquared) {
    DeletePath();
    NotifyRouteEnded();
  }
}

void ZORActorAgile::RouteToLogicObject(XQLogicForChaptersForSetsObject* object, std::int32_t flags,
                                       float maxDistanceSquared) {
  XQObject* graphic = object ? object->GetGraphicsObject() : nullptr;
  if (!graphic) return;
  RouteTo(graphic->GetLocalTransform().pos, flags, maxDistanceSquared);
  m_pPathfindToObject = object;
  m_pathFindObjectTimer = 0.0f;
}

void ZORActorAgile::FindPathTo(const XQVector3& from, const XQVector3& to, bool ignoreCosts) {
  XQLogicForChaptersForSetsObject* followed = m_pPathfindToObject;
  DeletePath();
  m_pPathfindToObject = followed;
  m_pathFindObjectTimer = 0.0f;
  m_pathEnd = to;
  m_pathIgnoreCosting = ignoreCosts;
  m_path = std::make_unique<ZORPath>();
  m_isPathFindingForSave = 1;
  ZORPathFinder::Instance().FindPath(from, to, *m_path,
                                     kPathFlags | (ignoreCosts ? ZORPathFinder::kIgnoreCosts : 0u));
  if (!m_path->IsValid()) {
    m_path.reset();
    m_isPathFindingForSave = 0;
    return;
  }
  // Walking begins toward the point after the start.
  if (m_path->HasMovePointsLeft()) m_path->AdvanceMovePoint();
}

void ZORActorAgile::DeletePath() {
  m_pPathfindToObject = nullptr;
  m_path.reset();
  m_isPathFindingForSave = 0;
}

void ZORActorAgile::CancelPathFinding() {
  DeletePath();
  m_moveToPosition = 0;
}

void ZORActorAgile::ClampTargetHeight(XQVector3& out, const XQVector3& target,
                                      const XQVector3& objectPosition) const {
  out = target;
  const float feet = m_workingPosition.y;
  // A target lowered below the feet counts at the feet while they are not
  // above the object: also on the object's own floor, where a strict test
  // would leave the lowered target out of reach.
  if ((target.y >= feet && target.y <= feet + kTargetClampHeight) ||
      (target.y < feet && feet <= objectPosition.y))
    out.y = feet;
}

XQVector3 ZORActorAgile::GetApproachPoint(ZORLogicObject& target) {
  return target.GetPosition();
}

ZORRouterActor* ZORActorAgile::GetActorRouter() const {
  return dynamic_cast<ZORRouterActor*>(m_router);
}

void ZORActorAgile::UpdatePathFollowing(float dt, bool& restorePanVector) {
  while (m_moveToPosition != 0 || m_path) {
    if (m_path) {
      m_pathFindPosition = m_path->GetMovePosition();
      const ZORPathPoint* corner = m_path->FindNextCornerPoint();
      m_finalPositionWanted = corner ? corner->m_position : m_pathFindPosition;
    }
    if (CheckAutoAgileAction(m_pathFindPosition) != 0) {
      DeletePath();
      NotifyRouteEnded();
      ApplyLookTarget();
      return;
    }
    if (m_moveTypeRequested != 0) {
      // A ladder climb: up or down toward the point.
      if (IsOnLadder()) m_moveScalar = m_workingPosition.y > m_finalPositionWanted.y ? -1.0f : 1.0f;
      return;
    }
    if (IsClimbingToHang()) {
      // The walk goes on from hanging once the climb is over; the character
      // only moves when it ends, which is no lack of progress.
      m_absPathDistanceTravelledInHalfSec = XQVector3(0.0f, 0.0f, 0.0f);
      m_distTimer = 0.0f;
      return;
    }

    const XQVector3 moved = Difference(m_workingPosition, m_lastPathPosition);
    m_absPathDistanceTravelledInHalfSec += moved;
    const float travelled =
        std::sqrt(Dot(m_absPathDistanceTravelledInHalfSec, m_absPathDistanceTravelledInHalfSec));
    bool stuck = false;
    if (m_distTimer > kProgressWindow && travelled <= kProgressDistance) {
      stuck = true;
      if ((m_moveToPositionFlags & ZOR_ROUTE_FORCE_ARRIVAL) == 0) {
        m_absPathDistanceTravelledInHalfSec = XQVector3(0.0f, 0.0f, 0.0f);
        m_distTimer = 0.0f;
      }
    } else if (travelled > kProgressDistance) {
      m_absPathDistanceTravelledInHalfSec = XQVector3(0.0f, 0.0f, 0.0f);
      m_distTimer = 0.0f;
    }
    const float toPoint = HorizontalDistanceSquared(m_workingPosition, m_pathFindPosition);
    XQVector3 clamped;
    ClampTargetHeight(clamped, m_targetPosition, m_objectIntPosition);
    const float toTarget = DistanceSquared(m_workingPosition, clamped);
    if (!stuck && m_blockedAhead) {
      m_blockedTime += dt;
      if (m_blockedTime > kBlockedTime) {
        m_blockedTime = 0.0f;
        stuck = true;
      }
    }

    if (stuck && (m_moveToPositionFlags & ZOR_ROUTE_FORCE_ARRIVAL) != 0) {
      if (m_forcedArrivalTimer <= 0.0f) m_forcedArrivalTimer = kForcedArrivalTime;
      m_forcedArrivalTimer -= dt;
      if (m_forcedArrivalTimer <= 0.0f) {
        m_forcedArrivalTimer = 0.0f;
        DeletePath();
        NotifyRouteEnded();
        ApplyLookTarget();
        m_workingPosition = m_targetPosition;
        m_moveToPosition = 0;
        return;
      }
      stuck = false;
    } else if (!stuck) {
      m_forcedArrivalTimer = 0.0f;
    }

    const bool pointReached = m_path && toPoint < kPathPointReachedSquared;
    const bool targetReached = m_maxDist2FromObject > toTarget;
    if (pointReached || targetReached || stuck) {
      m_moveToPosition = 0;
      if (!m_path) return;
      if (pointReached && !targetReached && !stuck && m_path->HasMovePointsLeft()) {
        m_path->AdvanceMovePoint();
        RequestMove(1.0f, 0.0f);
        continue;
      }
      if (m_path->HasMovePointsLeft() && !targetReached) Shrug();
      DeletePath();
      if (targetReached) {
        NotifyRouteEnded();
        ApplyLookTarget();
      }
      return;
    }

    m_distTimer += dt;
    m_absPathDistanceTravelledInHalfSec += moved;
    m_targetPan =
        std::atan2(m_pathFindPosition.x - m_workingPosition.x, m_pathFindPosition.z - m_workingPosition.z) *
        kDegrees;
    RequestMove(1.0f, 0.0f);
    if (IsOnRailing() || IsSidestepping()) restorePanVector = true;
    return;
  }
}

void ZORActorAgile::Update(float dt) {
  const XQVector3 panVector = m_targetPanVector;
  bool restorePanVector = false;

  if (m_pPathfindToObject) {
    m_pathFindObjectTimer += dt;
    if (m_pathFindObjectTimer > kFollowObjectInterval) {
      if (XQObject* graphic = m_pPathfindToObject->GetGraphicsObject())
        RouteTo(graphic->GetLocalTransform().pos, static_cast<std::int32_t>(m_moveToPositionFlags),
                m_maxDist2FromObject);
      m_pathFindObjectTimer = 0.0f;
    }
  }

  UpdatePathFollowing(dt, restorePanVector);

  m_moveToPosition = 0;
  m_lastPathPosition = m_workingPosition;
  m_blockedAhead = 0;
  m_collidingLedgeFlags = 0;
  m_collidingMarkupFlagsLedgeLeft = 0;
  m_collidingMarkupFlagsLedgeRight = 0;

  if (const ZORObjectAnimatorActor* animator = GetActorAnimator();
      animator && animator->IsPlayingNonLooping())
    m_targetPanVector = XQVector3(std::sin(m_targetPan * kRadians), 0.0f, std::cos(m_targetPan * kRadians));

  const std::int32_t moveAction = m_moveAction;
  const std::int32_t lastMoveAction = m_lastMoveAction;
  if (const ZORRouterActor* router = GetActorRouter()) {
    const bool routing = router->m_routingType != XQ_ROUTE_IDLE || m_path;
    const bool mine = IsPlayerObject() || routing;
    switch (router->GetRouteModifier()) {
      case ZOR_ROUTE_SPEED_CREEP:
        if (mine) SetCreep();
        break;
      case ZOR_ROUTE_SPEED_WALK:
        if (routing) SetWalk();
        break;
      case ZOR_ROUTE_SPEED_RUN:
        if (mine) SetRun();
        break;
      default:
        break;
    }
  }

  const bool keepMoveAction = m_path && (m_moveToPositionFlags & ZOR_ROUTE_KEEP_MOVE_ACTION) != 0;
  ZORActor::Update(dt);
  if (keepMoveAction) {
    m_moveAction = moveAction;
    m_lastMoveAction = lastMoveAction;
  }

  UpdateWillBeAbleCounters();
  UpdateLinkedObject();
  if (restorePanVector) m_targetPanVector = panVector;
  m_lastPosition = m_workingPosition;
}

// --- What the character can do now --------------------------------------------------

bool ZORActorAgile::IsClimbingToHang() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator && animator->IsPlayingNonLooping() && LoopingType() == ZOR_LOOPING_HANGING;
}

bool ZORActorAgile::IsAnimatorBusy() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator && animator->IsBusy();
}

bool ZORActorAgile::CanActOnFoot(std::int32_t markup) const {
  return !IsAnimatorBusy() && IsOnFoot() && m_inContactWithFloor != 0 &&
         (m_collidingMarkupFlags & markup) != 0;
}

bool ZORActorAgile::PassesLedgeTest() const {
  const float x = GetOffsetAlongWall(m_collidingVerticalWall);
  const float width = m_collidingVerticalWall.m_width;
  return (x < kLedgeEndMargin && (m_collidingLedgeFlags & 0x7) != 0) ||
         (x > width - kLedgeEndMargin && (m_collidingLedgeFlags & 0x38) != 0) ||
         (x >= kLedgeEndMargin && x <= width - kLedgeEndMargin);
}

bool ZORActorAgile::BoxCellTop(float& top, bool& boxesOnCell) const {
  const VerticalWallData& wall = m_collidingVerticalWall;
  boxesOnCell = false;
  if (wall.m_nBoxPuzzles == 0 || !wall.m_boxPuzzleScope[0] || wall.m_boxPuzzleCellIdentifier[0] == -1)
    return false;
  top = wall.m_boxPuzzleScope[0]->GetCellHeight(wall.m_boxPuzzleCellIdentifier[0], boxesOnCell);
  return true;
}

namespace {

// Whether `height` is one of the climb heights, and which (0 to 4 for 0.5
// to 2.5); -1 when none.
int ClimbHeightIndex(float height) {
  for (int i = 0; i < 5; ++i)
    if (std::fabs(height - 0.5f * static_cast<float>(i + 1)) < kHeightTolerance) return i;
  return -1;
}

}  // namespace

bool ZORActorAgile::CanGrabClimb() const {
  if (IsAnimatorBusy()) return false;
  if (IsOnFoot()) {
    if (!m_inContactWithFloor || (m_collidingMarkupFlags & 0x1) == 0) return false;
    const XQObject* object = m_collidingVerticalWall.m_object;
    if (!object || object->m_type != kTypeBox) return true;
    if (const auto* moving = dynamic_cast<const ZORBoxObject*>(object); moving && moving->IsHeld())
      return false;
    float top = 0.0f;
    bool boxes = false;
    return BoxCellTop(top, boxes) && ClimbHeightIndex(top - m_workingPosition.y) >= 0;
  }
  if (IsHanging()) return (m_collidingMarkupFlags & 0x2) != 0 && PassesLedgeTest();
  return false;
}

bool ZORActorAgile::CanHangDrop() const {
  if (IsAnimatorBusy()) return false;
  if (IsOnFoot()) return m_inContactWithFloor != 0 && (m_collidingMarkupFlags & 0x80) != 0;
  if (IsHanging()) return (m_collidingMarkupFlags & 0x4) != 0 && PassesLedgeTest();
  return false;
}

bool ZORActorAgile::CanJump() const {
  return CanActOnFoot(0x100);
}

bool ZORActorAgile::CanMountRailing() const {
  return CanActOnFoot(0x2000);
}

bool ZORActorAgile::CanSidestepTrigger() const {
  return CanActOnFoot(0x20);
}

bool ZORActorAgile::CanClimbLadder() const {
  if (!CanActOnFoot(0x800)) return false;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const float d = std::fabs(XQAngleDifferenceDegrees(m_displayPan, wall.m_panRadians * kDegrees));
  const float feet = m_workingPosition.y;
  if (std::fabs(feet - (wall.m_topLeftVertex.y - wall.m_height)) < kHeightTolerance) return d > 90.0f;
  if (std::fabs(feet - (wall.m_topLeftVertex.y - 1.0f)) < kHeightTolerance) return d < 90.0f;
  return false;
}

bool ZORActorAgile::CanDismountRailing() const {
  return !IsAnimatorBusy() && IsOnRailing() && (m_collidingMarkupFlags & 0x2000) != 0 &&
         IsWithinWallForSphere(GetOffsetAlongWall(m_collidingVerticalWall));
}

bool ZORActorAgile::CanSidestepOff() const {
  return !IsAnimatorBusy() && IsSidestepping() && (m_collidingMarkupFlags & 0x20) != 0 &&
         IsWithinWallForSphere(GetOffsetAlongWall(m_collidingVerticalWall));
}

bool ZORActorAgile::CanGrab() const {
  if (m_type == ZOR_TYPE_AGILE_ACTOR) return false;
  if (LoopingType() == ZOR_LOOPING_BOX) return true;
  if (IsAnimatorBusy() || !CanActOnFoot(0x4000)) return false;
  const VerticalWallData& wall = m_collidingVerticalWall;
  float top = 0.0f;
  bool boxes = false;
  if (!BoxCellTop(top, boxes)) return true;
  // Another agile character standing at the box keeps it.
  if (ZORObjectManagerForSets* objects = GetSetObjects()) {
    if (const XQObject* other = objects->FindObjectOfType(ZOR_TYPE_AGILE_ACTOR, 0); other && other != this) {
      const XQVector3 spot(
          wall.m_topLeftVertex.x + 0.3f * std::sin(wall.m_panRadians) - 0.5f * wall.m_rightVector.x,
          m_workingPosition.y,
          wall.m_topLeftVertex.z + 0.3f * std::cos(wall.m_panRadians) - 0.5f * wall.m_rightVector.z);
      if (DistanceSquared(other->GetLocalTransform().pos, spot) < kPartnerAtBox * kPartnerAtBox) return false;
    }
  }
  const float above = top - m_workingPosition.y;
  return std::fabs(above - 1.0f) < kHeightTolerance || std::fabs(above - 2.0f) < kHeightTolerance;
}

void ZORActorAgile::ComputeClimbTarget(XQVector3& position, float& heading) const {
  XQVector3 direction;
  ComputeWallPlacement(m_collidingVerticalWall, position, direction, heading);
  const XQObject* object = m_collidingVerticalWall.m_object;
  float top = 0.0f;
  bool boxes = false;
  if (!object || object->m_type != kTypeBox || !BoxCellTop(top, boxes)) return;
  if (ClimbHeightIndex(top - m_workingPosition.y) < 0) return;
  if (top > position.y && boxes) {
    position.y = top;
    position.x += 0.05f * std::sin(heading);
    position.z += 0.05f * std::cos(heading);
  }
}

bool ZORActorAgile::IsLedgeAtHangHeight() const {
  if (IsHanging()) return false;
  XQVector3 position;
  float heading = 0.0f;
  ComputeClimbTarget(position, heading);
  return ClimbHeightIndex(position.y - m_workingPosition.y) == 4;
}

float ZORActorAgile::ProbeDropDepth(const XQVector3& place, const XQVector3& direction,
                                    std::int32_t& markup) {
  const float r1 = m_collisionSphereRadius;
  const float side = LoopingType() == ZOR_LOOPING_HANGING ? -r1 : r1;
  const XQVector3 start(place.x + direction.x * side, place.y, place.z + direction.z * side);
  const XQVector3 end(start.x, start.y - kDropProbe, start.z);
  const float t = CastCollisionLine(start, end, markup, &FloorLikeFilter, nullptr, true);
  return t * kDropProbe;
}

bool ZORActorAgile::IsDropDeep() {
  if (IsHanging()) return false;
  XQVector3 place;
  XQVector3 direction;
  float heading = 0.0f;
  ComputeWallPlacement(m_collidingVerticalWall, place, direction, heading);
  place.y = m_workingPosition.y;
  std::int32_t markup = 0;
  return ProbeDropDepth(place, direction, markup) > kDeepDrop;
}

// --- Actions ---------------------------------------------------------------------------

void ZORActorAgile::PlayAgile(std::int32_t index, const XQMatrix4* start, const XQVector3* displacement) {
  if (auto* animator = dynamic_cast<ZORObjectAnimatorActorAgile*>(m_objectAnimator))
    animator->PlayAgileAnimation(index, start, displacement);
}

void ZORActorAgile::SetLooping(std::uint32_t type) {
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) animator->SetLoopingType(type);
}

bool ZORActorAgile::GrabClimb() {
  if (!CanGrabClimb()) return false;
  if (IsHanging()) {
    SetLooping(ZOR_LOOPING_ON_FOOT);
    PlayAgile(ZOR_AGILE_HANG_TO_CLIMB, nullptr);
    return true;
  }
  XQVector3 position;
  float heading = 0.0f;
  ComputeClimbTarget(position, heading);
  const float height = position.y - m_workingPosition.y;
  XQMatrix4 start;
  start.SetRotationY(heading);
  start.pos = position;
  const int index = ClimbHeightIndex(height);
  if (index == 4) {
    SetLooping(ZOR_LOOPING_HANGING);
    PlayAgile(ZOR_AGILE_CLIMB_TO_HANG, &start);
    m_willBeAbleToClimb = static_cast<std::uint8_t>(m_collidingMarkupFlags & 0x2);
    m_willBeAbleToDrop = static_cast<std::uint8_t>((m_collidingMarkupFlags >> 1) & 0x2);
    return false;
  }
  if (index >= 0) {
    PlayAgile(ZOR_AGILE_CLIMB05 + index, &start);
    return true;
  }
  if (std::fabs(height) < kHeightTolerance) return false;
  XQFatalError(__FILE__, __LINE__, "Invalid climb height, %.3f metres - incorrect markup?",
               static_cast<double>(height));
  return false;
}

void ZORActorAgile::HangDrop() {
  XQVector3 place;
  XQVector3 direction;
  float heading = 0.0f;
  ComputeWallPlacement(m_collidingVerticalWall, place, direction, heading);
  place.y = m_workingPosition.y;
  std::int32_t markup = 0;
  const float depth = ProbeDropDepth(place, direction, markup);
  if (LoopingType() == ZOR_LOOPING_HANGING) {
    if (std::fabs(depth - 2.5f) >= kHeightTolerance) {
      SetLooping(ZOR_LOOPING_FALLING);
      PlayAgile(ZOR_AGILE_HANG_TO_FALL, nullptr);
      m_inContactWithFloor = 0;
    } else {
      SetLooping(ZOR_LOOPING_ON_FOOT);
      PlayAgile(ZOR_AGILE_HANG_TO_DROP, nullptr);
    }
    return;
  }
  XQMatrix4 start;
  start.SetRotationY(heading);
  start.pos = place;
  if (depth > kDeepDrop) {
    SetLooping(ZOR_LOOPING_HANGING);
    PlayAgile(ZOR_AGILE_DROP_TO_HANG, &start);
    // What the ledge allows once hanging from it.
    const XQVector3 from(place.x + direction.x * 0.04f, place.y - 0.05f, place.z + direction.z * 0.04f);
    const XQVector3 to(place.x - direction.x * 0.04f, place.y - 0.05f, place.z - direction.z * 0.04f);
    CastCollisionLine(from, to, markup, &WallLikeFilter, nullptr, true);
    m_willBeAbleToClimb = static_cast<std::uint8_t>(markup & 0x2);
    m_willBeAbleToDrop = static_cast<std::uint8_t>((markup >> 1) & 0x2);
    return;
  }
  if (std::fabs(depth) < kHeightTolerance) return;
  const int index = ClimbHeightIndex(depth);
  if (index < 0 || index > 3) {
    XQFatalError(__FILE__, __LINE__, "Invalid drop height - incorrect markup?");
    PlayAgile(ZOR_AGILE_DROP05, &start);
    return;
  }
  PlayAgile(ZOR_AGILE_DROP05 + index, &start);
}

void ZORActorAgile::Jump() {
  XQVector3 place;
  XQVector3 direction;
  float heading = 0.0f;
  ComputeWallPlacement(m_collidingVerticalWall, place, direction, heading);
  place.y = m_workingPosition.y;
  XQMatrix4 start;
  start.SetRotationY(heading);
  start.pos = place;
  PlayAgile(ZOR_AGILE_JUMP, &start);
}

void ZORActorAgile::OnSingleWallContact(SphereCollisionData& contact) {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (animator && animator->IsRunStopPlaying()) return;
  if (!m_inContactWithFloor || !contact.m_directionAligned) return;
  const float run = TopSpeedFor(ZOR_MOVE_RUN);
  const float walk = TopSpeedFor(ZOR_MOVE_WALK);
  if (m_currentSpeed <= run - (run - walk) * 0.05f) return;
  const XQVector3& normal = contact.m_triangleCached.m_normal;
  if (!ZORIsNearlyVerticalSurface(normal)) return;
  const XQVector3 facing = FacingAxis();
  const float r1 = m_collisionSphereRadius;
  const XQVector3 centre(m_workingPosition.x + facing.x * r1, m_workingPosition.y + 1.6f,
                         m_workingPosition.z + facing.z * r1);
  const XQVector3 from(centre.x - facing.x * 0.005f, centre.y, centre.z - facing.z * 0.005f);
  const XQVector3 to(centre.x + facing.x * 0.005f, centre.y, centre.z + facing.z * 0.005f);
  std::int32_t markup = 0;
  XQCollisionTriangle hit;
  if (CastCollisionLine(from, to, markup, &VerticalFilter, &hit, false) >= 1.0f) return;
  if (!ZORIsWithinThreeDegrees(hit.m_normal, normal)) return;
  XQMatrix4 start;
  start.SetRotationY(std::atan2(-normal.x, -normal.z));
  start.pos = m_workingPosition;
  PlayAgile(ZOR_AGILE_RUN_AGAINST_WALL, &start);
}

void ZORActorAgile::SetLocalTransform(const XQMatrix4& transform, int flag) {
  UnlinkObject();
  ZORActor::SetLocalTransform(transform, flag);
}

void ZORActorAgile::PlaySkeletalAnimation(const char* file, bool looped, float startTime,
                                          const XQMatrix4* root, int nonLoopingPlayFlags) {
  UnlinkObject();
  ZORActor::PlaySkeletalAnimation(file, looped, startTime, root, nonLoopingPlayFlags);
}

void ZORActorAgile::SetRun() {
  if (LoopingType() == ZOR_LOOPING_BOX) return;
  ZORActor::SetRun();
}

// --- The lasting modes ---------------------------------------------------------------

namespace {

// cos 65 degrees: how far toward an end a request must point.
constexpr float kAlongWallRequest = 0.42261827f;
constexpr float kMinMoveScalar = 0.2f;
constexpr float kShuffleArrived = 0.02f;
constexpr float kHangShuffleSpeed = 0.72f;
constexpr float kSidestepShuffleSpeed = 0.4f;
constexpr float kCornerCosine = 0.9986295f;
constexpr float kCornerVertexTolerance = 0.005f;
constexpr float kProbeHalfLength = 0.04f;

}  // namespace

struct ZORActorAgile::WallMoveStyle {
  float margin;
  // Left end: inside (flag 2) and outside (flag 4) corners.
  float insideTarget, outsideTarget;
  std::int32_t insideLeft, outsideLeft, insideRight, outsideRight;
  // The steps toward the left and the right end.
  std::int32_t stepLeft, stepRight;
  float cycle;
  bool sidestep;
};

const ZORCharacterConstantsEntry& ZORActorAgile::Constants() const {
  return m_characterConstants ? *m_characterConstants : ZORCharacterConstants::Instance().GetDefault();
}

XQVector3 ZORActorAgile::PanDirection(float degrees) {
  return XQVector3(std::sin(degrees * kRadians), 0.0f, std::cos(degrees * kRadians));
}

void ZORActorAgile::UpdateLocomotion(float dt) {
  m_hasForcedUngrab = 0;
  switch (LoopingType()) {
    case ZOR_LOOPING_HANGING:
      ProbeVerticalWall(-0.05f, PanDirection(m_displayPan), 0x8);
      UpdateHanging(dt);
      return;
    case ZOR_LOOPING_LADDER:
      UpdateLadder();
      return;
    case ZOR_LOOPING_RAILING:
      ProbeVerticalWall(0.05f, PanDirection(m_displayPan), 0x3000);
      UpdateRailing();
      return;
    case ZOR_LOOPING_SIDESTEP:
      ProbeVerticalWall(0.05f, PanDirection(m_displayPan + 180.0f), 0x30);
      UpdateSidestep(dt);
      return;
    case ZOR_LOOPING_BOX:
      UpdateBoxMode();
      return;
    default:
      ZORActor::UpdateLocomotion(dt);
      return;
  }
}

void ZORActorAgile::ProbeVerticalWall(float heightOffset, const XQVector3& direction, std::int32_t mask) {
  const XQVector3 centre(m_workingPosition.x, m_workingPosition.y + heightOffset, m_workingPosition.z);
  const XQVector3 from(centre.x - direction.x * kProbeHalfLength, centre.y,
                       centre.z - direction.z * kProbeHalfLength);
  const XQVector3 to(centre.x + direction.x * kProbeHalfLength, centre.y,
                     centre.z + direction.z * kProbeHalfLength);
  XQCollisionTriangle nearest;
  if (CastCollisionLine(from, to, m_collidingMarkupFlags, &VerticalFilter, &nearest, false) < 1.0f)
    BuildVerticalWall(m_collidingVerticalWall, nearest);
  if ((m_collidingMarkupFlags & mask) == 0) return;
  ZORObjectManagerForSets* objects = GetSetObjects();
  if (!objects) return;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const XQVector3 corners[2] = {
      wall.m_topLeftVertex,
      XQVector3(wall.m_topLeftVertex.x - wall.m_rightVector.x * wall.m_width, wall.m_topLeftVertex.y,
                wall.m_topLeftVertex.z - wall.m_rightVector.z * wall.m_width)};
  const auto atCorner = [&](const XQVector3& v) {
    for (const XQVector3& c : corners)
      if (std::fabs(v.x - c.x) < kCornerVertexTolerance && std::fabs(v.z - c.z) < kCornerVertexTolerance)
        return true;
    return false;
  };
  for (int end = 0; end < 2; ++end) {
    XQCollisionReport& report = XQCollisionReport::GetShared();
    report.Clear();
    XQSphere sphere;
    sphere.m_centre = corners[end];
    sphere.m_radius = kProbeHalfLength;
    objects->QuerySphere(sphere, POLYGONAL_COLLISION_LEVEL(0), &report, &VerticalFilter);
    for (std::uint32_t i = 0; i < report.GetNumItems(); ++i) {
      const XQCollisionTriangle& t = *report.GetTriangle(i);
      if ((t.m_userData.m_flags & mask) == 0) continue;
      const float along = Dot(t.m_normal, wall.m_rightVector);
      std::int32_t flag = 0;
      if (along >= kCornerCosine) {
        flag = end == 0 ? 0x4 : 0x10;
      } else if (along <= -kCornerCosine) {
        flag = end == 0 ? 0x2 : 0x20;
      } else if (Dot(t.m_normal, direction) <= -kCornerCosine &&
                 !std::all_of(std::begin(t.m_vertices), std::end(t.m_vertices), atCorner)) {
        flag = end == 0 ? 0x1 : 0x8;
      }
      m_collidingLedgeFlags |= flag;
      (end == 0 ? m_collidingMarkupFlagsLedgeLeft : m_collidingMarkupFlagsLedgeRight) = t.m_userData.m_flags;
    }
  }
}

void ZORActorAgile::ShuffleAlongWall(float step) {
  const float offset = GetOffsetAlongWall(m_collidingVerticalWall);
  const float left = m_shuffleTargetExtension - offset;
  if (std::fabs(left) < kShuffleArrived) {
    m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_ARRIVED;
    return;
  }
  // Offsets grow against the wall's right vector.
  const float move = std::clamp(left, -step, step);
  m_workingPosition.x -= m_collidingVerticalWall.m_rightVector.x * move;
  m_workingPosition.z -= m_collidingVerticalWall.m_rightVector.z * move;
}

void ZORActorAgile::UpdateHanging(float dt) {
  if (m_shufflingOnLedgeStatus == LEDGE_SHUFFLE_SHUFFLING) {
    m_currentSpeed = -1.0f;
    ShuffleAlongWall(kHangShuffleSpeed * dt);
    return;
  }
  m_currentSpeed = 0.0f;
  if (m_shufflingOnLedgeStatus == LEDGE_SHUFFLE_ARRIVED) {
    ShimmyOnLedge(m_shuffleCosAngleWhenTriggered);
    m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_DONE;
    return;
  }
  m_traversingLedgeCorner = 0;
  if (m_moveAction != ZOR_MOVE_NONE && m_moveScalar >= kMinMoveScalar && (m_collidingMarkupFlags & 0x8))
    ShimmyOnLedge(Dot(m_collidingVerticalWall.m_rightVector, m_targetPanVector));
}

void ZORActorAgile::UpdateSidestep(float dt) {
  if (m_shufflingOnLedgeStatus == LEDGE_SHUFFLE_SHUFFLING) {
    m_currentSpeed = -1.0f;
    ShuffleAlongWall(kSidestepShuffleSpeed * dt);
    return;
  }
  m_currentSpeed = 0.0f;
  if (m_shufflingOnLedgeStatus == LEDGE_SHUFFLE_ARRIVED) {
    SidestepAlongWall(m_shuffleCosAngleWhenTriggered);
    m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_DONE;
    return;
  }
  if (m_moveAction != ZOR_MOVE_NONE && m_moveScalar >= kMinMoveScalar && (m_collidingMarkupFlags & 0x30))
    SidestepAlongWall(Dot(m_collidingVerticalWall.m_rightVector, m_targetPanVector));
}

void ZORActorAgile::ShimmyOnLedge(float x) {
  const WallMoveStyle style{0.24f,
                            0.5f,
                            0.25f,
                            ZOR_AGILE_SHIMMY_INSIDE_LEFT,
                            ZOR_AGILE_SHIMMY_OUTSIDE_LEFT,
                            ZOR_AGILE_SHIMMY_INSIDE_RIGHT,
                            ZOR_AGILE_SHIMMY_OUTSIDE_RIGHT,
                            ZOR_AGILE_SHIMMY_LEFT,
                            ZOR_AGILE_SHIMMY_RIGHT,
                            Constants().m_shimmyCycleDistance,
                            false};
  MoveAlongWall(x, style);
}

void ZORActorAgile::SidestepAlongWall(float x) {
  const WallMoveStyle style{0.59f,
                            0.7f,
                            0.6f,
                            ZOR_AGILE_SIDESTEP_INSIDE_LEFT,
                            ZOR_AGILE_SIDESTEP_OUTSIDE_LEFT,
                            ZOR_AGILE_SIDESTEP_INSIDE_RIGHT,
                            ZOR_AGILE_SIDESTEP_OUTSIDE_RIGHT,
                            ZOR_AGILE_SIDESTEP_RIGHT,
                            ZOR_AGILE_SIDESTEP_LEFT,
                            Constants().m_sidestepCycleDistance,
                            true};
  MoveAlongWall(x, style);
}

void ZORActorAgile::MoveAlongWall(float x, const WallMoveStyle& style) {
  if (std::fabs(x) <= kAlongWallRequest) return;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const XQVector3& right = wall.m_rightVector;
  const float width = wall.m_width;
  const float e = GetOffsetAlongWall(wall);
  const float cycle = style.cycle;
  const float r1 = m_collisionSphereRadius;
  const bool toLeft = x > 0.0f;
  const std::int32_t insideFlag = toLeft ? 0x2 : 0x10;
  const std::int32_t outsideFlag = toLeft ? 0x4 : 0x20;
  const std::int32_t continuesFlag = toLeft ? 0x1 : 0x8;
  const std::int32_t neighbour = toLeft ? m_collidingMarkupFlagsLedgeLeft : m_collidingMarkupFlagsLedgeRight;
  const std::int32_t modeMarkup = style.sidestep ? 0x20 : 0x8;

  const auto setCounters = [&](std::int32_t source) {
    if (style.sidestep) {
      m_willBeAbleToExitSidestepMode = (source & 0x20) ? 2 : 0;
    } else {
      m_willBeAbleToClimb = static_cast<std::uint8_t>(source & 0x2);
      m_willBeAbleToDrop = static_cast<std::uint8_t>((source >> 1) & 0x2);
    }
  };

  // A whole cycle.
  const float n = toLeft ? e - cycle : e + cycle;
  const bool room = toLeft ? n >= style.margin : n <= width - style.margin;
  if (room || (m_collidingLedgeFlags & continuesFlag)) {
    const float sign = toLeft ? 1.0f : -1.0f;
    const XQVector3 displacement(right.x * cycle * sign, 0.0f, right.z * cycle * sign);
    PlayAgile(toLeft ? style.stepLeft : style.stepRight, nullptr, &displacement);
    const bool onThisWall = toLeft ? n >= 0.0f : n <= width;
    std::int32_t source = 0;
    if (style.sidestep) {
      if (onThisWall) {
        source = IsWithinWallForSphere(n) ? m_collidingMarkupFlags : 0;
      } else {
        const float beyond = toLeft ? -n : n - width;
        const bool continues = (m_collidingLedgeFlags & continuesFlag) != 0;
        source = continues && beyond < r1 - 0.001f ? 0 : neighbour;
      }
    } else if (onThisWall) {
      const bool inner = n >= style.margin && n <= width - style.margin;
      source = (neighbour & modeMarkup) == 0 && !inner ? 0 : m_collidingMarkupFlags;
    } else {
      source = neighbour;
    }
    setCounters(source);
    return;
  }

  // A corner at this end, or the end of the ledge.
  float target = toLeft ? style.margin : width - style.margin;
  std::int32_t animation = -1;
  float along = 0.0f;
  bool inside = false;
  if (m_collidingLedgeFlags & insideFlag) {
    target = toLeft ? style.insideTarget : width - style.insideTarget;
    animation = toLeft ? style.insideLeft : style.insideRight;
    along = style.insideTarget;
    inside = true;
  } else if (m_collidingLedgeFlags & outsideFlag) {
    target = toLeft ? style.outsideTarget : width - style.outsideTarget;
    animation = toLeft ? style.outsideLeft : style.outsideRight;
    along = style.outsideTarget;
  }
  if (animation < 0) return;
  if (std::fabs(e - target) < kShuffleArrived) {
    const XQVector3 displacement = inside ? XQVector3(right.z * along, 0.0f, -right.x * along)
                                          : XQVector3(-right.z * along, 0.0f, right.x * along);
    XQMatrix4 start = GetLocalTransform();
    const XQVector3 corner = toLeft
                                 ? wall.m_topLeftVertex
                                 : XQVector3(wall.m_topLeftVertex.x - right.x * width, wall.m_topLeftVertex.y,
                                             wall.m_topLeftVertex.z - right.z * width);
    start.pos = XQVector3(corner.x, style.sidestep ? m_workingPosition.y : corner.y, corner.z);
    PlayAgile(animation, &start, &displacement);
    if (!style.sidestep) m_traversingLedgeCorner = 1;
  } else {
    m_shufflingOnLedgeStatus = LEDGE_SHUFFLE_SHUFFLING;
    m_shuffleTargetExtension = target;
    m_shuffleCosAngleWhenTriggered = x;
  }
  setCounters(neighbour);
}

// --- Ladders and railings --------------------------------------------------------------

void ZORActorAgile::ClimbLadder() {
  if (!CanClimbLadder()) return;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const float bottom = wall.m_topLeftVertex.y - wall.m_height;
  const float top = wall.m_topLeftVertex.y;
  const bool fromBottom = bottom > m_workingPosition.y - 0.1f;
  m_mountedLadderFromTheBottom = fromBottom ? 1u : 0u;
  const float heading = fromBottom ? wall.m_panRadians + kPi : wall.m_panRadians;
  SetLooping(ZOR_LOOPING_LADDER);
  // Along the ladder: the heading turned a quarter about up.
  const XQVector3 w(std::cos(heading), 0.0f, -std::sin(heading));
  const float half = wall.m_width * 0.5f;
  const float side = fromBottom ? half : -half;
  const XQVector3 start(wall.m_topLeftVertex.x + w.x * side, m_workingPosition.y,
                        wall.m_topLeftVertex.z + w.z * side);
  XQMatrix4 transform;
  transform.SetRotationY(heading);
  transform.pos = start;
  const float cycle = Constants().m_ladderCycleDistance;
  const XQVector3 displacement(0.0f, fromBottom ? cycle : -cycle, 0.0f);
  PlayAgile(fromBottom ? ZOR_AGILE_LADDER_BOTTOM_ON : ZOR_AGILE_LADDER_TOP_ON, &transform, &displacement);
  const XQVector3 out(1.25f * std::sin(wall.m_panRadians), 0.0f, 1.25f * std::cos(wall.m_panRadians));
  m_ladderBottomRoutePoint = XQVector3(start.x + out.x, bottom, start.z + out.z);
  m_ladderTopRoutePoint = XQVector3(start.x - out.x, top - 1.0f, start.z - out.z);
  m_moveTypeRequested = 2;
}

void ZORActorAgile::UpdateLadder() {
  const VerticalWallData& wall = m_collidingVerticalWall;
  const float cycle = Constants().m_ladderCycleDistance;
  const float top = wall.m_topLeftVertex.y;
  const float bottom = top - wall.m_height;
  const float feet = m_workingPosition.y;
  if (m_moveScalar > kMinMoveScalar) {
    if (feet <= top - 1.0f - cycle - 0.05f) {
      const XQVector3 displacement(0.0f, cycle, 0.0f);
      PlayAgile(ZOR_AGILE_LADDER_UP, nullptr, &displacement);
    } else {
      XQMatrix4 start = GetLocalTransform();
      start.pos.y += cycle;
      SetLooping(ZOR_LOOPING_ON_FOOT);
      PlayAgile(ZOR_AGILE_LADDER_TOP_OFF, &start);
      m_moveTypeRequested = 0;
    }
  } else if (m_moveScalar < -kMinMoveScalar) {
    XQMatrix4 start = GetLocalTransform();
    start.pos.y -= cycle;
    if (feet >= bottom + cycle + 0.05f) {
      const XQVector3 none(0.0f, 0.0f, 0.0f);
      PlayAgile(ZOR_AGILE_LADDER_DOWN, &start, &none);
    } else {
      SetLooping(ZOR_LOOPING_ON_FOOT);
      PlayAgile(ZOR_AGILE_LADDER_BOTTOM_OFF, &start);
      m_moveTypeRequested = 0;
    }
  }
}

void ZORActorAgile::MountRailing() {
  if (!CanMountRailing()) return;
  XQVector3 place;
  XQVector3 direction;
  float heading = 0.0f;
  ComputeWallPlacement(m_collidingVerticalWall, place, direction, heading);
  place.y = m_workingPosition.y;
  XQMatrix4 start;
  start.SetRotationY(heading + kPi);
  start.pos = place;
  SetLooping(ZOR_LOOPING_RAILING);
  PlayAgile(ZOR_AGILE_MOUNT_RAILING, &start);
  m_willBeAbleToDismountRailing = 2;
}

void ZORActorAgile::UpdateRailing() {
  if (m_moveAction == ZOR_MOVE_NONE || m_moveScalar < kMinMoveScalar ||
      (m_collidingMarkupFlags & 0x3000) == 0)
    return;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const XQVector3& right = wall.m_rightVector;
  const float x = GetOffsetAlongWall(wall);
  const float a = Dot(right, m_targetPanVector);
  const float cycle = Constants().m_railingCycleDistance;
  const float r1 = m_collisionSphereRadius;
  const bool markup = (m_collidingMarkupFlags & 0x2000) != 0;
  if (a > kAlongWallRequest) {
    if (!(cycle + r1 < x || (m_collidingLedgeFlags & 0x1))) return;
    const XQVector3 displacement(right.x * cycle, 0.0f, right.z * cycle);
    PlayAgile(ZOR_AGILE_RAILING_LEFT, nullptr, &displacement);
    const float n = x - cycle;
    if (n < 0.0f) {
      m_willBeAbleToDismountRailing =
          n > -(r1 - 0.001f) ? 0 : ((m_collidingMarkupFlagsLedgeLeft & 0x2000) ? 2 : 0);
    } else {
      m_willBeAbleToDismountRailing = IsWithinWallForSphere(n) && markup ? 2 : 0;
    }
  } else if (a < -kAlongWallRequest) {
    if (!(wall.m_width - (cycle + r1) > x || (m_collidingLedgeFlags & 0x8))) return;
    const XQVector3 displacement(-right.x * cycle, 0.0f, -right.z * cycle);
    PlayAgile(ZOR_AGILE_RAILING_RIGHT, nullptr, &displacement);
    const float n = x + cycle;
    if (n <= wall.m_width) {
      m_willBeAbleToDismountRailing = IsWithinWallForSphere(n) && markup ? 2 : 0;
    } else {
      m_willBeAbleToDismountRailing =
          (m_collidingMarkupFlagsLedgeRight & 0x2000) && n - wall.m_width >= r1 - 0.001f ? 2 : 0;
    }
  }
}

void ZORActorAgile::DismountRailing() {
  if (!CanDismountRailing()) return;
  SetLooping(ZOR_LOOPING_ON_FOOT);
  PlayAgile(ZOR_AGILE_DISMOUNT_RAILING, nullptr);
}

void ZORActorAgile::SidestepTrigger() {
  if (!CanSidestepTrigger()) return;
  XQVector3 place;
  XQVector3 direction;
  float heading = 0.0f;
  ComputeWallPlacement(m_collidingVerticalWall, place, direction, heading);
  place.y = m_workingPosition.y;
  XQMatrix4 start;
  start.SetRotationY(heading);
  start.pos = place;
  SetLooping(ZOR_LOOPING_SIDESTEP);
  PlayAgile(ZOR_AGILE_STAND_TO_SIDESTEP, &start);
  m_willBeAbleToExitSidestepMode = 2;
}

void ZORActorAgile::SidestepOff() {
  if (!CanSidestepOff()) return;
  SetLooping(ZOR_LOOPING_ON_FOOT);
  PlayAgile(ZOR_AGILE_SIDESTEP_TO_STAND, nullptr);
}

// --- Boxes ------------------------------------------------------------------------------

namespace {

constexpr std::int32_t kTypeSector = 3;
constexpr float kOtherAtBox = 0.722f;
constexpr float kSameHeight = 0.01f;
constexpr float kBoxMoveDistance = 1.0f;

// Clears the ignored box when the probe is done.
class IgnoredBox {
 public:
  explicit IgnoredBox(XQObject* box) {
    XQ_ASSERT(!g_boxObjectToIgnore);
    g_boxObjectToIgnore = box;
  }
  ~IgnoredBox() { g_boxObjectToIgnore = nullptr; }
  IgnoredBox(const IgnoredBox&) = delete;
  IgnoredBox& operator=(const IgnoredBox&) = delete;
};

}  // namespace

ZORActorAgile* ZORActorAgile::OtherAgileActor() const {
  ZORObjectManagerForSets* objects = GetSetObjects();
  auto* other =
      objects ? dynamic_cast<ZORActorAgile*>(objects->FindObjectOfType(ZOR_TYPE_AGILE_ACTOR, 0)) : nullptr;
  return other != this ? other : nullptr;
}

void ZORActorAgile::Grab() {
  if (!CanGrab()) return;
  m_moveAction = kMoveHold;
  if (LoopingType() == ZOR_LOOPING_BOX) return;
  const VerticalWallData& wall = m_collidingVerticalWall;
  const float a = wall.m_panRadians + kPi;
  XQVector3 place(wall.m_topLeftVertex.x, m_workingPosition.y, wall.m_topLeftVertex.z);
  if (wall.m_object && wall.m_object->m_type == kTypeBox) {
    place.x += 0.05f * std::sin(a) + 0.05f * std::sin(a - kPi * 0.5f);
    place.z += 0.05f * std::cos(a) + 0.05f * std::cos(a - kPi * 0.5f);
  }
  SetLooping(ZOR_LOOPING_BOX);
  XQMatrix4 start;
  start.SetRotationY(a);
  start.pos = place;
  PlayAgile(ZOR_AGILE_STAND_TO_BOX, &start);
}

bool ZORActorAgile::IsBoxMoveBlocked(const XQVector3& start, const XQVector3& direction,
                                     const XQVector3& partnerSpot, const XQObject* box, bool ignoreBox) {
  ZORObjectManagerForSets* objects = GetSetObjects();
  if (objects) {
    XQCollisionReport& report = XQCollisionReport::GetShared();
    report.Clear();
    const XQVector3 end(start.x + direction.x, start.y + direction.y, start.z + direction.z);
    {
      const IgnoredBox ignored(ignoreBox ? const_cast<XQObject*>(box) : nullptr);
      objects->QueryLine(start, end, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
    }
    for (std::uint32_t i = 0; i < report.GetNumItems(); ++i) {
      const XQObject* owner = report.GetTriangle(i)->m_collideeObject;
      // The set's own sectors never block.
      if (owner && owner->m_type != kTypeSector) return true;
    }
  }
  const ZORActorAgile* other = OtherAgileActor();
  if (!other) return false;
  // A missing box is nobody's link.
  if (box && other->m_linkedObject == box) return true;
  const XQVector3& at = other->m_workingPosition;
  return std::fabs(at.y - m_workingPosition.y) < kSameHeight &&
         HorizontalDistanceSquared(at, partnerSpot) < kOtherAtBox * kOtherAtBox;
}

void ZORActorAgile::UpdateBoxMode() {
  VerticalWallData& wall = m_collidingVerticalWall;
  ZORBoxPuzzleInstance* puzzle = wall.m_nBoxPuzzles > 0 ? wall.m_boxPuzzleScope[0] : nullptr;
  const bool hasCell = puzzle && wall.m_boxPuzzleCellIdentifier[0] != -1;
  if (hasCell && !puzzle->IsEnabled()) m_forceUngrab = 1;
  if (m_moveAction != kMoveHold || m_forceUngrab) {
    SetLooping(ZOR_LOOPING_ON_FOOT);
    PlayAgile(ZOR_AGILE_BOX_TO_STAND, nullptr);
    m_forceUngrab = 0;
    m_hasForcedUngrab = 1;
    return;
  }
  if (m_moveScalar < kMinMoveScalar) return;
  const XQMatrix4& transform = GetLocalTransform();
  XQVector3 facing(transform.at.x, 0.0f, transform.at.z);
  facing.Normalise();
  const XQVector3 side(transform.right.x, 0.0f, transform.right.z);
  const float a = Dot(transform.at, m_targetPanVector);
  XQObject* box = hasCell ? puzzle->GetTopBox(wall.m_boxPuzzleCellIdentifier[0]) : nullptr;
  const XQVector3& feet = m_workingPosition;

  if (a > kAlongWallRequest) {
    const float probeY = (box ? box->GetLocalTransform().pos.y : feet.y) + 1.0f;
    const XQVector3 start(feet.x + facing.x * 0.75f - side.x * 0.5f, probeY,
                          feet.z + facing.z * 0.75f - side.z * 0.5f);
    const XQVector3 spot(feet.x + facing.x * 1.5f - side.x * 0.5f, feet.y,
                         feet.z + facing.z * 1.5f - side.z * 0.5f);
    const bool high = box && box->GetLocalTransform().pos.y > feet.y + kHeightTolerance;
    // Without a cell or a box there is nothing to push.
    if (!hasCell || !box || IsBoxMoveBlocked(start, facing, spot, box, true)) {
      PlayAgile(high ? ZOR_AGILE_PUSH_BOX_HIGH_FAIL : ZOR_AGILE_PUSH_BOX_FAIL, nullptr);
      return;
    }
    switch (puzzle->Push(wall.m_boxPuzzleCellIdentifier[0], feet.y)) {
      case 1:
        PlayAgile(ZOR_AGILE_PUSH_BOX, nullptr, &facing);
        LinkObject(wall.m_object, facing, kBoxMoveDistance, kBoxBone);
        break;
      case 3:
        PlayAgile(ZOR_AGILE_PUSH_BOX_HIGH, nullptr);
        LinkObject(box, facing, kBoxMoveDistance, kBoxBone);
        if (box == wall.m_object) m_forceUngrab = 1;
        break;
      case 4:
        PlayAgile(ZOR_AGILE_PUSH_BOX_HIGH_FAIL, nullptr);
        break;
      default:
        PlayAgile(ZOR_AGILE_PUSH_BOX_FAIL, nullptr);
        break;
    }
  } else if (a < -kAlongWallRequest) {
    const XQVector3 back(-facing.x, 0.0f, -facing.z);
    const XQVector3 start(feet.x + back.x * 0.75f - side.x * 0.5f, feet.y + 1.0f,
                          feet.z + back.z * 0.75f - side.z * 0.5f);
    const XQVector3 spot(feet.x + back.x - side.x * 0.5f, feet.y, feet.z + back.z - side.z * 0.5f);
    if (!hasCell || !box || IsBoxMoveBlocked(start, back, spot, box, false)) {
      PlayAgile(ZOR_AGILE_PULL_BOX_FAIL, nullptr);
      return;
    }
    switch (puzzle->Pull(wall.m_boxPuzzleCellIdentifier[0], feet.y)) {
      case 1:
        PlayAgile(ZOR_AGILE_PULL_BOX, nullptr, &back);
        LinkObject(wall.m_object, back, kBoxMoveDistance, kBoxBone);
        break;
      case 2:
        PlayAgile(ZOR_AGILE_PULL_BOX_FAIL, nullptr);
        break;
      default:
        break;
    }
  }
}

XQObject* ZORActorAgile::GetLinkedObject() const {
  XQObject* wallObject = m_collidingVerticalWall.m_object;
  if (wallObject && wallObject->m_type == kTypeBox &&
      (IsPlayingAgileAnimation(ZOR_AGILE_CLIMB10) || IsPlayingAgileAnimation(ZOR_AGILE_CLIMB20)))
    return wallObject;
  return m_linkedObject;
}

bool ZORActorAgile::BoneOffset(float& offset) const {
  XQModel* model = GetModel();
  if (!model || !m_linkedObject || m_linkedObjectBoneIndex < 0) return false;
  const XQVector3 bone = model->GetBonePosition(m_linkedObjectBoneIndex);
  offset = (bone.x - m_linkedObjectInitialPosition.x) * m_linkedObjectDirection.x +
           (bone.z - m_linkedObjectInitialPosition.z) * m_linkedObjectDirection.z;
  return true;
}

void ZORActorAgile::LinkObject(XQObject* object, const XQVector3& direction, float targetDistance,
                               std::int32_t boneId) {
  XQModel* model = GetModel();
  const std::int32_t bone = model ? model->FindBone(boneId) : -1;
  if (bone < 0) {
    XQFatalError(__FILE__, __LINE__,
                 "ZORActorAgile failed to find bone with this ID so cannot link to object.");
    return;
  }
  if (!object) return;
  m_linkedObject = object;
  m_linkedObjectDirection = direction;
  m_linkedObjectTargetDistance = targetDistance;
  m_linkedObjectInitialPosition = object->GetLocalTransform().pos;
  m_linkedObjectBoneIndex = bone;
  float offset = 0.0f;
  BoneOffset(offset);
  m_linkedObjectInitialDistance = offset;
  if (auto* box = dynamic_cast<ZORBoxObject*>(object)) box->SetHeld(true);
}

void ZORActorAgile::UpdateLinkedObject() {
  if (!m_linkedObject) return;
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator || !animator->IsPlayingNonLooping()) {
    UnlinkObject();
    return;
  }
  const XQVector3 now = m_linkedObject->GetLocalTransform().pos;
  const XQVector3& dir = m_linkedObjectDirection;
  const float moved = (now.x - m_linkedObjectInitialPosition.x) * dir.x +
                      (now.y - m_linkedObjectInitialPosition.y) * dir.y +
                      (now.z - m_linkedObjectInitialPosition.z) * dir.z;
  float offset = 0.0f;
  if (!BoneOffset(offset)) return;
  const float wanted = offset - m_linkedObjectInitialDistance;
  if (moved < wanted && wanted <= m_linkedObjectTargetDistance) {
    XQMatrix4 transform = m_linkedObject->GetLocalTransform();
    transform.pos = XQVector3(m_linkedObjectInitialPosition.x + dir.x * wanted,
                              m_linkedObjectInitialPosition.y + dir.y * wanted,
                              m_linkedObjectInitialPosition.z + dir.z * wanted);
    m_linkedObject->SetLocalTransform(transform, 0);
  }
}

void ZORActorAgile::UnlinkObject() {
  XQObject* object = m_linkedObject;
  if (!object) return;
  m_linkedObject = nullptr;
  XQMatrix4 transform = object->GetLocalTransform();
  const XQVector3& dir = m_linkedObjectDirection;
  const float d = m_linkedObjectTargetDistance;
  transform.pos =
      XQVector3(m_linkedObjectInitialPosition.x + dir.x * d, m_linkedObjectInitialPosition.y + dir.y * d,
                m_linkedObjectInitialPosition.z + dir.z * d);
  object->SetLocalTransform(transform, 0);
  if (auto* box = dynamic_cast<ZORBoxObject*>(object); box && box->IsHeld()) {
    box->SetArrived(true);
    box->SetHeld(false);
  }
}
