/*
 * Joins a bird's settings and move state to its body. Move orders pick a point, usually inside one
 * of the bird manager's interesting positions, ask the bird actor to go there, and change the
 * state only when the actor accepts. PerFrame refreshes the inputs, lets the bird handler act on
 * them, and then falls back to idle if the actor has no path. The current position index ties the
 * parts together: walks and creeps draw their points in it, flights replace it, and the snap picks
 * it again after a set change.
 */
#include "game/characters/ZORLogicObjectActorBird.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/common/QyFloatToInt.h"
#include "game/characters/ZORAIBirdHandler.h"
#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPath.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kBirdFarSquared;
using ZORActorHelpers::kRadians;
// Random draws among candidate positions.
constexpr int kMostDraws = 10;

using ZORActorHelpers::DistanceSquared;

}  // namespace

// Without a state store or an object name the settings keep their defaults from the class, and the
// bird still registers.
ZORLogicObjectActorBird::ZORLogicObjectActorBird(XQLogicObject* ptrOwnerLogicObject)
    : ZORLogicObjectActor(ptrOwnerLogicObject) {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const char* name = ptrOwnerLogicObject ? ptrOwnerLogicObject->GetName() : nullptr;
  if (vars && name) {
    m_flyOffDist = vars->GetFloat(name, "fly_off_distance");
    m_walkOffDist = vars->GetFloat(name, "walk_off_distance");
    m_walkSpeed = vars->GetFloat(name, "walk_speed");
    m_flySpeed = vars->GetFloat(name, "fly_speed");
    m_creepSpeed = vars->GetFloat(name, "creep_speed");
    m_minTimeInOnePlace = vars->GetInteger(name, "min_time_in_one_place");
    m_maxTimeInOnePlace = vars->GetInteger(name, "max_time_in_one_place");
    // Keeps the pair in order for the random draw in PerFrame: 12 and 3 become 3 and 12.
    if (m_maxTimeInOnePlace < m_minTimeInOnePlace) std::swap(m_minTimeInOnePlace, m_maxTimeInOnePlace);
    m_avgPeckMoveDist = vars->GetFloat(name, "average_peck_move_dist");
  }
  // The pointer is kept so that the destructor unregisters from the same manager; that manager
  // must therefore still exist when the bird is destroyed.
  m_birdManager = ZORBirdManager::GetBirdManager();
  if (m_birdManager) m_birdManager->RegisterBird(this);
}

ZORLogicObjectActorBird::~ZORLogicObjectActorBird() {
  if (m_birdManager) m_birdManager->UnregisterBird(this);
}

void ZORLogicObjectActorBird::CreateGraphicObject() {
  XQ_ASSERT(!m_ptrGraphicObject);
  // Returns even when the assertion lets execution go on, so that an existing body is not
  // replaced.
  if (m_ptrGraphicObject) return;
  auto actor = std::make_unique<ZORActorBird>(GetOwnerLogicObject(), this);
  // A plain pointer to the bird's own type, taken before release() passes the actor to SetUpBody.
  // This class does not delete through it.
  m_ptrBirdActor = actor.get();
  XQ_ASSERT(m_ptrBirdActor);
  // The animation folder as a walking actor's: the set of
  // "loading_name_animations" (else the object's name) under "generic", in
  // the section when it has the stand animation, else in "global".
  SetUpBody(actor.release(), "m_ptrBirdActor", AnimationFolder::SectionFirst, false);
}

