/*
 * Carries out the moves of one bird whose move state lives in its logic object: idle loops, walks
 * along a path and banked flight. Update compares that state with the last one seen, starts the
 * matching animation, steers walks, then hands over to ZORActor; flight itself advances in
 * UpdateLocomotion through Fly. WalkTo, MoveBy and FlyTo drop the old path before planning a new
 * one, and FlyTo also measures segments and banks that Fly consumes by distance flown. Wishes go
 * out through m_birdThought, while m_flags carries short-lived requests into the next Update.
 * After a load PostLoad plans the move again from the saved final position.
 */
#include "game/characters/ZORActorBird.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kDegrees;
using ZORActorHelpers::kRadians;
// Flight: acceleration, deceleration over the last metres, least speed.
constexpr float kFlyAcceleration = 8.0f;
constexpr float kFlyDeceleration = 6.0f;
// Slowing by 6 over 1.3 takes off at most 2 * 6 * 1.3 = 15.6 from the squared speed, so a bird
// entering at about 4.07 just gets down to the least speed of 1; a faster one arrives above it.
constexpr float kFlySlowDistance = 1.3f;
constexpr float kFlyLeastSpeed = 1.0f;
// Banks fade in and out over this much of a segment; shorter segments blend.
constexpr float kBankFade = 1.6f;
constexpr float kPerBankFade = 1.0f / kBankFade;
constexpr float kMaxBank = 30.0f;
// A turn of 6 degrees already gives the greatest bank of 30. The table keeps the unclamped value,
// and Fly clamps only after blending.
constexpr float kBankPerDegree = 5.0f;
// A segment shorter than this is passed over.
constexpr float kShortestSegment = 1e-6f;
// Other birds: checked this often, this near and this far off the facing.
constexpr float kBirdCheckTime = 0.3f;
constexpr float kBirdNear = 0.4f;
// An angle in radians, about 57 degrees to either side, as it is compared with an arc cosine.
constexpr float kBirdAhead = 1.0f;
constexpr float kWalkOffLength = 0.2f;
// Flight paths: corner samples and step.
constexpr std::int32_t kFlyCornerSamples = 4;
constexpr float kFlyCornerStep = 0.1f;
constexpr float kDefaultAnimLength = 1.5f;
// The idle table: pecks twice as likely as idles.
constexpr std::int32_t kIdleTable[] = {ZOR_BIRD_PECK1, ZOR_BIRD_PECK1, ZOR_BIRD_PECK2,
                                       ZOR_BIRD_PECK2, ZOR_BIRD_IDLE1, ZOR_BIRD_IDLE2};

