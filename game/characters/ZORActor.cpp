/*
 * Moves a character through a level frame by frame and keeps its animation in step with that
 * motion. Update takes the move request left by the router, a script or the auto time, lets
 * UpdateLocomotion move, ground, unblock, turn and accelerate the actor, and hands the resulting
 * speed to the animator. m_workingPosition, m_displayPan and m_velocity carry the motion from
 * frame to frame, and the placed transform is rebuilt from the first two. Markup flags and wall
 * contact are gathered afresh in each Update, while floor contact carries over. Requests last one
 * frame, so a caller that wants steady motion has to renew them or give an auto time.
 */
#include "game/characters/ZORActor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/ZORAIUtilities.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORAnimationControllerSkeletonActor.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "game/characters/ZORRouterActor.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/collision/XQCollisionUnit.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kDegrees;
using ZORActorHelpers::kPi;
using ZORActorHelpers::kRadians;
// Locomotion and head look never step further than this.
constexpr float kMaxLocomotionStep = 0.05f;
// Added to the downward speed per second without floor contact: a step of 0.05 s adds 2.
constexpr float kGravity = 40.0f;
// Speed gained per second towards the target: a step of 0.05 s gains at most 0.5.
constexpr float kAcceleration = 10.0f;
// The share of speed left after one second. UpdateMovement raises it to the power dt, so the
// fading does not depend on the frame rate: 0.05 s leaves about 0.56.
constexpr float kDampingBase = 0.00001f;
// Length of the second, deeper ray of ProbeFloorHeight, cast when the short one finds no floor.
constexpr float kFallbackProbe = 50.0f;
// A landing lower than the previous floor contact by more than this plays the hit-floor animation.
constexpr float kHitFloorDrop = 0.6f;
// Degrees between wanted and shown pan beyond which a running actor tries a run stop instead of
// turning.
constexpr float kRunStopTurn = 150.0f;
// The least speeds a walk, a bird's walk and a creep aim for off the stairs, before the cap at the
// walking top speed.
constexpr float kMinWalk = 0.7f;
constexpr float kMinBirdWalk = 0.05f;
constexpr float kMinCreep = 0.2f;
// Share of the walking top speed that is the base speed on stairs, before the run and creep
// factors.
constexpr float kStairsFactor = 0.75f;
// The player pushes through these distances (squared) of a non-player actor.
constexpr float kPlayerOuter = 0.36f;
// The roots are 0.45 and 0.6: nearer than 0.45 the player's approach is cancelled in full, and
// from there the effect fades to nothing at 0.6.
constexpr float kPlayerInner = 0.2025f;
constexpr std::int32_t kTypeWalkingActor = 102;
constexpr std::int32_t kTypeBird = 106;
using ZORActorHelpers::kTypeBox;
using ZORActorHelpers::kTypePlayer;
// Markup a character can act on, and markup that ends the search for it.
constexpr std::int32_t kActOnMarkup = 0x79bf;
constexpr std::int32_t kStopGrabMarkup = 0x820;
// How far above the feet a box's vertices may lie for CollectSphereContacts to offer it.
constexpr float kHighestBoxClimb = 2.05f;

// This filter and the next split surfaces by their normal alone: floors go to the line casts
// below, the rest to the sphere contacts. No normal passes both, so a floor never pushes the actor
// sideways as a wall.
bool WalkableFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsWalkableSurface(normal);
}
bool NotWalkableFilter(const XQVector3& normal, std::int32_t /*flags*/) {
  return ZORIsNotWalkableSurface(normal);
}

// Takes the type numbers from the walking actor to the player as one closed range, so a type
// number placed between them counts as an actor too.
bool IsActorType(int type) {
  return type >= kTypeWalkingActor && type <= kTypePlayer;
}

using ZORActorHelpers::Difference;
using ZORActorHelpers::HorizontalDistanceSquared;
using ZORActorHelpers::Normalised;
using ZORActorHelpers::Scaled;
using ZORActorHelpers::Sum;

}  // namespace

// --- Contact records ---------------------------------------------------------

void SphereCollisionData::Reset(float distanceSquared) {
  // Only m_valid marks the record as empty. The cached triangle and the contact vector keep their
  // old values, so read them only after checking m_valid.
  m_valid = 0;
  m_intersectingPointToClosestToCentre = XQVector3(0.0f, 10000.0f, 0.0f);
  // The bar a contact has to beat: seeded with the squared sphere radius, it keeps out contacts
  // farther away than the sphere reaches.
  m_distanceOfPointToPlaneSquared = distanceSquared;
  m_directionAligned = 0;
}

XQSaveItems& SphereCollisionData::GetSaveItems() {
  using Items = XQSaveItemsT<SphereCollisionData>;
  // The static list is filled on the first call and shared by later ones. It has no parent list,
  // unlike the one of ZORActor.
  static Items items(nullptr, "SphereCollisionData");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<unsigned int>>(&SphereCollisionData::m_valid, "m_valid", -1);
    items.AddSingleItem<Items::TypeObj<XQCollisionTriangle>>(&SphereCollisionData::m_triangleCached,
                                                             "m_triangleCached", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&SphereCollisionData::m_intersectingPointToClosestToCentre,
                                                   "m_intersectingPointToClosestToCentre", -1);
    items.AddSingleItem<Items::TypeT<float>>(&SphereCollisionData::m_distanceOfPointToPlaneSquared,
                                             "m_distanceOfPointToPlaneSquared", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&SphereCollisionData::m_unitContactVector,
                                                   "m_unitContactVector", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&SphereCollisionData::m_directionAligned,
                                                    "m_directionAligned", -1);
  }
  return items;
}

// --- Construction and saving ------------------------------------------------

ZORActor::ZORActor(float collisionSphereRadius, float barrierSphereRadius)
    : m_collisionSphereRadius(collisionSphereRadius),
      m_barrierSphereRadius(barrierSphereRadius),
      m_collisionSphereRadiusSquared(collisionSphereRadius * collisionSphereRadius),
      m_barrierSphereRadiusSquared(barrierSphereRadius * barrierSphereRadius) {
  m_type = kTypeWalkingActor;
  // Gives the records their distance limit before the first frame; ResolveWallCollisions sets it
  // again on each run.
  for (SphereCollisionData& contact : m_mostOffensiveWallCollisions)
    contact.Reset(m_collisionSphereRadiusSquared);
  ResetMotion();
}

ZORActor::~ZORActor() = default;

// Drops position, pans, head look and velocity, then restarts the animation state. Without an
// animator it stops after the motion fields and leaves the controllers' entries alone. The
// controllers are emptied before the animator is reset and put back on foot.
void ZORActor::ResetMotion() {
  m_workingPosition = XQVector3(0.0f, 0.0f, 0.0f);
  m_targetPan = 0.0f;
  m_displayPan = 0.0f;
  m_headStare = false;
  m_headAdjustPan = 0.0f;
  m_headAdjustTilt = 0.0f;
  m_headStareAtTime = 0.0f;
  m_headStareAtDecayTime = 0.0f;
  m_spineAdjustRoll = 0.0f;
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
  m_moveTypeRequested = 0;
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator) return;
  if (m_skeletalAnimationController) m_skeletalAnimationController->RemoveAllEntries();
  if (m_dmorphAnimationController) m_dmorphAnimationController->RemoveAllEntries();
  animator->Reset();
  // Through none, so that on foot starts afresh.
  animator->SetLoopingType(ZOR_LOOPING_NONE);
  animator->SetLoopingType(ZOR_LOOPING_ON_FOOT);
}