XQSaveItems& ZORLogicObjectActorBird::GetSaveItems() {
  using Items = XQSaveItemsT<ZORLogicObjectActorBird>;
  // One list shared by all birds and chained to the walking character's list. It is filled on the
  // first call; the HasItems test keeps later calls from adding the same items again. The actor
  // and manager pointers are not in it, since CreateGraphicObject and the constructor set them.
  static Items items(&ZORLogicObjectActor::GetSaveItems(), "ZORLogicObjectActorBird");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_flyOffDist, "m_flyOffDist", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_walkOffDist, "m_walkOffDist", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorBird::m_minPecksInOneSpot,
                                           "m_minPecksInOneSpot", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorBird::m_maxPecksInOneSpot,
                                           "m_maxPecksInOneSpot", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_creepSpeed, "m_creepSpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_walkSpeed, "m_walkSpeed", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_flySpeed, "m_flySpeed", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorBird::m_minTimeInOnePlace,
                                           "m_minTimeInOnePlace", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorBird::m_maxTimeInOnePlace,
                                           "m_maxTimeInOnePlace", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORLogicObjectActorBird::m_avgPeckMoveDist, "m_avgPeckMoveDist",
                                             -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORLogicObjectActorBird::m_ignoreActors,
                                                    "m_ignoreActors", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORLogicObjectActorBird::m_remainInLocation,
                                                    "m_remainInLocation", -1);
    items.AddSingleItem<Items::TypeEnum<ZORBirdMoveState>>(&ZORLogicObjectActorBird::m_moveState,
                                                           "m_moveState", -1);
    items.AddSingleItem<Items::TypeT<int>>(&ZORLogicObjectActorBird::m_nextInterestedPointChange,
                                           "m_nextInterestedPointChange", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORLogicObjectActorBird::m_currentInterestingPosition,
                                                    "m_currentInterestingPosition", -1);
  }
  return items;
}

// The order matters: the ignore flag and the stay time are set before the handler runs, so that it
// works with this step's values, and the path is checked after it.
void ZORLogicObjectActorBird::PerFrame() {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const char* name = GetOwnerLogicObject()->GetName();
  // Read again each step so that a change to the variable takes effect on the next one; without a
  // store or a name the flag is 0.
  m_ignoreActors = vars && name && vars->GetBoolean(name, "is_ignoring_actors") ? 1u : 0u;
  // Zero stands for no stay time drawn yet. A draw that itself gives 0 is simply repeated on the
  // next idle step.
  if (m_moveState == ZOR_BIRD_MOVE_IDLE && m_nextInterestedPointChange == 0)
    m_nextInterestedPointChange = ZORBirdManager::Random(m_minTimeInOnePlace, m_maxTimeInOnePlace);
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (ZORAIBirdHandler* handler = logic ? logic->GetBirdHandler() : nullptr) handler->Update(this);
  // Comes after the handler, so a move state set during this step lasts only if the actor really
  // has a path.
  if (m_ptrBirdActor && !m_ptrBirdActor->GetPath()) m_moveState = ZOR_BIRD_MOVE_IDLE;
}

XQVector3 ZORLogicObjectActorBird::GetBirdPosition() const {
  return m_ptrBirdActor ? m_ptrBirdActor->m_workingPosition : XQVector3(0.0f, 0.0f, 0.0f);
}

const ZORBirdInterestingPosition& ZORLogicObjectActorBird::GetCurrentInterestingPositionRecord() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const ZORBirdInterestingPosition none{};
  if (!m_birdManager) return none;
  return m_birdManager->GetInterestingPosition(m_currentInterestingPosition);
}

// Draws a whole-degree direction and then a length in thousandths, and keeps the centre's height.
// With centre (5, 0, 5), inner radius 1 and draws of 90 and 500, the length is 0.5 and the point
// is (5.5, 0, 5). A negative radius such as -2 gives -2000, which is raised to 0, so the length
// range is 0 to 0.
void ZORLogicObjectActorBird::RandomPointInPosition(XQVector3& out, std::uint32_t index) const {
  const float angle = static_cast<float>(ZORBirdManager::Random(0, 360)) * kRadians;
  const ZORBirdInterestingPosition none{};
  const ZORBirdInterestingPosition& position =
      m_birdManager ? m_birdManager->GetInterestingPosition(index) : none;
  // A huge or broken radius still draws from a defined range.
  const std::int32_t most = std::max(QyFloatToInt(position.m_innerRadius * 1000.0f), 0);
  const float length = static_cast<float>(ZORBirdManager::Random(0, most)) * 0.001f;
  out = XQVector3(position.m_centre.x + std::sin(angle) * length, position.m_centre.y,
                  position.m_centre.z + std::cos(angle) * length);
}