using ZORActorHelpers::Difference;
using ZORActorHelpers::Scaled;
using ZORActorHelpers::Sum;
// LengthOf and FlightUnit compute as XQVector3's Length and Normalise do, here
// where the flight step can inline them.
float LengthOf(const XQVector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
XQVector3 FlightUnit(XQVector3 v) {
  const float length = LengthOf(v);
  // A vector this short comes back unscaled, so a zero offset stays zero instead of becoming NaN,
  // and its dot product with a facing is 0.
  if (length > 1e-7f) {
    const float scale = 1.0f / length;
    v.x *= scale;
    v.y *= scale;
    v.z *= scale;
  }
  return v;
}
// Whether two positions are the same to the bit (so -0 and 0 differ, and a
// NaN never matches).
bool SameBits(const XQVector3& a, const XQVector3& b) {
  static_assert(sizeof(XQVector3) == 12);
  // Eight bytes starting at x take in x and y together; the size check above rules out padding
  // between the floats.
  std::uint64_t axy = 0;
  std::uint64_t bxy = 0;
  std::memcpy(&axy, &a.x, sizeof axy);
  std::memcpy(&bxy, &b.x, sizeof bxy);
  return axy == bxy && std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
XQVector3 Facing(float panDegrees) {
  // Pan 0 faces +z and pan 90 faces +x; PanTowards and Pan use the same convention, with the x
  // difference as first argument of the arc tangent.
  return XQVector3(std::sin(panDegrees * kRadians), 0.0f, std::cos(panDegrees * kRadians));
}
// The pan in degrees of the direction from `from` to `to`.
float PanTowards(const XQVector3& from, const XQVector3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * kDegrees;
}

// `ZORActorBird::PanDegrees`, here where the flight step can inline it.
inline float Pan(float dx, float dz) {
  const float ax = std::fabs(dx);
  const float az = std::fabs(dz);
  // Toward the x axis, 90 degrees (with the sign of dx) less the angle off
  // it; toward the z axis, the angle off it from 0 or 180 degrees. Either
  // way an arc tangent of a ratio within [-1, 1].
  float across = dx;
  float along = dz;
  // For dx = 1, dz = -1 the base is 180 and the ratio -1, giving 180 - 45 = 135. For dx = -2, dz =
  // 1 the branch below gives a ratio of 0.5 and a base of -90, so about -90 + 26.57 = -63.43.
  float base = dz < 0.0f ? 180.0f : 0.0f;
  if (ax > az) {
    across = -dz;
    along = dx;
    base = 90.0f;
  }
  const float t = across / along;
  // Both zero, both infinite or a NaN: the library's answer (with the signs
  // of zeros). One infinite gives a ratio of zero, which is right.
  if (std::isnan(t)) return std::atan2(dx, dz) * kDegrees;
  // atan on [-1, 1] in degrees, within 1e-4 degrees: an odd polynomial
  // summed in three pairs of terms (few steps waiting on each other).
  const float z = t * t;
  const float z2 = z * z;
  const float tz2 = t * z2;
  const float tz4 = tz2 * z2;
  // At t = 1 the six coefficients add up to 44.9999, against a true 45, so the two branches above
  // meet without a visible jump at the diagonal.
  const float a = t * (57.29447174f + z * -19.05792046f) + tz2 * (11.08922291f + z * -6.67111158f) +
                  tz4 * (3.01681280f + z * -0.67157525f);
  return std::copysign(base, dx) + a;
}

}  // namespace

ZORActorBird::ZORActorBird(XQLogicObject* /*ignored*/, ZORLogicObjectActorBird* birdLogicObject)
    : ZORActor(0.2f, 0.0f), m_birdLogicObject(birdLogicObject) {
  m_type = 106;
  // A start delay between 0 and 0.2, used by the first looping animation and then cleared by
  // PlayLooping.
  m_animDelay = static_cast<float>(ZORBirdManager::Random(0, 200)) * 0.001f;
  const std::int32_t fewest = birdLogicObject ? birdLogicObject->m_minPecksInOneSpot : 1;
  const std::int32_t most = birdLogicObject ? birdLogicObject->m_maxPecksInOneSpot : 4;
  m_peckBeforeMove = ZORBirdManager::Random(fewest, most);
  m_displayPan = static_cast<float>(ZORBirdManager::Random(0, 360));
  m_birdConstants.m_name = "bird";
  if (birdLogicObject) {
    m_birdConstants.m_topSpeedCreeping = birdLogicObject->m_creepSpeed;
    m_birdConstants.m_topSpeedWalking = birdLogicObject->m_walkSpeed;
    m_birdConstants.m_topSpeedRunning = birdLogicObject->m_flySpeed;
    // The constants in use are this bird's own member, so the speeds Update writes on a change of
    // state take effect without touching another actor.
    m_characterConstants = &m_birdConstants;
  }
}

ZORActorBird::~ZORActorBird() = default;

// PlayLooping casts the animator to this type to look up names; with another type it would play
// nothing.
void ZORActorBird::CreateObjectAnimator() {
  m_objectAnimator = new ZORObjectAnimatorBird(this);
  XQ_ASSERT(m_objectAnimator);
}

void ZORActorBird::SetModel(XQModel* model) {
  ZORActor::SetModel(model);
  if (!model) return;
  // The shared values are copied in first, since the copy would otherwise overwrite the bird's
  // name and its three speeds. Only then does the pointer move to the bird's own set.
  if (m_characterConstants) m_birdConstants.CopyValues(*m_characterConstants);
  m_birdConstants.m_name = "bird";
  if (m_birdLogicObject) {
    m_birdConstants.m_topSpeedCreeping = m_birdLogicObject->m_creepSpeed;
    m_birdConstants.m_topSpeedWalking = m_birdLogicObject->m_walkSpeed;
    m_birdConstants.m_topSpeedRunning = m_birdLogicObject->m_flySpeed;
  }
  m_characterConstants = &m_birdConstants;
}

XQSaveItems& ZORActorBird::GetSaveItems() {
  using Items = XQSaveItemsT<ZORActorBird>;
  static Items items(&ZORActor::GetSaveItems(), "ZORActorBird");
  // The table is a function static, so it is filled on the first call only and later calls return
  // it as it is.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeEnum<ZORBirdMoveState>>(&ZORActorBird::m_lastState, "m_lastState", -1);
    items.AddSingleItem<Items::TypeEnum<BirdWantsTo>>(&ZORActorBird::m_birdThought, "m_birdThought", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorBird::m_flags, "m_flags", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_animTimer, "m_animTimer", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_currAnimLength, "m_currAnimLength", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_animDelay, "m_animDelay", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORActorBird::m_peckBeforeMove, "m_peckBeforeMove", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_idlePeckTime, "m_idlePeckTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_updateCollTimer, "m_updateCollTimer", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorBird::m_newWalkOffDirection,
                                                   "m_newWalkOffDirection", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_pathDistance, "m_pathDistance", -1);
    items.AddSingleItem<Items::TypeEnum<FlyingState>>(&ZORActorBird::m_internalflyingState,
                                                      "m_internalflyingState", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_currentFlyPathPosition,
                                             "m_currentFlyPathPosition", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorBird::m_flyLastPos, "m_flyLastPos", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_flyPathDistanceCovered,
                                             "m_flyPathDistanceCovered", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_currentFlySpeed, "m_currentFlySpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORActorBird::m_bankAmount, "m_bankAmount", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORActorBird::m_finalPosition, "m_finalPosition", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORActorBird::m_static, "m_static", -1);
    // The path, its move index, the flight segments and the bank table are not in this list; the
    // callback builds them again from m_finalPosition.
    items.AddLoadCallbackItem(&ZORActorBird::PostLoad, "ActorBirdPostLoadCallback(LoadCallback)", -1);
  }
  return items;
}

ZORBirdMoveState ZORActorBird::MoveState() const {
  // A bird without a logic object counts as idle, which also keeps it out of the flight branches
  // and the wall handling below.
  return m_birdLogicObject ? m_birdLogicObject->m_moveState : ZOR_BIRD_MOVE_IDLE;
}

ZORBirdManager* ZORActorBird::FindBirdManager() const {
  // The logic object's own manager comes first, then the global one, then that of the set's
  // objects. The result can be null, and the callers here test for it.
  if (m_birdLogicObject && m_birdLogicObject->GetBirdManager()) return m_birdLogicObject->GetBirdManager();
  if (ZORBirdManager* birds = ZORBirdManager::GetBirdManager()) return birds;
  ZORObjectManagerForSets* objects = GetSetObjects();
  return objects ? &objects->GetBirdManager() : nullptr;
}

// --- Animations ---------------------------------------------------------------

void ZORActorBird::PlayLooping(std::int32_t animation, bool looping, float delay) {
  // Clearing the member first loses nothing, because callers that pass m_animDelay hand it over by
  // value. It is cleared even when nothing can be played, so one delay serves one attempt.
  m_animDelay = 0.0f;
  auto* animator = dynamic_cast<ZORObjectAnimatorBird*>(m_objectAnimator);
  const char* name = animator ? animator->GetBirdAnimationName(animation) : nullptr;
  // Nothing to play on before a model is set. The framework's play: the
  // walking actor's own would stop the bird's move.
  if (!name || !m_skeletalAnimationController) return;
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  XQObjectForSetsRW::PlaySkeletalAnimation(name, looping, delay, nullptr, 0);
}

void ZORActorBird::PlayRandomIdle(float delay) {
  const std::int32_t i = ZORBirdManager::Random(0, 5);
  PlayLooping(kIdleTable[std::clamp(i, 0, 5)], true, delay);
  m_animDelay = 0.0f;
  // Read after the play call so that the length belongs to the loop just started. Without an
  // instance the default of 1.5 still lets UpdateIdle's timer run out.
  const XQAnimationInstance* instance = m_objectAnimator ? m_objectAnimator->GetLoopInstance() : nullptr;
  m_currAnimLength = instance ? instance->GetScaledDuration() : kDefaultAnimLength;
}

void ZORActorBird::UpdateIdle(float dt) {
  m_idlePeckTime += dt;
  m_animTimer += dt;
  if (!(m_currAnimLength < m_animTimer)) return;
  // The count covers the loop that has just ended. With 3, two more loops are started as it falls
  // to 2 and 1; at 0 a new count is drawn and the bird either moves on or, if static, begins
  // another round.
  m_peckBeforeMove -= 1;
  m_animTimer = 0.0f;
  if (m_peckBeforeMove > 0) {
    PlayRandomIdle(m_animDelay);
    return;
  }
  const std::int32_t fewest = m_birdLogicObject ? m_birdLogicObject->m_minPecksInOneSpot : 1;
  const std::int32_t most = m_birdLogicObject ? m_birdLogicObject->m_maxPecksInOneSpot : 4;
  m_peckBeforeMove = ZORBirdManager::Random(fewest, most);
  if (m_static != 0) {
    PlayRandomIdle(m_animDelay);
  } else {
    // This only records the wish. The current loop goes on playing and the timer goes on counting
    // until the logic object's move state changes.
    m_birdThought = BIRD_WANTS_TO_MOVE;
  }
}

// --- The frame ----------------------------------------------------------------

void ZORActorBird::Update(float dt) {
  if (!m_birdLogicObject) {
    ZORActor::Update(dt);
    return;
  }
  const ZORBirdMoveState state = MoveState();
  // Animations and speeds are set once on entering a state, not every frame, which would restart
  // the loop each time.
  if (state != m_lastState) {
    switch (state) {
      case ZOR_BIRD_MOVE_IDLE:
        m_animTimer = 0.0f;
        PlayRandomIdle(m_animDelay);
        break;
      case ZOR_BIRD_MOVE_CREEP:
        // Creeping borrows the walking speed slot, so entering either state has to write it again
        // or the bird would keep the pace of the previous one.
        m_birdConstants.m_topSpeedWalking = m_birdLogicObject->m_creepSpeed;
        PlayLooping(ZOR_BIRD_WALK, true, m_animDelay);
        break;
      case ZOR_BIRD_MOVE_WALK:
      case ZOR_BIRD_MOVE_WALK_OFF:
        m_birdConstants.m_topSpeedWalking = m_birdLogicObject->m_walkSpeed;
        PlayLooping(ZOR_BIRD_WALK, true, m_animDelay);
        break;
      case ZOR_BIRD_MOVE_FLY:
        m_birdConstants.m_topSpeedRunning =
            m_birdLogicObject->m_flySpeed + static_cast<float>(ZORBirdManager::Random(0, 10)) / 15.0f;
        PlayLooping(ZOR_BIRD_FLY, true, 0.0f);
        break;
      default:
        break;
    }
    m_lastState = state;
  }

  switch (state) {
    case ZOR_BIRD_MOVE_IDLE:
      m_bankAmount = 0.0f;
      UpdateIdle(dt);
      break;
    case ZOR_BIRD_MOVE_CREEP:
    case ZOR_BIRD_MOVE_WALK:
    case ZOR_BIRD_MOVE_WALK_OFF: {
      if (!m_pPath || !m_pPath->IsValid()) {
        StopMoving();
      } else {
        // These flags were raised after the last Update cleared them. They replace the path before
        // its move position is read below, and a short move after hitting a wall wins over walking
        // off from another bird.
        if (m_flags & kAimShortMove) {
          XQVector3 point;
          m_birdLogicObject->RandomPointInPosition(point, m_birdLogicObject->m_currentInterestingPosition);
          MoveBy(Difference(point, m_workingPosition), true);
        } else if (m_flags & kWalkOff) {
          MoveBy(m_newWalkOffDirection, true);
        }
        const XQVector3 target = m_pPath->GetMovePosition();
        const float pan = PanTowards(m_workingPosition, target);
        const float dx = target.x - m_workingPosition.x;
        const float dz = target.z - m_workingPosition.z;
        // Only the horizontal distance counts, so a height difference can't keep the bird from
        // arriving. Within 0.1 the point is reached: offsets of 0.05 and 0.05 give 0.005, below
        // 0.01.
        if (dx * dx + dz * dz >= 0.01f) {
          m_targetPan = pan;
          RequestMove(1.0f, 0.0f);
        } else if (m_pPath->HasMovePointsLeft()) {
          m_pPath->AdvanceMovePoint();
          ++m_moveIndex;
          // The pan is still that towards the point just reached; the next Update is the first to
          // aim at the new one.
          m_targetPan = pan;
          RequestMove(1.0f, 0.0f);
        } else {
          StopMoving();
        }
      }
      m_bankAmount = 0.0f;
      break;
    }
    default:
      break;
  }
  // Cleared before the base update, so that flags raised by the collision and reaction overrides
  // from here on last until the next Update. Clearing them afterwards could discard such requests
  // unread.
  m_flags = 0;
  m_updateCollTimer += dt;
  ZORActor::Update(dt);
}

// --- Moves --------------------------------------------------------------------

void ZORActorBird::ResetPath() {
  // The flight segments hold pointers to this path's nodes, so they must be dropped along with it.
  // An index of -1 marks that there is no move point.
  m_pPath.reset();
  m_moveIndex = -1;
  m_bankTable.clear();
  m_flightSegments.clear();
}

ZORActorBird::FlightSegment ZORActorBird::MeasureSegment(const XQVector3& from, const XQVector3& to) {
  FlightSegment segment;
  segment.from = from;
  segment.offset = Difference(to, from);
  segment.length = LengthOf(segment.offset);
  // Zero instead of a huge or infinite value for a segment too short to have a direction; the
  // followers pass over such segments.
  segment.perLength = segment.length >= kShortestSegment ? 1.0f / segment.length : 0.0f;
  return segment;
}

float ZORActorBird::PanDegrees(float dx, float dz) {
  return Pan(dx, dz);
}

void ZORActorBird::StopMoving() {
  // Position, final position, velocity and flying speed are left alone; Land is the variant that
  // also puts the bird on its target and stops it.
  m_pathDistance = 0.0f;
  m_currentFlyPathPosition = 0.0f;
  m_flyPathDistanceCovered = 0.0f;
  ResetPath();
}

bool ZORActorBird::WalkTo(const XQVector3& target) {
  m_currentFlyPathPosition = 0.0f;
  m_flyPathDistanceCovered = 0.0f;
  m_pathDistance = 0.0f;
  ResetPath();
  m_pPath = std::make_unique<ZORPath>();
  ZORPathFinder::Instance().FindPath(m_workingPosition, target, *m_pPath, 0);
  // An empty path means no route was found. The final position is still the earlier one then, as
  // it is written only after a plan succeeds.
  if (m_pPath->GetNumPoints() == 0) {
    StopMoving();
    return false;
  }
  if (m_pPath->HasMovePointsLeft()) {
    m_pPath->AdvanceMovePoint();
    m_pathDistance = m_pPath->GetLength();
  }
  // PostLoad passes m_finalPosition itself as the target, so nothing ahead of this line may change
  // that member, here or in FlyTo.
  m_finalPosition = target;
  m_moveIndex = m_pPath->GetMovePointIndex();
  XQ_ASSERT(m_pPath);
  XQ_ASSERT(m_pPath->IsValid());
  return true;
}

bool ZORActorBird::MoveBy(const XQVector3& offset, bool direct) {
  if (!direct) {
    const bool planned = WalkTo(Sum(m_workingPosition, offset));
    // Reset even when no route was found, while a direct move leaves the idle time running.
    m_idlePeckTime = 0.0f;
    return planned;
  }
  // A direct move asks no path finder: its path is the single end point, which is why the index is
  // 0 and the result is true. Obstacles are left to wall collisions.
  StopMoving();
  m_finalPosition = Sum(m_workingPosition, offset);
  m_pPath = std::make_unique<ZORPath>();
  m_pPath->AddPointAtStart(m_finalPosition, -1, 1);
  m_moveIndex = 0;
  m_pathDistance = m_pPath->GetLength();
  return true;
}

bool ZORActorBird::FlyTo(const XQVector3& target, bool fromCurrentPosition) {
  m_currentFlyPathPosition = 0.0f;
  m_flyPathDistanceCovered = 0.0f;
  m_pathDistance = 0.0f;
  ResetPath();
  m_pPath = std::make_unique<ZORPath>();

  // With fromCurrentPosition false the search starts at the centre of the current interesting
  // position, but the flight itself still begins where the bird is, as the first point is replaced
  // below.
  XQVector3 start = m_workingPosition;
  if (!fromCurrentPosition && m_birdLogicObject) {
    if (const ZORBirdManager* birds = FindBirdManager())
      start = birds->GetInterestingPositionCentre(m_birdLogicObject->m_currentInterestingPosition);
  }
  ZORPathFinder& finder = ZORPathFinder::Instance();
  finder.FindFlyPath(start, target, *m_pPath);
  if (m_pPath->GetNumPoints() == 0) {
    StopMoving();
    return false;
  }
  m_finalPosition = target;
  // A flight planned from the current position keeps its speed, so a replanned or loaded flight
  // does not stall.
  if (!fromCurrentPosition) m_currentFlySpeed = 0.0f;

  std::vector<XQVector3> points;
  const std::int32_t count = m_pPath->GetNumPoints();
  // One more than the count, since a path of a single point still yields two: the bird's position
  // and the target. Five points stay five, with both ends replaced.
  points.reserve(static_cast<std::size_t>(count) + 1);
  points.push_back(m_workingPosition);
  for (std::int32_t i = 1; i < count - 1; ++i) points.push_back(m_pPath->GetPointPosition(i));
  points.push_back(target);
  finder.SmoothPathCorners(*m_pPath, points, kFlyCornerSamples, kFlyCornerStep);

  // Fly uses the plan only while this position and the distance covered match the current segment
  // to the bit.
  m_flyLastPos = m_workingPosition;
  if (m_pPath->HasMovePointsLeft()) m_pPath->AdvanceMovePoint();
  m_moveIndex = m_pPath->GetMovePointIndex();

  // The segments, measured once for the flight; their lengths add up to the
  // path's length as the path adds them.
  const std::int32_t n = m_pPath->GetNumPoints();
  // Entry i describes the piece ending at point i, to match m_moveIndex; entry 0 is a filler. At
  // least one entry keeps the last-entry arithmetic valid.
  m_flightSegments.resize(static_cast<std::size_t>(std::max(n, 1)));
  float total = 0.0f;
  std::size_t index = 1;
  for (const ZORPathPoint* from = m_pPath->GetPoint(0); from && from->m_pNextNode;
       from = from->m_pNextNode, ++index) {
    FlightSegment segment = MeasureSegment(from->m_position, from->m_pNextNode->m_position);
    segment.to = from->m_pNextNode;
    segment.start = total;
    total += segment.length;
    // A comparison with NaN is false, so FollowPlan steps over the segment. Lengths 2, 0 and 3
    // give limits 2, NaN and 5; at s = 2.5 the third is found, with 0.5 flown into it.
    segment.flyUntil = segment.length >= kShortestSegment ? total : std::numeric_limits<float>::quiet_NaN();
    if (index < m_flightSegments.size()) m_flightSegments[index] = segment;
  }
  m_pathDistance = total;

  // The first and last entries stay zero, so the bird leaves and arrives level.
  m_bankTable.assign(static_cast<std::size_t>(n), 0.0f);
  XQVector3 previous = m_pPath->GetPointPosition(0);
  const ZORPathPoint* point = n > 1 ? m_pPath->GetPoint(1) : nullptr;
  for (std::int32_t i = 1; i + 1 < n && point && point->m_pNextNode; ++i) {
    const XQVector3 here = point->m_position;
    const XQVector3 next = point->m_pNextNode->m_position;
    XQVector3 a = Difference(next, here);
    XQVector3 b = Difference(previous, here);
    a.y = 0.0f;
    b.y = 0.0f;
    a = FlightUnit(a);
    b = FlightUnit(b);
    // Both directions point away from the corner, so straight on is 180 degrees between them and
    // no turn, and a right angle is a turn of 90 with an entry of 450 either way.
    const float turn = 180.0f - XQClampedArcCos(a.Dot(b)) * kDegrees;
    // Tells the two turning sides apart. Coming along +z and leaving along +x gives side (0, 0,
    // -1) and b (0, 0, -1), a positive product, so the bank is negative.
    const XQVector3 side(a.z, 0.0f, -a.x);
    m_bankTable[static_cast<std::size_t>(i)] =
        side.Dot(b) > 0.0f ? -kBankPerDegree * turn : kBankPerDegree * turn;
    previous = here;
    point = point->m_pNextNode;
  }
  for (std::size_t i = 1; i < m_flightSegments.size(); ++i) {
    // Both end values are stored with the segment so that the planned flight step needs no lookup
    // in the table.
    m_flightSegments[i].bankFrom = m_bankTable[i - 1];
    m_flightSegments[i].bankTo = m_bankTable[i];
  }
  m_idlePeckTime = 0.0f;
  return true;
}

// --- Locomotion overrides --------------------------------------------------------

void ZORActorBird::Land() {
  // Reached when the path runs out of usable segments although the distance flown has not passed
  // its length, as with a last segment of no length.
  m_workingPosition = m_finalPosition;
  m_currentFlyPathPosition = 0.0f;
  m_flyPathDistanceCovered = 0.0f;
  m_pathDistance = 0.0f;
  ResetPath();
  m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
}

// Inlined into the flight step: it reads no path point, only the planned
// segments, and moves the path's move point once it has found the segment.
inline const ZORActorBird::FlightSegment* ZORActorBird::FollowPlan(float s) {
  // Needs a move index from 1 to the last entry, which Fly checks before calling.
  const FlightSegment* const first = m_flightSegments.data() + m_moveIndex;
  const FlightSegment* const last = m_flightSegments.data() + m_flightSegments.size() - 1;
  const FlightSegment* segment = first;
  // Segments of no length (a point on the bird, repeated points) are
  // passed over as already flown.
  while (!(s <= segment->flyUntil)) {
    // Tested before stepping on, so the pointer can't leave the array when the remaining segments
    // are too short to use.
    if (segment == last) {
      Land();
      return nullptr;
    }
    ++segment;
  }
  if (segment != first) {
    // The saved position and distance must take exactly the segment's values, or Fly's bit
    // comparison would fail on the next step. The path's own move point follows so that FollowPath
    // could take over from here.
    m_flyLastPos = segment->from;
    m_flyPathDistanceCovered = segment->start;
    m_pPath->SetMovePoint(segment->to);
    m_moveIndex += static_cast<std::int32_t>(segment - first);
  }
  return segment;
}

const ZORActorBird::FlightSegment* ZORActorBird::FollowPath(float s) {
  for (;;) {
    const ZORPathPoint* movePoint = m_pPath->GetMovePoint();
    // Measured anew from the live path, for when the plan does not match the flight's state. The
    // returned pointer refers to this one member, which the next call overwrites, and only the
    // fields MeasureSegment sets are meaningful.
    m_measuredSegment = MeasureSegment(m_flyLastPos, movePoint->m_position);
    const float reached = m_flyPathDistanceCovered + m_measuredSegment.length;
    if (s <= reached && m_measuredSegment.length >= kShortestSegment) return &m_measuredSegment;
    if (!movePoint->m_pNextNode) {
      Land();
      return nullptr;
    }
    m_flyLastPos = movePoint->m_position;
    m_flyPathDistanceCovered = reached;
    m_pPath->AdvanceMovePoint();
    ++m_moveIndex;
  }
}

// Kept inline in the one caller (the flight step), as the call would cost as
// much as a fair part of the step.
[[gnu::always_inline]] inline void ZORActorBird::Fly(float dt) {
  float v = m_currentFlySpeed;
  float s = m_currentFlyPathPosition;
  const float length = m_pathDistance;
  const float top = m_birdConstants.m_topSpeedRunning;
  // At or below the least speed the other branch runs even near the end, so a short flight from
  // rest still gets going. Near the end a speed of 3 and dt = 0.1 give 2.4; elsewhere 3.8, if the
  // top speed allows.
  if (v > kFlyLeastSpeed && s > length - kFlySlowDistance) {
    v = std::max(v - kFlyDeceleration * dt, kFlyLeastSpeed);
  } else {
    v = v >= top ? top : std::min(v + kFlyAcceleration * dt, top);
  }
  m_currentFlySpeed = v;
  s += v * dt;
  m_currentFlyPathPosition = s;

  // This test precedes the path check because StopMoving leaves a length of 0 and no path: any
  // later step forward ends here and holds the bird at its final position.
  if (s > length) {
    m_currentFlyPathPosition = length;
    m_workingPosition = m_finalPosition;
    StopMoving();
    m_velocity = XQVector3(0.0f, 0.0f, 0.0f);
    return;
  }
  if (!m_pPath || !m_pPath->IsValid()) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pPath");
    return;
  }
  // The bank blends the entries of the points around the move point as the
  // step found it, before it passed any.
  const std::int32_t k = m_moveIndex;
  float before = 0.0f;
  float after = 0.0f;
  const FlightSegment* segment = nullptr;
  const auto planned = static_cast<std::size_t>(k);
  if (k > 0 && planned < m_flightSegments.size() && SameBits(m_flightSegments[planned].from, m_flyLastPos) &&
      std::bit_cast<std::uint32_t>(m_flightSegments[planned].start) ==
          std::bit_cast<std::uint32_t>(m_flyPathDistanceCovered)) {
    before = m_flightSegments[planned].bankFrom;
    after = m_flightSegments[planned].bankTo;
    segment = FollowPlan(s);
  } else {
    if (k <= 0) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "currIndex>0");
    } else {
      if (planned - 1 < m_bankTable.size()) before = m_bankTable[planned - 1];
      if (planned < m_bankTable.size()) after = m_bankTable[planned];
    }
    segment = FollowPath(s);
  }
  // Null means the bird has landed, with its position and velocity already set.
  if (!segment) return;

  // Read only after the segment is found, as following the path may have moved the distance
  // covered on to that segment's start.
  const float into = s - m_flyPathDistanceCovered;
  const float f = into * segment->perLength;
  const XQVector3 step = Scaled(segment->offset, f);
  const XQVector3 next = Sum(m_flyLastPos, step);
  // The heading comes from the real displacement, so it must be taken before the working position
  // is overwritten.
  m_displayPan = Pan(next.x - m_workingPosition.x, next.z - m_workingPosition.z);

  if (k > 0) {
    float bank = 0.0f;
    // Below 3.2 the two fades would overlap, so the bank runs straight from one end value to the
    // other. In a longer segment an entry of -20 has fallen to -15 at 0.4 in, and the middle is
    // flown level.
    if (segment->length < 2.0f * kBankFade) {
      bank = before - (before - after) * f;
    } else if (into < kBankFade) {
      bank = before - (into * kPerBankFade) * before;
    } else if (const float rest = segment->length - into; rest < kBankFade) {
      bank = ((kBankFade - rest) * kPerBankFade) * after;
    }
    // For an entry of 450 the limit is met after a fifteenth of the fade, with about 1.49 still to
    // go to the corner.
    m_bankAmount = std::clamp(bank, -kMaxBank, kMaxBank);
  }
  m_workingPosition = next;
  // The step's direction is the segment's, unless the step is too short to
  // have one (a found segment is long enough for 1 / length to scale its
  // offset to the unit vector `FlightUnit` makes).
  m_velocity = segment->length * f > 1e-7f ? Scaled(segment->offset, segment->perLength) : FlightUnit(step);
}