XQSaveItems& ZORActor::GetSaveItems() {
  using Items = XQSaveItemsT<ZORActor>;
  // Chained to the list of the base class, so its fields are saved along with these.
  static Items items(&ZORSimpleActor::GetSaveItems(), "ZORActor");
  if (!items.HasItems()) {
    items.AddArrayItem<Items::TypeObj<SphereCollisionData>>(&ZORActor::m_mostOffensiveWallCollisions,
                                                            "m_mostOffensiveWallCollisions", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActor::m_workingPosition, "m_workingPosition", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_targetPan, "m_targetPan", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActor::m_targetPanVector, "m_targetPanVector", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_displayPan, "m_displayPan", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActor::m_velocity, "m_velocity", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_inContactWithFloor, "m_inContactWithFloor",
                                                    -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_floorContactY, "m_floorContactY", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_prevFloorContactY, "m_prevFloorContactY", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_inContactWithWall, "m_inContactWithWall",
                                                    -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_playerContactCount, "m_playerContactCount",
                                                    -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_moveTypeRequested, "m_moveTypeRequested",
                                                    -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActor::m_moveAction, "m_moveAction", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActor::m_lastMoveAction, "m_lastMoveAction", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_moveScalar, "m_moveScalar", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_moveAutoTime, "m_moveAutoTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_currentSpeed, "m_currentSpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_stairPositionModulus, "m_stairPositionModulus", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_stairCycleDistance, "m_stairCycleDistance", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_spineAdjustRoll, "m_spineAdjustRoll", -1);
    items.AddSingleItem<Items::TypeObj<XQCollisionTriangle>>(&ZORActor::m_floorTriangle, "m_floorTriangle",
                                                             -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActor::m_collidingMarkupFlags, "m_collidingMarkupFlags", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_forcingPanAnimate, "m_forcingPanAnimate",
                                                    -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActor::m_modelBoundingSphereRadius,
                                             "m_modelBoundingSphereRadius", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_maintainAnimLoopingStateForNextAnim,
                                                    "m_maintainAnimLoopingStateForNextAnim", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_reactToPlayer, "m_reactToPlayer", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_inScene, "m_inScene", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActor::m_fixedToFloor, "m_fixedToFloor", -1);
    // Runs CheckLoadedFields on loading, which answers false for a stair cycle distance that is
    // zero, negative or not finite.
    items.AddLoadCallbackItem(&ZORActor::CheckLoadedFields, "CheckLoadedFields", -1);
  }
  return items;
}

bool ZORActor::CheckLoadedFields(const XQSaveItemsReadContext& /*context*/) {
  // The stair phase divides by the cycle distance; geometry only makes
  // positive ones.
  return std::isfinite(m_stairCycleDistance) && m_stairCycleDistance > 0.0f;
}

// --- Model and collision ----------------------------------------------------

ZORObjectAnimatorActor* ZORActor::GetActorAnimator() const {
  // Null both without an animator and with one of another class, so the callers test the result
  // before use.
  return dynamic_cast<ZORObjectAnimatorActor*>(m_objectAnimator);
}

XQRouter* ZORActor::CreateRouter() {
  return new ZORRouterActor(this);
}

ZORObjectManagerForSets* ZORActor::GetSetObjects() const {
  // Null when the object manager is of another class or not set; collision queries then find
  // nothing.
  return dynamic_cast<ZORObjectManagerForSets*>(m_objectManager);
}

void ZORActor::SetAnimationPath(const char* path) {
  // Works before or after SetModel: the stored path is used there when the animator is made, and
  // an animator that already exists gets its names at once. Null forgets the path but leaves names
  // already built as they are.
  m_hasAnimationPath = false;
  m_animationPath[0] = '\0';
  if (!path) return;
  XQHashStr::NormalisePath(m_animationPath, sizeof(m_animationPath), path);
  m_hasAnimationPath = true;
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) animator->BuildAnimationNames(m_animationPath);
}

// Null only removes the old model. Otherwise the order matters: the controllers are made for the
// new model before it is attached, and the animator has to exist before its names are built and
// its looping state is set.
void ZORActor::SetModel(XQModel* model) {
  // The router, controllers and animator of the old model go with it.
  ZORSimpleActor::RemoveModel();
  if (!model) return;

  m_skeletalAnimationController = new ZORAnimationControllerSkeletonActor(model);
  XQ_ASSERT(m_skeletalAnimationController);
  if (model->HasFaceAnimator()) {
    m_dmorphAnimationController = new ZORFacialAnimationControllerQy(model);
    XQ_ASSERT(m_dmorphAnimationController);
  }
  AttachModel(model);
  FindHeadBones();
  m_referenceBoneId = ZOR_BONE_LOOK;

  CreateObjectAnimator();
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) {
    animator->BuildAnimationNames(m_hasAnimationPath ? m_animationPath : "");
    animator->SetLoopingType(ZOR_LOOPING_ON_FOOT);
  }
  m_router = CreateRouter();
  XQ_ASSERT(m_router);

  // Kept for GetBoundingSphere, which adds a margin to this radius.
  XQSphere bounds;
  model->GetBoundingSphere(bounds);
  m_modelBoundingSphereRadius = bounds.m_radius;
  StopStaring();

  // The lookup goes by model name. Without an entry the speeds fall back to the default constants,
  // while the facial channels stay untouched.
  m_characterConstants = ZORCharacterConstants::Instance().Find(model->GetName());
  XQ_ASSERT(m_characterConstants);
  if (!m_characterConstants) return;
  const ZORCharacterConstantsEntry& c = *m_characterConstants;
  const float visemes[] = {c.m_aaa, c.m_eee, c.m_ooo, c.m_fvl, c.m_mbp, c.m_lll, c.m_shh};
  // Paired by index with the values above: channel 4 takes m_aaa, 21 takes m_lll and 22 takes
  // m_shh. Both arrays and the loop bound of 7 have to change together.
  const std::int32_t channels[] = {4, 5, 6, 7, 8, 21, 22};
  for (int i = 0; i < 7; ++i) model->SetFacialChannel(channels[i], visemes[i]);
}

void ZORActor::CreateObjectAnimator() {
  m_objectAnimator = new ZORObjectAnimatorActor(this);
  XQ_ASSERT(m_objectAnimator);
}

int ZORActor::RemoveModel() {
  m_modelBoundingSphereRadius = 0.0f;
  return XQObjectForSetsRW::RemoveModel();
}

// Gives the collision model a sphere at level 0, which CollectSphereContacts queries. A null
// model, or a sphere that is already there, leaves the sphere part undone.
void ZORActor::SetCollisionModel(XQCollisionModel* model) {
  XQObjectForSetsRW::SetCollisionModel(model);
  XQ_ASSERT(!m_collisionSphere);
  if (!model || m_collisionSphere) return;
  auto* level = new XQCollisionLevelMathematical;
  auto* sphere = new XQCollisionUnitMathematicalSphere;
  // One radius above the origin, so a sphere of the plain radius would just touch the ground at
  // the feet.
  sphere->m_localCentre = XQVector3(0.0f, m_collisionSphereRadius, 0.0f);
  // The margin makes the query report surfaces slightly before they touch; the real limit is the
  // plain radius set by Reset. With radius 0.4 the sphere spans -0.1 to 0.9 in height.
  sphere->m_localRadius = m_collisionSphereRadius + 0.1f;
  level->AddUnit(sphere);
  model->SetLevel(level, 0);
  m_collisionSphere = sphere;
}

void ZORActor::RemoveCollisionModel() {
  // Cleared so that the next SetCollisionModel builds a new sphere instead of returning early.
  m_collisionSphere = nullptr;
  XQObjectForSetsRW::RemoveCollisionModel();
}

// Placing the actor from outside: shown and wanted pan agree at once, so it does not turn
// afterwards, and leftover motion is dropped. Only position and pan are kept, so a tilt in the
// matrix lasts until Update rebuilds the transform from those two.
void ZORActor::SetLocalTransform(const XQMatrix4& transform, int flag) {
  m_workingPosition = transform.pos;
  // Pan 0 looks along +z and 90 along +x: a facing of (1, 0, 0) gives atan2(1, 0), which is 90
  // degrees.
  const float pan = std::atan2(transform.at.x, transform.at.z) * kDegrees;
  m_displayPan = pan;
  m_targetPan = pan;
  m_headAdjustPan = pan;
  m_headAdjustTilt = 0.0f;
  m_spineAdjustRoll = 0.0f;
  m_forcingPanAnimate = 0;
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
  m_currentSpeed = 0.0f;
  m_moveAutoTime = 0.0f;
  m_moveAction = ZOR_MOVE_NONE;
  XQObjectForSetsRW::SetLocalTransform(transform, flag);
}