const ZORBirdInterestingPosition& ZORLogicObjectActorBird::FindNearestEnabledPosition(
    const XQVector3& point, std::uint32_t& outIndex) const {
  static const ZORBirdInterestingPosition none{};
  if (!m_birdManager) return none;
  std::vector<std::uint32_t> enabled;
  m_birdManager->GetEnabledInterestingPositions(enabled);
  // Without an enabled position outIndex keeps the value the caller gave it.
  if (enabled.empty()) return none;
  outIndex = enabled.front();
  // Squared distances order the positions just as real ones would, without a square root. Starting
  // from the first entry and replacing it only on a strictly smaller distance keeps the first of
  // equals.
  float nearest = DistanceSquared(m_birdManager->GetInterestingPosition(outIndex).m_centre, point);
  for (const std::uint32_t index : enabled) {
    const float distance = DistanceSquared(m_birdManager->GetInterestingPosition(index).m_centre, point);
    if (distance < nearest) {
      nearest = distance;
      outIndex = index;
    }
  }
  return m_birdManager->GetInterestingPosition(outIndex);
}

// --- Move orders ---------------------------------------------------------------------

bool ZORLogicObjectActorBird::FlyToInterestingPosition(std::uint32_t index) {
  // The test compares indices only, so the current position is refused even when the bird stands
  // away from it.
  if (index == m_currentInterestingPosition || !m_ptrBirdActor) return false;
  XQVector3 point;
  RandomPointInPosition(point, index);
  // The state and the current index change only after this succeeds, so a refused flight leaves
  // both as they were.
  if (!m_ptrBirdActor->FlyTo(point, false)) return false;
  m_moveState = ZOR_BIRD_MOVE_FLY;
  m_currentInterestingPosition = index;
  return true;
}

// Draws within the current position, so the index stays the same; only the state changes, and only
// on acceptance.
bool ZORLogicObjectActorBird::WalkToRandomPoint() {
  if (!m_ptrBirdActor) return false;
  XQVector3 point;
  RandomPointInPosition(point, m_currentInterestingPosition);
  if (!m_ptrBirdActor->WalkTo(point)) return false;
  m_moveState = ZOR_BIRD_MOVE_WALK;
  return true;
}

bool ZORLogicObjectActorBird::CreepToRandomPoint() {
  if (!m_ptrBirdActor) return false;
  XQVector3 point;
  RandomPointInPosition(point, m_currentInterestingPosition);
  const XQVector3 at = GetBirdPosition();
  // MoveBy takes an offset, not a place, so the bird's position is subtracted: from (5, 0, 5) to
  // the point (5.5, 0, 5) the offset is (0.5, 0, 0).
  if (!m_ptrBirdActor->MoveBy(XQVector3(point.x - at.x, point.y - at.y, point.z - at.z), true)) return false;
  m_moveState = ZOR_BIRD_MOVE_CREEP;
  return true;
}

bool ZORLogicObjectActorBird::CreepBy(const XQVector3& offset) {
  if (!m_ptrBirdActor || !m_ptrBirdActor->MoveBy(offset, true)) return false;
  m_moveState = ZOR_BIRD_MOVE_CREEP;
  return true;
}

bool ZORLogicObjectActorBird::WalkOff(const XQVector3& offset) {
  if (!m_ptrBirdActor) return false;
  const float a = static_cast<float>(ZORBirdManager::Random(-18, 18)) * kRadians;
  // Turns the offset in the ground plane, which keeps its horizontal length, and drops its height.
  // An offset of (1, 0, 0) turned by -18 degrees becomes about (0.951, 0, -0.309).
  const XQVector3 turned(offset.x * std::cos(a) - offset.z * std::sin(a), 0.0f,
                         offset.x * std::sin(a) + offset.z * std::cos(a));
  if (!m_ptrBirdActor->MoveBy(turned, false)) return false;
  m_moveState = ZOR_BIRD_MOVE_WALK_OFF;
  return true;
}

// --- Script orders ---------------------------------------------------------------------

template <class Accept>
std::uint32_t ZORLogicObjectActorBird::DrawCandidate(const std::vector<std::uint32_t>& candidates,
                                                     Accept accept) const {
  // The list must not be empty, since its first entry is read here. When all ten draws are refused
  // the last one is still returned, so callers have to check the result themselves.
  std::uint32_t chosen = candidates.front();
  for (int draw = 0; draw < kMostDraws; ++draw) {
    const std::int32_t pick = ZORBirdManager::Random(0, static_cast<std::int32_t>(candidates.size()) - 1);
    // The clamp keeps the index inside the list even if the draw falls outside the requested
    // range.
    chosen = candidates[static_cast<std::size_t>(
        std::clamp<std::int32_t>(pick, 0, static_cast<std::int32_t>(candidates.size()) - 1))];
    if (accept(chosen)) break;
  }
  return chosen;
}