void ZORActorBird::UpdateLocomotion(float dt) {
  if (MoveState() != ZOR_BIRD_MOVE_FLY) {
    ZORActor::UpdateLocomotion(dt);
    return;
  }
  Fly(dt);
  SetTransformPosition();
  // Walls are not met in flight: `ResolveWallCollisions` does nothing then.
}

void ZORActorBird::ResolveWallCollisions() {
  const ZORBirdMoveState state = MoveState();
  // Idle and flying birds skip the base handling too, not just the reactions below.
  if (state == ZOR_BIRD_MOVE_IDLE || state == ZOR_BIRD_MOVE_FLY) return;
  ZORActor::ResolveWallCollisions();
  if (!m_inContactWithWall) return;
  if (state == ZOR_BIRD_MOVE_CREEP) {
    // Creeping keeps its path for now; the next Update swaps it for one to a random point in the
    // current interesting position. A bird walking off asks to fly instead, and a plain walk just
    // ends.
    m_flags |= kAimShortMove;
  } else if (state == ZOR_BIRD_MOVE_WALK_OFF) {
    m_birdThought = BIRD_WANTS_TO_FLY_OFF;
    StopMoving();
  } else {
    StopMoving();
  }
}

float ZORActorBird::ProbeFloorHeight(float up, float down) {
  if (MoveState() == ZOR_BIRD_MOVE_FLY) {
    // Contact is cleared so that a flying bird doesn't count as standing; the 0 returned is no
    // measured height.
    m_inContactWithFloor = 0;
    return 0.0f;
  }
  return ZORActor::ProbeFloorHeight(up, down);
}