// Centred just below the head rather than at the feet. Without a head position the answer is false
// and `out` stays unset.
bool ZORActor::GetBoundingSphere(XQSphere& out) {
  XQVector3 head;
  if (!GetHeadPosition(head)) return false;
  out.m_centre = XQVector3(head.x, head.y - 0.18f, head.z);
  out.m_radius = m_modelBoundingSphereRadius + 0.1f;
  return true;
}

// Drops pending motion and auto time before the base class takes over, so the actor does not walk
// on by itself when it is used again.
void ZORActor::Deactivate() {
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
  m_currentSpeed = 0.0f;
  m_moveAutoTime = 0.0f;
  m_moveAction = ZOR_MOVE_NONE;
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) animator->SetLoopingType(ZOR_LOOPING_ON_FOOT);
  ZORSimpleActor::Deactivate();
}

// Looks both radii up under the logic object's name. By default the barrier radius is half the
// other one, which lets an actor come closer to barrier markup than to a wall.
void ZORActor::GetActorCollisionSphereRadii(const XQLogicObject& logicObject, XQStateVariables& variables,
                                            float& collisionSphereRadius, float& barrierSphereRadius) {
  collisionSphereRadius =
      variables.GetFloatOr(logicObject.GetName(), "colli_sphere_radius", XQNDS_NOT_AN_ARRAY, 0.4f);
  barrierSphereRadius = variables.GetFloatOr(logicObject.GetName(), "colli_sphere_radius_for_barriers",
                                             XQNDS_NOT_AN_ARRAY, 0.2f);
}

void ZORActor::PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                                     int playFlags) {
  // With engine animations off the file is simply played: motion and route stay untouched, and the
  // caller's playFlags are replaced by 0.
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (animator && !animator->AreEngineAnimsEnabled()) {
    ZORSimpleActor::PlaySkeletalAnimation(file, looped, startTime, root, 0);
    return;
  }
  // Motion and route stop first, so that locomotion does not pull the body along while the
  // animation plays.
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
  m_currentSpeed = 0.0f;
  m_moveAction = ZOR_MOVE_NONE;
  m_moveAutoTime = 0.0f;
  if (m_router) m_router->m_routingType = XQ_ROUTE_IDLE;
  // Spares the looping state for one animation only: the flag is used up here, and the next call
  // goes back to on foot.
  if (m_maintainAnimLoopingStateForNextAnim != 0) {
    m_maintainAnimLoopingStateForNextAnim = 0;
  } else if (animator) {
    animator->SetLoopingType(ZOR_LOOPING_ON_FOOT);
  }
  ZORSimpleActor::PlaySkeletalAnimation(file, looped, startTime, root, playFlags);
}

// Reports a missing animator as fatal but can still return null, which is why its callers test the
// result again.
ZORObjectAnimatorActor* ZORActor::CheckedAnimator() const {
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_objectAnimator");
  return animator;
}

void ZORActor::UseOverriddenPose(const char* name) {
  if (ZORObjectAnimatorActor* animator = CheckedAnimator()) animator->UseOverriddenPoseAnimation(name);
}

void ZORActor::UseDefaultPose() {
  if (ZORObjectAnimatorActor* animator = CheckedAnimator()) animator->UseDefaultPoseAnimation();
}

// Null when there is no animator.
const char* ZORActor::GetCurrentAnimationName() const {
  const ZORObjectAnimatorActor* animator = CheckedAnimator();
  return animator ? animator->GetNonLoopingName() : nullptr;
}

void ZORActor::EnableIdleAnimations(bool on) {
  if (ZORObjectAnimatorActor* animator = CheckedAnimator()) animator->EnableIdleAnimations(on);
}

void ZORActor::SetEngineAnimsEnabled(bool on) {
  if (ZORObjectAnimatorActor* animator = CheckedAnimator()) animator->SetEngineAnimsEnabled(on);
}

void ZORActor::ResetIdleInactiveTime() {
  if (ZORObjectAnimatorActor* animator = CheckedAnimator()) animator->ResetIdleInactiveTime();
}

// Needs a looping state outside on foot, stairs, creeping and box, no single animation playing,
// and some markup touched since Update last cleared the flags.
bool ZORActor::CanQueryAgileActions() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator || animator->IsPlayingNonLooping()) return false;
  constexpr std::uint32_t kNotAgile =
      ZOR_LOOPING_ON_FOOT | ZOR_LOOPING_STAIRS | ZOR_LOOPING_CREEPING | ZOR_LOOPING_BOX;
  return (animator->GetLoopingType() & kNotAgile) == 0 && m_collidingMarkupFlags != 0;
}

// The box the actor stands on, or null. The contact flag is needed because m_floorTriangle keeps
// the last floor after contact is lost.
XQObject* ZORActor::GetLinkedObject() const {
  XQObject* owner = m_floorTriangle.m_collideeObject;
  return m_inContactWithFloor != 0 && owner && owner->m_type == kTypeBox ? owner : nullptr;
}

// --- Requests -----------------------------------------------------------------

void ZORActor::SetPan(float pan, bool forcingAnimate) {
  // Shown and wanted pan are set together, so the actor snaps round instead of easing there as in
  // UpdateTurning.
  m_displayPan = pan;
  m_targetPan = pan;
  m_headAdjustPan = pan;
  m_headAdjustTilt = 0.0f;
  m_spineAdjustRoll = 0.0f;
  // Makes the next Update raise the animated speed to at least the walking top speed for one
  // frame, so the snap is not shown standing still.
  m_forcingPanAnimate = forcingAnimate ? 1u : 0u;
}

// Asks for movement in this frame. A positive autoTime makes Update renew the request until the
// time runs out, so 0.3 lasts about three frames of 0.1 s; zero leaves a running time alone. A run
// or creep already chosen is kept, and the scalar is capped at 1 but not from below.
void ZORActor::RequestMove(float scalar, float autoTime) {
  if (autoTime > 0.0f) m_moveAutoTime = autoTime;
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) animator->ResetIdleInactiveTime();
  if (m_moveAction == ZOR_MOVE_NONE) m_moveAction = ZOR_MOVE_WALK;
  m_moveScalar = std::min(scalar, 1.0f);
}

// Chooses the action only. The scalar comes from RequestMove, in either order, and a run with
// scalar 0 has the target speed 0.
void ZORActor::SetRun() {
  m_moveAction = ZOR_MOVE_RUN;
  if (ZORObjectAnimatorActor* animator = GetActorAnimator()) animator->ResetIdleInactiveTime();
}

// Stops at once instead of fading out. m_moveScalar stays as it is, which does no harm because it
// is ignored without an action.
void ZORActor::ClearMoveRequest() {
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
  m_currentSpeed = 0.0f;
  m_moveAutoTime = 0.0f;
  m_moveAction = ZOR_MOVE_NONE;
}

// Starts the animation as a side effect, so call it last in a condition. It needs floor contact,
// an animator that is not busy and the on-foot state.
bool ZORActor::TryPlayRunStop() {
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!m_inContactWithFloor || !animator || animator->IsBusy() ||
      animator->GetLoopingType() != ZOR_LOOPING_ON_FOOT)
    return false;
  return animator->StartRunStop() != 0;
}

// Any looping state outside on foot, stairs and creeping counts as busy too, not just a single
// animation. Without an animator only m_isBusy decides.
bool ZORActor::IsBusy() const {
  if (m_isBusy) return true;
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (!animator) return false;
  return animator->IsPlayingNonLooping() ||
         (animator->GetLoopingType() & (ZOR_LOOPING_ON_FOOT | ZOR_LOOPING_STAIRS | ZOR_LOOPING_CREEPING)) ==
             0;
}

bool ZORActor::IsOnStairs() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator && animator->GetLoopingType() == ZOR_LOOPING_STAIRS;
}

bool ZORActor::IsOnShadowFloor() const {
  // The contact flag comes first, since the stored triangle may be one the actor has already left.
  return m_inContactWithFloor != 0 && (m_floorTriangle.m_userData.m_flags & ZOR_MARKUP_SHADOW_FLOOR) != 0;
}