void ZORLogicObjectActorBird::FlyToRandomLocation() {
  if (!m_birdManager) return;
  std::vector<std::uint32_t> enabled;
  m_birdManager->GetEnabledInterestingPositions(enabled);
  if (enabled.empty()) return;
  std::uint32_t chosen = enabled.front();
  // A single enabled position needs no draw.
  if (enabled.size() >= 2) {
    const XQVector3 at = GetBirdPosition();
    chosen = DrawCandidate(enabled, [&](std::uint32_t index) {
      return DistanceSquared(m_birdManager->GetInterestingPosition(index).m_centre, at) > kBirdFarSquared ||
             index != m_currentInterestingPosition;
    });
  }
  // The draws may end on the current position; the bird then stays where it is.
  if (chosen != m_currentInterestingPosition) FlyToInterestingPosition(chosen);
}

void ZORLogicObjectActorBird::FlyToLocation(std::int32_t id) {
  if (!m_birdManager) return;
  std::vector<std::uint32_t> enabled;
  m_birdManager->GetEnabledInterestingPositions(enabled);
  // Several positions may share one location id, and only the enabled ones are collected. If id 8
  // belongs to indices 1 and 2 and the bird is at 1, draws of 0, 0, 0, 1 give 1, 1, 1, 2, and it
  // flies to 2.
  std::vector<std::uint32_t> named;
  for (const std::uint32_t index : enabled) {
    if (m_birdManager->GetInterestingPosition(index).m_locationId == id) named.push_back(index);
  }
  if (named.empty()) return;
  std::uint32_t chosen = named.front();
  if (named.size() >= 2)
    chosen = DrawCandidate(named, [&](std::uint32_t index) { return index != m_currentInterestingPosition; });
  if (chosen != m_currentInterestingPosition) FlyToInterestingPosition(chosen);
}

void ZORLogicObjectActorBird::SetRemainInLocation(std::uint32_t flag) {
  m_remainInLocation = flag;
  // Clearing the stay time makes PerFrame draw a new one on the next idle step.
  m_nextInterestedPointChange = 0;
}

void ZORLogicObjectActorBird::SetStatic(std::uint32_t value) {
  if (m_ptrBirdActor) m_ptrBirdActor->m_static = value;
}

// --- Set changes -------------------------------------------------------------------------

void ZORLogicObjectActorBird::SnapToNearestInterestingPosition() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  // The cast gives null for an object manager of another type, which is then reported just like a
  // missing one.
  auto* objects = logic ? dynamic_cast<ZORObjectManagerForSets*>(logic->GetObjectManager()) : nullptr;
  if (!objects) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "resultIndex>=0");
    return;
  }
  SnapToNearestInterestingPosition(objects->GetBirdManager());
}

void ZORLogicObjectActorBird::SnapToNearestInterestingPosition(const ZORBirdManager& birds) {
  // Measures from the body's transform, not from the actor's working position that GetBirdPosition
  // returns.
  const XQObjectForSetsRW* body = GetGraphicObject();
  // Signed and 64 bits wide, so that -1 can mean none found while every 32-bit index still fits.
  std::int64_t resultIndex = -1;
  if (body) {
    const XQVector3 at = body->GetLocalTransform().pos;
    float nearest = 0.0f;
    for (std::uint32_t i = 0; i < birds.GetNumInterestingPositions(); ++i) {
      const float distance = DistanceSquared(birds.GetInterestingPositionCentre(i), at);
      // The first position is taken whatever its distance; later ones must be strictly nearer, so
      // the first of equals wins.
      if (resultIndex < 0 || distance < nearest) {
        resultIndex = i;
        nearest = distance;
      }
    }
  }
  if (resultIndex < 0) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "resultIndex>=0");
    return;
  }
  // Only the index changes; the move state and any path of the actor are left alone.
  m_currentInterestingPosition = static_cast<std::uint32_t>(resultIndex);
}