void ZORActorBird::ApplyWorkingTransform() {
  XQMatrix4 transform;
  transform.SetIdentity();
  // Banked about z, the direction of pan 0, before the pan turns the bird. Rotations don't
  // commute, so swapping these two would tilt a bird facing another way about the wrong axis.
  transform.RotateAboutAxis(XQVector3(0.0f, 0.0f, 1.0f), m_bankAmount);
  transform.RotateAboutAxis(XQVector3(0.0f, 1.0f, 0.0f), m_displayPan);
  transform.pos = m_workingPosition;
  XQObjectForSetsRW::SetLocalTransform(transform, 0);  // NOLINT(bugprone-parent-virtual-call)
}

void ZORActorBird::ReactToPlayer() {
  if (MoveState() == ZOR_BIRD_MOVE_FLY) return;
  if (m_updateCollTimer > kBirdCheckTime) {
    const XQVector3 facing = Facing(m_displayPan);
    if (const ZORBirdManager* birds = FindBirdManager()) {
      for (const ZORLogicObjectActorBird* other : birds->GetBirds()) {
        const ZORActorBird* body = other ? other->GetBirdActor() : nullptr;
        if (!body || body == this) continue;
        const XQVector3 d = Difference(body->m_workingPosition, m_workingPosition);
        // Two birds on the same spot give a zero vector and so an angle of 1.57, which does not
        // count as ahead. The negated comparisons also pass over a NaN.
        if (!(d.Length() < kBirdNear) || !(XQClampedArcCos(FlightUnit(d).Dot(facing)) < kBirdAhead)) continue;
        m_flags |= kWalkOff;
        const XQVector3 theirs = Facing(body->m_displayPan);
        const float a = XQClampedArcCos(theirs.Dot(facing));
        XQVector3 away;
        // The limits are near 60 and 120 degrees. A bird facing +z steps towards -x if the other
        // faces much the same way, backs off if they cross, and steps towards +x if they are
        // head-on; the other then picks -x by the same rule, so they part.
        if (a < 1.04f) {
          away = XQVector3(-facing.z, 0.0f, facing.x);
        } else if (a < 2.08f) {
          away = XQVector3(-facing.x, 0.0f, -facing.z);
        } else {
          away = XQVector3(facing.z, 0.0f, -facing.x);
        }
        m_newWalkOffDirection = Scaled(away, kWalkOffLength);
        // The first match in the manager's order decides, not the nearest bird.
        break;
      }
    }
    m_updateCollTimer = 0.0f;
  }
  ZORActor::ReactToPlayer();
}