std::int32_t ZORActor::GetFloorSurface() const {
  if (!m_inContactWithFloor) return 0;
  // The surface number is the top byte of the flags. The unsigned cast keeps the sign bit out of
  // the shift: 0x83000000 gives 131, not a negative number.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_floorTriangle.m_userData.m_flags) >> 24);
}

float ZORActor::GetMoveAnimationRate(bool slow) const {
  // The first match wins: slow, then a head stare or its decay, then stairs. Otherwise the rate is
  // the share of the action's top speed, so half that speed gives 0.5. Once Update has cleared the
  // action, the walking top speed is the divisor.
  if (slow) return 0.1f;
  if (m_headStare || m_headStareAtDecayTime > 0.0f) return 0.2f;
  if (IsOnStairs()) return 1.0f;
  return m_currentSpeed / TopSpeedFor(m_moveAction);
}

bool ZORActor::IsPlayingIdle() const {
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  return animator && animator->IsPlayingRandomIdle();
}

float ZORActor::TopSpeedWalking() const {
  const ZORCharacterConstantsEntry& c =
      m_characterConstants ? *m_characterConstants : ZORCharacterConstants::Instance().GetDefault();
  return c.m_topSpeedWalking;
}

// Any action other than creep and run, ZOR_MOVE_NONE included, gets the walking speed, so callers
// need no case for standing.
float ZORActor::TopSpeedFor(std::int32_t action) const {
  const ZORCharacterConstantsEntry& c =
      m_characterConstants ? *m_characterConstants : ZORCharacterConstants::Instance().GetDefault();
  if (action == ZOR_MOVE_CREEP) return c.m_topSpeedCreeping;
  if (action == ZOR_MOVE_RUN) return c.m_topSpeedRunning;
  return c.m_topSpeedWalking;
}

XQVector3 ZORActor::FacingAxis() const {
  return GetLocalTransform().at;
}

// The head if it is known, else the origin of the transform. ReactToPlayer compares two such
// points.
XQVector3 ZORActor::ReferencePosition() const {
  XQVector3 position;
  if (!GetHeadPosition(position)) position = GetLocalTransform().pos;
  return position;
}

// --- The frame ----------------------------------------------------------------

void ZORActor::Update(float dt) {
  // The animator and router get the full dt, locomotion the capped one: after a frame of 0.2 s the
  // actor moves for 0.05 s, which keeps one step from carrying it far into a wall.
  const float dtc = std::min(dt, kMaxLocomotionStep);
  // Computed before the router and ReactToPlayer can change m_targetPan, so a pan they set steers
  // the velocity from the next frame on.
  m_targetPanVector = XQVector3(std::sin(m_targetPan * kRadians), 0.0f, std::cos(m_targetPan * kRadians));
  if (m_router) m_router->Update(dt);
  // The auto time runs down only while no route is followed; a route cancels what is left of it.
  if (!m_router || m_router->m_routingType == XQ_ROUTE_IDLE) {
    if (m_moveAutoTime > 0.0f) {
      RequestMove(1.0f, 0.0f);
      m_moveAutoTime = std::max(0.0f, m_moveAutoTime - dt);
    }
  } else {
    m_moveAutoTime = 0.0f;
  }
  // Cleared before the probes fill them again, so between frames they tell what the last Update
  // touched. Floor contact is not cleared, because ProbeFloorHeight chooses its range by it.
  m_collidingMarkupFlags = 0;
  m_collidingMarkupObject = nullptr;
  m_inContactWithWall = 0;
  ReactToPlayer();
  // FacingAxis reads the placed transform, so the shown pan has to be in it before the contacts,
  // the slope and the stairs are judged.
  ApplyWorkingTransform();

  ZORObjectAnimatorActor* animator = GetActorAnimator();
  ZORObjectManagerForSets* objects = GetSetObjects();
  // Before the set's collision is loaded the probe would find no floor, so the actor is not moved
  // at all.
  if (objects && objects->IsSetCollisionLoaded()) {
    // A busy animator holds the body, so locomotion waits. It also waits while a pose change is
    // pending.
    if (animator && animator->IsBusy()) {
      animator->ResetIdleInactiveTime();
    } else if (!animator || !animator->IsPoseChangePending()) {
      UpdateLocomotion(dtc);
    }
  }

  const float walkTop = TopSpeedWalking();
  // Takes the speed down to walking pace as soon as no run is asked for.
  if (m_moveAction != ZOR_MOVE_RUN) m_currentSpeed = std::min(m_currentSpeed, walkTop);
  const std::uint32_t looping = animator ? animator->GetLoopingType() : ZOR_LOOPING_ON_FOOT;
  // UpdateStairs makes the speed negative on the way down; off the stairs that sign has no meaning
  // and is removed.
  if (looping == ZOR_LOOPING_ON_FOOT || looping == ZOR_LOOPING_CREEPING)
    m_currentSpeed = std::fabs(m_currentSpeed);
  // Pushing against a wall or an actor can bring the speed near zero. The animated speed is held
  // at 0.5 at least, keeping its sign, so that the legs go on moving: 0.1 becomes 0.5 and -0.1
  // becomes -0.5. m_velocity is not changed by this.
  if ((m_inContactWithWall != 0 || m_playerContactCount > 0) && m_moveAction != ZOR_MOVE_NONE &&
      m_moveScalar > 0.0f) {
    if (m_currentSpeed >= 0.0f && m_currentSpeed < 0.5f) {
      m_currentSpeed = 0.5f;
    } else if (m_currentSpeed < 0.0f && m_currentSpeed > -0.5f) {
      m_currentSpeed = -0.5f;
    }
  }
  // One frame only, as asked for by SetPan.
  if (m_forcingPanAnimate) {
    m_currentSpeed = std::max(m_currentSpeed, walkTop);
    m_forcingPanAnimate = 0;
  }

  if (animator) animator->UpdateAnimation(dt, m_currentSpeed);
  SetTransformPosition();
  if (m_dmorphAnimationController) m_dmorphAnimationController->Update(dt);
  // The face goes on again with the skeletal pose when nothing procedural
  // follows it, or when an animation other than the walking ones holds the
  // body under automatic modifications; otherwise after the head look.
  const bool faceWithPose =
      m_proceduralModificationsPermission == ZOR_IK_OFF ||
      (m_proceduralModificationsPermission == ZOR_IK_AUTO && animator && animator->GetStopState() == 2);
  // The animator and router ran above: only the placed object's own update
  // (pose onto the model, collision model, second model) is left.
  XQObject::Update(dt);  // NOLINT(bugprone-parent-virtual-call)
  if (faceWithPose) ReapplyFace();
  if (m_proceduralModificationsPermission != ZOR_IK_OFF) {
    UpdateProceduralModifications(dtc);
    if (!faceWithPose) ReapplyFace();
  }
  // Runs after the other pose changes, and the model is updated once more only if the legs were
  // changed.
  if (UpdateLegIK(dtc) && m_model) m_model->Update();

  // The request ends with the frame. m_lastMoveAction keeps what was asked for, for readers that
  // come after this point.
  m_lastMoveAction = m_moveAction;
  m_moveAction = ZOR_MOVE_NONE;
  m_moveScalar = 0.0f;
}

void ZORActor::ReapplyFace() {
  if (!m_dmorphAnimationController) return;
  if (m_model) m_dmorphAnimationController->Apply(m_model);
  if (m_secondModel) m_dmorphAnimationController->Apply(m_secondModel);
  if (m_model) m_model->Update();
}

void ZORActor::ApplyWorkingTransform() {
  // Uses the base class's SetLocalTransform on purpose: the actor's own would clear velocity,
  // action and auto time in every frame.
  XQMatrix4 transform;
  transform.SetRotationY(m_displayPan * kRadians);
  transform.pos = m_workingPosition;
  XQObjectForSetsRW::SetLocalTransform(transform, 0);
}

void ZORActor::UpdateLocomotion(float dt) {
  // The steps build on each other: last frame's velocity moves the actor, the probe grounds it,
  // the walls push it back, and only then are turn and new velocity worked out for the next frame.
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  const std::uint32_t type = animator ? animator->GetLoopingType() : ZOR_LOOPING_ON_FOOT;
  if (type == ZOR_LOOPING_NONE) {
    XQFatalError(__FILE__, __LINE__, "ZORActor currently set to animate VOID looping type!");
    return;
  }
  // In other looping states this method leaves position and speed alone.
  if (type != ZOR_LOOPING_ON_FOOT && type != ZOR_LOOPING_STAIRS && type != ZOR_LOOPING_CREEPING &&
      type != ZOR_LOOPING_FALLING)
    return;

  m_workingPosition += Scaled(m_velocity, dt);
  const float floorHeight = ProbeFloorHeight(0.5f, 0.65f);
  // A fixed or planted actor takes the height found even when it came from the deep ray, so it
  // never starts to fall.
  if (m_fixedToFloor || AreFeetPlanted()) {
    m_inContactWithFloor = 1;
    m_workingPosition.y = floorHeight;
  }
  // The wall query works on the placed object, so the new position has to be put there first.
  SetTransformPosition();
  ResolveWallCollisions();
  UpdateTurning(dt);
  m_currentSpeed = UpdateMovement(dt);

  // Stair markup comes before the contact test: UpdateStairs decides between the stairs and
  // on-foot states by itself.
  if (m_collidingMarkupFlags & ZOR_MARKUP_STAIRS) {
    UpdateStairs();
  } else if (m_inContactWithFloor) {
    if (animator) {
      animator->SetLoopingType(m_moveAction == ZOR_MOVE_CREEP ? ZOR_LOOPING_CREEPING : ZOR_LOOPING_ON_FOOT);
      // `type` is the state before this step, so this catches the frame of landing. The heights
      // are those of the last two contacts gained: 3.0 and then 2.0 make a drop of 1.0, which
      // plays the animation.
      if (type == ZOR_LOOPING_FALLING && m_prevFloorContactY - m_floorContactY > kHitFloorDrop)
        animator->PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
    }
  } else if (animator) {
    animator->SetLoopingType(ZOR_LOOPING_FALLING);
  }
}

// --- Floor --------------------------------------------------------------------

float ZORActor::CastCollisionLine(const XQVector3& start, const XQVector3& end, std::int32_t& markup,
                                  bool (*filter)(const XQVector3&, std::int32_t),
                                  XQCollisionTriangle* nearest, bool skipNotFloor) {
  // Returns the fraction of the segment at which the nearest accepted plane is met, or 1 when none
  // is. `markup` gathers the flags of the triangles reported, including those skipped as not
  // floor.
  ZORObjectManagerForSets* objects = GetSetObjects();
  if (!objects) return 1.0f;
  // The report is shared with the other queries and cleared by the next one, so what is kept from
  // it has to be copied before returning.
  XQCollisionReport& report = XQCollisionReport::GetShared();
  report.Clear();
  objects->QueryLine(start, end, POLYGONAL_COLLISION_LEVEL(0), &report, filter);
  float best = 1.0f;
  const XQCollisionTriangle* bestTriangle = nullptr;
  for (std::uint32_t i = 0; i < report.GetNumItems(); ++i) {
    const XQCollisionTriangle& triangle = *report.GetTriangle(i);
    const std::int32_t flags = triangle.m_userData.m_flags;
    markup |= flags;
    if (flags & ZOR_MARKUP_CLIMB) m_climbMarkupTriangle = triangle;
    if (flags & ZOR_MARKUP_DROP) m_dropMarkupTriangle = triangle;
    if (skipNotFloor && (flags & ZOR_MARKUP_NOT_FLOOR)) continue;
    // A fresh copy for each triangle, because the intersection overwrites the end point it is
    // given.
    XQVector3 met = end;
    const float t = ZORIntersectSegmentWithPlane(triangle.m_vertices[0], triangle.m_normal, start, met);
    if (t < best) {
      best = t;
      bestTriangle = &triangle;
    }
  }
  // Left untouched without a hit, so m_floorTriangle goes on holding the last floor met.
  if (nearest && bestTriangle) *nearest = *bestTriangle;
  return best;
}

float ZORActor::ProbeFloorHeight(float up, float down) {
  // With contact, the ray runs from 0.5 above the feet to 0.15 below them, which follows small
  // steps both ways. Without contact it runs from 1.5 to 0.2 above them, so a falling actor is
  // caught once it has sunk past the floor and is lifted onto it. Feet at 2.0 probe 2.5 to 1.85 in
  // the first case and 3.5 to 2.2 in the second.
  if (!m_inContactWithFloor) {
    up = 1.5f;
    down = 1.3f;
  }
  const XQVector3 start(m_workingPosition.x, m_workingPosition.y + up, m_workingPosition.z);
  const XQVector3 end(start.x, start.y - down, start.z);
  const float t =
      CastCollisionLine(start, end, m_collidingMarkupFlags, &WalkableFilter, &m_floorTriangle, true);
  if (t < 1.0f) {
    // With start 2.5, down 0.65 and t 0.8 the floor lies at 2.5 - 0.52 = 1.98.
    m_workingPosition.y = start.y - down * t;
    // The contact heights move on only when contact is gained, not while walking; UpdateLocomotion
    // takes the drop from them.
    if (!m_inContactWithFloor) {
      m_prevFloorContactY = m_floorContactY;
      m_inContactWithFloor = 1;
      m_floorContactY = m_workingPosition.y;
    }
    return m_workingPosition.y;
  }
  // The deep ray only asks whether there is ground far below. Its flags go to `ignored` and its
  // triangle is not kept, so stair markup well under the actor does not count as touched.
  std::int32_t ignored = 0;
  const XQVector3 deep(start.x, start.y - kFallbackProbe, start.z);
  const float far = CastCollisionLine(start, deep, ignored, &WalkableFilter, nullptr, false);
  if (far < 1.0f) {
    // Ground exists but out of reach, so the actor begins to fall. The height is returned without
    // moving the actor there.
    m_inContactWithFloor = 0;
    return start.y - kFallbackProbe * far;
  }
  const float bottom = start.y - kFallbackProbe;
  if (!m_inContactWithFloor) {
    // Nothing within 50 m: the actor stands where it is rather than fall
    // into a void.
    m_prevFloorContactY = m_floorContactY;
    m_inContactWithFloor = 1;
    m_floorContactY = bottom;
  }
  return bottom;
}

// --- Walls --------------------------------------------------------------------

std::int32_t ZORActor::GetContactMarkupFlags(const XQCollisionTriangle& triangle, float facingCosine,
                                             float /*aligned*/) {
  // Facing the wall squarely gives about -1 and turning the back to it +1. Up to 0.5 the markup
  // counts, so it is dropped only when the actor faces within 60 degrees of the normal.
  return facingCosine <= 0.5f ? triangle.m_userData.m_flags : 0;
}

bool ZORActor::IsCollidableTriangle(const XQCollisionTriangle& triangle) const {
  // Other actors do not block as walls do. Closeness to the player is dealt with by ReactToPlayer.
  return !(triangle.m_collideeObject && IsActorType(triangle.m_collideeObject->m_type));
}

void ZORActor::CollectWallContacts() {
  CollectSphereContacts(m_mostOffensiveWallCollisions[0], nullptr);
}