// --- Loading ------------------------------------------------------------------------

bool ZORActorBird::PostLoad(const XQSaveItemsReadContext& /*context*/) {
  // Without a logic object there is no move to take up again, and that is no failure.
  if (!m_birdLogicObject) return true;
  ZORLogicObjectActorBird& bird = *m_birdLogicObject;
  // A position index beyond the set's list (a damaged save, another flight
  // file) would fail the next decision: the nearest position is taken, as
  // after a set change.
  ZORBirdManager* birds = FindBirdManager();
  if (birds && birds->GetNumInterestingPositions() > 0 &&
      bird.m_currentInterestingPosition >= birds->GetNumInterestingPositions()) {
    char line[160];
    std::snprintf(line, sizeof line, "ZORActorBird: saved interesting position %u of %u, snapped\n",
                  bird.m_currentInterestingPosition, birds->GetNumInterestingPositions());
    XQDebugLine(line);
    bird.SnapToNearestInterestingPosition(*birds);
  }
  switch (bird.m_moveState) {
    case ZOR_BIRD_MOVE_IDLE:
      break;
    case ZOR_BIRD_MOVE_CREEP:
      MoveBy(Difference(m_finalPosition, m_workingPosition), true);
      break;
    case ZOR_BIRD_MOVE_WALK:
    case ZOR_BIRD_MOVE_WALK_OFF:
      // A failed plan needs no handling here: Update finds no path in a walking state and calls
      // StopMoving.
      WalkTo(m_finalPosition);
      break;
    case ZOR_BIRD_MOVE_FLY:
      // Planning from the current position keeps the saved speed. Without a route the bird must
      // leave the flying state, since the next flight step would find a length of 0 and jump it to
      // the final position.
      if (!FlyTo(m_finalPosition, true)) bird.m_moveState = ZOR_BIRD_MOVE_IDLE;
      break;
    default:
      // A state value outside the known ones makes the load report failure.
      return false;
  }
  m_animDelay = static_cast<float>(ZORBirdManager::Random(0, 200)) * 0.001f;
  return true;
}