// One pass with two results: `best` takes the nearest blocking contact, `grab` a surface with
// markup to act on. The return value speaks of `grab` alone, so a caller after walls reads
// best.m_valid. `ignoreNormal` is the first wall's normal when a second wall is looked for.
bool ZORActor::CollectSphereContacts(SphereCollisionData& best, const XQVector3* ignoreNormal,
                                     XQCollisionTriangle* grab) {
  ZORObjectManagerForSets* objects = GetSetObjects();
  if (!objects) return false;
  const XQCollisionTriangle* chosen = nullptr;
  bool stopGrab = false;
  float nearestBoxHeight = 100.0f;
  const XQCollisionTriangle* nearestBox = nullptr;
  XQCollisionReport& report = XQCollisionReport::GetShared();
  report.Clear();
  objects->QueryObjectLevel(this, 0, POLYGONAL_COLLISION_LEVEL(0), &report, &NotWalkableFilter);
  const XQVector3 centre(m_workingPosition.x, m_workingPosition.y + m_collisionSphereRadius,
                         m_workingPosition.z);
  const XQVector3 facing = FacingAxis();
  const float feet = m_workingPosition.y;
  for (std::uint32_t i = 0; i < report.GetNumItems(); ++i) {
    const XQCollisionTriangle& triangle = *report.GetTriangle(i);
    const std::int32_t markup = triangle.m_userData.m_flags;
    // Skips further triangles of the first wall, or of walls nearly parallel to it, which would
    // otherwise pass for a second wall.
    if (ignoreNormal && ZORIsWithinThreeDegrees(*ignoreNormal, triangle.m_normal)) continue;

    XQVector3 point;
    XQVector3 contact;
    float distanceSquared = 0.0f;
    float aligned = 1.0f;
    const auto* unit = static_cast<const XQCollisionUnit*>(triangle.m_userData.m_pointer);
    if (unit && unit->GetKind() == 1) {
      // Leaves out triangles whose normal is not of unit length, such as collapsed ones; the
      // signed test below would mean little with them.
      if (std::fabs(triangle.m_normal.LengthSquared() - 1.0f) >= 0.00001f) continue;
      point = Sum(centre, Scaled(Normalised(Difference(triangle.m_point, centre)), triangle.m_distance));
      distanceSquared = triangle.m_distance * triangle.m_distance;
      contact = Normalised(Difference(centre, point));
      // Positive when the centre is on the side the normal points to, negative when it is behind
      // the triangle. Contacts from behind neither block nor offer a grab.
      aligned = Scaled(contact, triangle.m_distance).Dot(triangle.m_normal);
      // Contacts at foot level do not block, so the rims of the floor cannot stop a walk: with
      // feet at 2.0 a point at 2.005 is skipped.
      if (point.y <= feet + 0.01f) continue;
    } else {
      point = triangle.m_point;
      contact = Normalised(Difference(centre, point));
    }
    const float facingCosine = facing.Dot(triangle.m_normal);
    const std::int32_t flags = GetContactMarkupFlags(triangle, facingCosine, aligned);
    // The last match is chosen, not the nearest, until a triangle with stop markup turns up. That
    // one is still taken and then closes the search.
    if (grab && (flags & kActOnMarkup) && aligned >= 0.0f && !stopGrab) {
      chosen = &triangle;
      if (triangle.m_collideeObject && triangle.m_collideeObject->m_type == kTypeBox) {
        const float height = triangle.m_collideeObject->GetLocalTransform().pos.y;
        // Remembers the box whose origin is lowest, for the climb choice after the loop.
        if (height < nearestBoxHeight) {
          nearestBoxHeight = height;
          nearestBox = &triangle;
        }
      }
      if (flags & ZOR_MARKUP_CLIMB) m_climbMarkupTriangle = triangle;
      if (flags & ZOR_MARKUP_DROP) m_dropMarkupTriangle = triangle;
      if (flags & kStopGrabMarkup) stopGrab = true;
    }

    // A ladder triangle that reaches more than 0.01 below the feet does not block. It has already
    // been considered for the grab above, so it can still be acted on.
    if (markup & ZOR_MARKUP_LADDER) {
      const bool below = std::any_of(std::begin(triangle.m_vertices), std::end(triangle.m_vertices),
                                     [&](const XQVector3& v) { return v.y < feet - 0.01f; });
      if (below) continue;
    }
    if (aligned < 0.0f || !IsCollidableTriangle(triangle)) continue;
    // Barriers act at their own radius: with radii 0.4 and 0.2 a wall 0.3 away blocks, while a
    // barrier at that distance does not.
    if ((markup & ZOR_MARKUP_BARRIER) && distanceSquared > m_barrierSphereRadiusSquared) continue;
    if (best.m_distanceOfPointToPlaneSquared < distanceSquared) continue;
    // On a tie the first search keeps what it has. The second replaces it only when the new normal
    // lies at least as close to the first wall's normal and to the contact direction held so far.
    if (best.m_distanceOfPointToPlaneSquared == distanceSquared) {
      if (!ignoreNormal) continue;
      const XQVector3& bestNormal = best.m_triangleCached.m_normal;
      if (best.m_valid &&
          (triangle.m_normal.Dot(*ignoreNormal) < bestNormal.Dot(*ignoreNormal) ||
           triangle.m_normal.Dot(best.m_unitContactVector) < bestNormal.Dot(best.m_unitContactVector)))
        continue;
    }
    best.m_valid = 1;
    // Copied whole, since the next query clears the shared report.
    best.m_triangleCached = triangle;
    best.m_distanceOfPointToPlaneSquared = distanceSquared;
    best.m_intersectingPointToClosestToCentre = point;
    best.m_unitContactVector = contact;
    best.m_directionAligned = facingCosine <= 0.5f ? 1u : 0u;
  }
  // A triangle is chosen only when `grab` is given, so the write through it below is never reached
  // without one. When the answer is false, `grab` is unchanged.
  if (!chosen) return false;
  // A climb goes onto the lowest box met, and never onto a box taller than
  // a climb.
  if ((chosen->m_userData.m_flags & 0x1) && nearestBox && nearestBox != chosen) chosen = nearestBox;
  if (chosen->m_collideeObject && chosen->m_collideeObject->m_type == kTypeBox &&
      std::any_of(std::begin(chosen->m_vertices), std::end(chosen->m_vertices),
                  [&](const XQVector3& v) { return v.y > feet + kHighestBoxClimb; }))
    return false;
  *grab = *chosen;
  return true;
}

// Takes away only the part of the velocity that goes into the wall, so the actor slides along it:
// contact (1, 0, 0) turns (-2, 0, 1) into (0, 0, 1). The position moves out until the surface is
// one radius away, so distance 0.3 with radius 0.4 moves it by 0.1.
void ZORActor::PushOutOfContact(const SphereCollisionData& contact) {
  const float distance = std::sqrt(contact.m_distanceOfPointToPlaneSquared);
  const float radius = (contact.m_triangleCached.m_userData.m_flags & ZOR_MARKUP_BARRIER)
                           ? m_barrierSphereRadius
                           : m_collisionSphereRadius;
  const float along = m_velocity.Dot(contact.m_unitContactVector);
  if (along < 0.0f) m_velocity -= Scaled(contact.m_unitContactVector, along);
  m_workingPosition += Scaled(contact.m_unitContactVector, radius - distance);
}

void ZORActor::ResolveWallCollisions() {
  // Sets the distance limit afresh. Without this, last frame's nearest contact would keep out
  // farther ones.
  for (SphereCollisionData& contact : m_mostOffensiveWallCollisions)
    contact.Reset(m_collisionSphereRadiusSquared);
  SphereCollisionData& first = m_mostOffensiveWallCollisions[0];
  SphereCollisionData& second = m_mostOffensiveWallCollisions[1];
  CollectWallContacts();
  if (!first.m_valid) return;
  m_inContactWithWall = 1;
  PushOutOfContact(first);
  // The second search has to see the sphere where the first push left it.
  SetTransformPosition();
  // The full normal serves as the filter for the second search; the corner work further down uses
  // only its level part.
  const XQVector3 firstNormal = first.m_triangleCached.m_normal;
  CollectSphereContacts(second, &firstNormal);
  if (!second.m_valid) {
    OnSingleWallContact(first);
    return;
  }

  const bool firstBarrier = (first.m_triangleCached.m_userData.m_flags & ZOR_MARKUP_BARRIER) != 0;
  const bool secondBarrier = (second.m_triangleCached.m_userData.m_flags & ZOR_MARKUP_BARRIER) != 0;
  // The corner is worked out in the x-z plane, so the heights are dropped and the lengths made 1
  // again.
  const XQVector3 na = Normalised(XQVector3(firstNormal.x, 0.0f, firstNormal.z));
  const XQVector3 nb =
      Normalised(XQVector3(second.m_triangleCached.m_normal.x, 0.0f, second.m_triangleCached.m_normal.z));
  const float g = na.Dot(nb);
  // At a right angle the second push does not undo the first, so two pushes are enough. A wall
  // paired with a barrier also ends here, because the corner step below uses a single radius for
  // both.
  if (std::fabs(g) < 0.00001f || firstBarrier != secondBarrier) {
    PushOutOfContact(second);
    return;
  }
  const XQVector3& pa = first.m_intersectingPointToClosestToCentre;
  const XQVector3& pb = second.m_intersectingPointToClosestToCentre;
  // Walls facing each other have no useful corner, and contacts at nearly the same place give no
  // direction along the walls. The first push stands.
  if (g < -0.999f || (std::fabs(pa.x - pb.x) < 0.01f && std::fabs(pa.z - pb.z) < 0.01f)) return;

  // An inside corner: slide into the place that touches both walls.
  const XQVector3 up(0.0f, 1.0f, 0.0f);
  XQVector3 wa;
  XQVector3 wb;
  na.Cross(up, wa);
  nb.Cross(up, wb);
  // Each wall direction is turned towards the other contact, and so towards the corner: if a step
  // of 0.1 along it leads farther away, it is reversed.
  if (HorizontalDistanceSquared(Sum(pa, Scaled(wa, 0.1f)), pb) > HorizontalDistanceSquared(pa, pb))
    wa.Negate();
  if (HorizontalDistanceSquared(Sum(pb, Scaled(wb, 0.1f)), pa) > HorizontalDistanceSquared(pb, pa))
    wb.Negate();
  XQVector2 corner;
  // The y of these 2D points holds z. Walls whose lines do not cross leave the position as it is.
  if (!ZORIntersectLines2D(XQVector2(pa.x, pa.z), XQVector2(pa.x + wa.x, pa.z + wa.z), XQVector2(pb.x, pb.z),
                           XQVector2(pb.x + wb.x, pb.z + wb.z), corner))
    return;
  const XQVector3 x(corner.x, m_workingPosition.y, corner.y);
  // Goes on only when the corner is more than root 2 radii away, which is about 0.57 for a radius
  // of 0.4.
  if (HorizontalDistanceSquared(m_workingPosition, x) <= 2.0f * m_collisionSphereRadiusSquared) return;
  float a = XQClampedArcCos(wa.Dot(wb));
  if (a > kPi) a = 2.0f * kPi - a;
  const float d = std::fabs(m_collisionSphereRadius / std::tan(a / 2.0f));
  // Both directions run into the corner, so their negated sum leads back out between the walls:
  // (1, 0, 0) and (0, 0, 1) give -135 degrees.
  const float h = std::atan2(-(wa.x + wb.x), -(wa.z + wb.z));
  const XQVector3 candidate(x.x + d * std::sin(h), m_workingPosition.y, x.z + d * std::cos(h));
  // An angle of zero makes d infinite; such a place must not reach the position.
  if (!std::isfinite(candidate.x) || !std::isfinite(candidate.z)) return;
  // Accepts moves shorter than 0.1 only, so a badly conditioned corner cannot make the actor jump.
  if (HorizontalDistanceSquared(candidate, m_workingPosition) < 0.01f) {
    m_workingPosition.x = candidate.x;
    m_workingPosition.z = candidate.z;
  }
}

// --- Turning and speed ----------------------------------------------------------

void ZORActor::UpdateTurning(float dt) {
  // Both pans are brought into range before they are compared, as repeated turns would let them
  // grow.
  XQWrapDegrees(m_targetPan);
  XQWrapDegrees(m_displayPan);
  float diff = XQAngleDifferenceDegrees(m_targetPan, m_displayPan);
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  if (animator && animator->IsRunStopPlaying()) {
    // Turning is much weaker during a run stop: a step of 0.05 s leaves a quarter of the
    // difference.
    diff *= std::min(1.0f, 5.0f * dt);
  } else if (m_currentSpeed > TopSpeedWalking() && std::fabs(diff) > kRunStopTurn && TryPlayRunStop()) {
    m_targetPan = m_displayPan;
    diff = 0.0f;
  }
  if (m_moveAction != ZOR_MOVE_NONE && m_moveScalar >= 0.001f) {
    // Closes a share of the gap, so the turn eases out. Standing still, 0.05 s closes 0.335 of it,
    // or 30 of 90 degrees; at the running top speed it is 0.475. With the capped step the share
    // stays below 1 at these speeds, so the pan does not swing past its target.
    m_displayPan += (6.7f + 2.8f * m_currentSpeed / TopSpeedFor(ZOR_MOVE_RUN)) * dt * diff;
  }
}

float ZORActor::UpdateMovement(float dt) {
  // Splits the velocity into a part along the wanted direction, a sideways part and the vertical
  // one. The first is driven towards the target speed and the second fades. The result is the
  // signed forward speed that Update hands to the animator.
  const ZORObjectAnimatorActor* animator = GetActorAnimator();
  const bool runStop = animator && animator->IsRunStopPlaying();
  // During a run stop the body slides on the way it is shown, whatever pan is wanted.
  const XQVector3 s =
      runStop ? XQVector3(std::sin(m_displayPan * kRadians), 0.0f, std::cos(m_displayPan * kRadians))
              : m_targetPanVector;
  const float damp = std::pow(kDampingBase, dt);
  // Negative when the wanted direction has swung to more than 90 degrees from the motion; the
  // speed then climbs through zero.
  const float current = m_velocity.Dot(s);
  XQVector3 forward = Scaled(s, current);
  const XQVector3 vertical(0.0f, m_velocity.y, 0.0f);
  XQVector3 side = Difference(Difference(m_velocity, forward), vertical);
  float result = current;

  const float walkTop = TopSpeedWalking();
  const bool onStairs = animator && animator->GetLoopingType() == ZOR_LOOPING_STAIRS;
  if (m_moveAction != ZOR_MOVE_NONE && !runStop) {
    const float accel = kAcceleration * dt;
    float top = TopSpeedFor(m_moveAction);
    if (m_inContactWithFloor) {
      const XQVector3& n = m_floorTriangle.m_normal;
      const XQVector3 nh(n.x, 0.0f, n.z);
      // Slows the actor along the slope but not across it. For the normal (0.6, 0.8, 0), walking
      // along x gives 0.8 + 0.4 * 0.2 = 0.88, and walking along z gives 1. Up and down count
      // alike.
      const float slope = std::min(1.0f, n.y + (1.0f - std::fabs(FacingAxis().Dot(nh))) * (1.0f - n.y));
      if (onStairs) {
        // Relative to the walking top speed this makes 0.75 for a walk, about 1.01 for a run and
        // 0.56 for a creep.
        top = walkTop * kStairsFactor;
        if (m_moveAction == ZOR_MOVE_RUN) top *= 1.35f;
        if (m_moveAction == ZOR_MOVE_CREEP) top *= 0.75f;
      }
      top *= slope;
    }
    float speed = current;
    if (m_moveAction == ZOR_MOVE_RUN) {
      const float target = m_moveScalar * top;
      // Speeding up is gradual, but a run above its target drops to it at once, for example when a
      // slope begins.
      speed = current <= target ? std::min(current + accel, target) : target;
    } else {
      float minimum = 0.0f;
      if (m_moveAction == ZOR_MOVE_CREEP) {
        // A creep with scalar 0 may come to rest, while a walk request keeps its minimum whatever
        // the scalar.
        minimum = m_moveScalar <= 0.0f ? 0.0f : (onStairs ? walkTop * kStairsFactor * 0.5f : kMinCreep);
      } else {
        minimum =
            onStairs ? walkTop * kStairsFactor * 0.65f : (m_type == kTypeBird ? kMinBirdWalk : kMinWalk);
      }
      // The scalar runs from the minimum to the top: with 0.7, 2.0 and scalar 0.5 the target is
      // 0.7 + 1.3 * 0.5 = 1.35.
      const float target = std::min(minimum + (top - minimum) * m_moveScalar, walkTop);
      speed = current <= target ? std::min(current + accel, target) : std::max(current - accel, minimum);
    }
    forward = Scaled(s, speed);
    result = speed;
  } else {
    // Letting go of a run ends in a run stop where one can start. The forward speed fades either
    // way, and sideways motion ends at once.
    if (m_currentSpeed > walkTop) TryPlayRunStop();
    forward = Scaled(forward, damp);
    side = XQVector3(0.0f, 0.0f, 0.0f);
  }
  m_velocity = Sum(forward, Scaled(side, damp));
  // Forward and sideways parts are level, so with floor contact the vertical speed is simply lost.
  // Without contact it is carried over and grows by gravity.
  if (!m_inContactWithFloor) m_velocity = Sum(m_velocity, XQVector3(0.0f, vertical.y - kGravity * dt, 0.0f));
  return result;
}

// --- Stairs -------------------------------------------------------------------------

void ZORActor::UpdateStairs() {
  ZORObjectAnimatorActor* animator = GetActorAnimator();
  // The level direction in which the floor leans, which points down the stairs.
  XQVector3 n = Normalised(XQVector3(m_floorTriangle.m_normal.x, 0.0f, m_floorTriangle.m_normal.z));
  const XQVector3* v = m_floorTriangle.m_vertices;
  // A vertex on the upper edge of the floor triangle. If the first two are level, the third
  // decides which edge is higher; otherwise the higher of the two is taken. Depth down the stairs
  // is measured from it.
  const XQVector3& reference = std::fabs(v[0].y - v[1].y) < 0.005f ? (v[0].y >= v[2].y ? v[0] : v[2])
                                                                   : (v[0].y >= v[1].y ? v[0] : v[1]);
  const XQVector3 d = Difference(m_workingPosition, reference);

  // Measures the step length only once the stairs state is on, so the first frame uses the stored
  // distance.
  if (animator && animator->GetLoopingType() == ZOR_LOOPING_STAIRS) {
    XQCollisionTriangle riser;
    riser.m_userData.m_flags = 0;
    std::int32_t ignored = 0;
    const XQVector3 start(m_workingPosition.x, m_workingPosition.y + 0.5f, m_workingPosition.z);
    const XQVector3 end(m_workingPosition.x, m_workingPosition.y - 0.5f, m_workingPosition.z);
    // Unlike the floor probe, this cast keeps triangles marked as not floor, since those are the
    // ones wanted here. Their flags go to `ignored`.
    if (CastCollisionLine(start, end, ignored, &WalkableFilter, &riser, false) < 1.0f &&
        (riser.m_userData.m_flags & ZOR_MARKUP_NOT_FLOOR)) {
      for (int i = 0; i < 2; ++i) {
        const XQVector3 edge = Difference(riser.m_vertices[i + 1], riser.m_vertices[i]);
        const float along = Normalised(edge).Dot(n);
        if (std::fabs(along) > 0.9f) {
          // Twice the length of an edge that runs along the stairs: an edge of 0.3 gives a cycle
          // of 0.6.
          const float cycle = 2.0f * std::fabs(edge.Dot(n));
          // The division below needs a positive distance, so a zero length keeps the previous one.
          if (cycle > 0.0f) m_stairCycleDistance = cycle;
          break;
        }
      }
    }
  }
  const float depth = std::fabs(d.Dot(n));
  float modulus = depth / m_stairCycleDistance;
  // Keeps the fraction as the phase of the step cycle: depth 1.5 with a cycle of 0.6 is 2.5
  // cycles, phase 0.5.
  modulus -= std::floor(modulus);
  m_stairPositionModulus = modulus;
  const float a = FacingAxis().Dot(n);
  const SphereCollisionData& wall = m_mostOffensiveWallCollisions[0];
  // Only a wall that stands across the stairs blocks; the normal of a side wall is nearly square
  // to n.
  const bool blocked = wall.m_valid && std::fabs(wall.m_triangleCached.m_normal.Dot(n)) > 0.02f;
  if (!animator) return;
  // Back on foot when the actor faces more than about 70 degrees off the line of the stairs, when
  // it climbs within 0.3 of the upper edge, or when a wall is in the way.
  if (std::fabs(a) < 0.34202f || (depth < 0.3f && a < 0.0f) || blocked) {
    animator->SetLoopingType(ZOR_LOOPING_ON_FOOT);
    return;
  }
  animator->SetLoopingType(ZOR_LOOPING_STAIRS);
  if (a > 0.0f) {
    // Facing down the stairs: the negative speed tells the direction to the animator. Update
    // removes the sign again off the stairs.
    m_currentSpeed = -m_currentSpeed;
  } else {
    // On the way up the depth shrinks, so the phase is mirrored to run forwards: 0.25 becomes
    // 0.75.
    m_stairPositionModulus = 1.0f - m_stairPositionModulus;
  }
}

// --- The player ------------------------------------------------------------------------

void ZORActor::ReactToPlayer() {
  // Runs for the other actors, not the player, and changes the player's velocity and contact count
  // as well as its own request.
  if (m_type == kTypePlayer) return;
  ZORObjectManagerForSets* objects = GetSetObjects();
  auto* player = objects ? dynamic_cast<ZORActor*>(objects->FindObjectOfType(kTypePlayer, 0)) : nullptr;
  if (!player || player == this) return;
  const XQVector3 a = ReferencePosition();
  const XQVector3 b = player->ReferencePosition();
  bool pushed = false;
  // Someone on another storey is not close, however small the level distance.
  if (std::fabs(b.y - a.y) < 2.0f) {
    // Points from the player to this actor, so it is also the way to step aside. The squared
    // distance is taken before the vector is made unit length.
    XQVector3 dir(a.x - b.x, 0.0f, a.z - b.z);
    const float dsq = dir.LengthSquared();
    dir.Normalise();
    if (dsq < kPlayerOuter) {
      const bool routing =
          m_router && m_router->m_routingType != XQ_ROUTE_IDLE && m_router->m_routingType != XQRouteType(2);
      const bool playerRouting = player->m_router && player->m_router->m_routingType != XQ_ROUTE_IDLE;
      if (routing) {
        // A dot product of zero or less means the actor does not face away from the player. It
        // waits when the player is within 0.45 and either busy or outside both a scene and a
        // route.
        if (FacingAxis().Dot(dir) <= 0.0f && dsq < kPlayerInner &&
            ((!player->m_inScene && !playerRouting) || player->IsBusy()))
          ClearMoveRequest();
      } else if (m_reactToPlayer) {
        // Turns away from the player and walks for 0.3 s, so the step aside goes on even if the
        // distance grows in the meantime.
        m_targetPan = std::atan2(dir.x, dir.z) * kDegrees;
        RequestMove(1.0f, 0.3f);
      }
      if (!playerRouting) {
        // Measured again from the player's placed position, as here the player's motion counts and
        // not that of the head.
        const XQVector3 p = player->GetLocalTransform().pos;
        XQVector3 dir2(a.x - p.x, 0.0f, a.z - p.z);
        const float d2 = dir2.LengthSquared();
        dir2.Normalise();
        const float vdot = player->m_velocity.Dot(dir2);
        // Only motion towards this actor is held back, so the player can always walk away from it.
        if (vdot >= 0.0f) {
          // Falls from 1 at squared distance 0.2025 to 0 at 0.36: halfway, at 0.28125, half of the
          // approach is taken away. Beyond the outer distance it is negative and nothing happens.
          const float k =
              d2 < kPlayerInner ? 1.0f : 1.0f - (d2 - kPlayerInner) / (kPlayerOuter - kPlayerInner);
          if (k > 0.0f) {
            player->m_velocity -= Scaled(dir2, vdot * k);
            // Counted on the player, whose Update keeps its legs moving while the count is above
            // zero.
            ++player->m_playerContactCount;
            pushed = true;
          }
        }
      }
    }
  }
  // Every actor that does not push in its own update takes one off, so the count runs down after
  // contact ends and never falls below zero here.
  if (!pushed && player->m_playerContactCount > 0) --player->m_playerContactCount;
}
