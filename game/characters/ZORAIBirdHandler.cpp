/*
 * Decides for one bird at a time whether it flies to another position, walks off, creeps or stays.
 * Update stores the bird in m_currentBirdLob, branches on its move state and clears the pointer
 * again; the helpers take the bird from there. Nearby actors come first: an idle bird considers
 * leaving or pecking onwards only when CheckScared found nothing. Flights take their goal from
 * ChooseNewInterestingPosition, which prefers far positions ahead of the bird and skips those with
 * an actor close by.
 */
#include "game/characters/ZORAIBirdHandler.h"

#include <cmath>
#include <utility>

#include "engine/common/QyRand.h"
#include "game/characters/ZORActorBird.h"
#include "game/characters/ZORActorHelpers.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "xq/maths/XQMaths.h"
#include "xq/util/XQFatalError.h"

namespace {

using ZORActorHelpers::kBirdFarSquared;
using ZORActorHelpers::kRadians;
// Positions within this angle of the bird's facing lie ahead.
constexpr float kAheadAngle = 1.35f;
// Random pair swaps per list; a swap may pick the same entry twice and change nothing.
constexpr int kShuffleSwaps = 10;
// Short moves end this far inside the pecking area; a bird this near its
// edge goes back instead.
constexpr float kInside = 0.05f;
constexpr float kEdge = 0.1f;

using ZORActorHelpers::Difference;
using ZORActorHelpers::Normalised;
using ZORActorHelpers::Scaled;
using ZORActorHelpers::Sum;
// Pan 0 faces along +z: (0, 0, 1). The result is level and has length 1.
XQVector3 FacingOf(const ZORActorBird& actor) {
  const float pan = actor.m_displayPan * kRadians;
  return XQVector3(std::sin(pan), 0.0f, std::cos(pan));
}

}  // namespace

ZORAIBirdHandler::~ZORAIBirdHandler() {
  m_currentBirdLob = nullptr;
}

// The pointer is set only for the length of this call, and most helpers use it unchecked, so they
// must be reached from here.
void ZORAIBirdHandler::Update(ZORLogicObjectActorBird* bird) {
  m_currentBirdLob = bird;
  XQ_ASSERT(m_currentBirdLob);
  if (!bird) return;
  switch (bird->m_moveState) {
    case ZOR_BIRD_MOVE_IDLE:
      UpdateIdleBird();
      break;
    case ZOR_BIRD_MOVE_CREEP:
    case ZOR_BIRD_MOVE_WALK:
      CheckScared();
      break;
    case ZOR_BIRD_MOVE_WALK_OFF:
      UpdateWalkingOffBird();
      break;
    default:
      break;
  }
  // Cleared after the switch because the idle and walking-off branches read it; cleared earlier, a
  // wish to move or fly off would be lost. In the other states it is dropped unread.
  if (ZORActorBird* actor = bird->GetBirdActor()) actor->m_birdThought = BIRD_WANTS_NOTHING;
  m_currentBirdLob = nullptr;
}

// Returns true when the bird was sent away. With m_walkOffDist 3 and m_flyOffDist 1, an actor at
// 0.5 makes it fly (4), one at 2 makes it walk off (3), and one at 3.5 only shifts the centre it
// walks away from.
bool ZORAIBirdHandler::CheckScared() {
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  const ZORBirdManager* birds = bird.GetBirdManager();
  if (bird.m_ignoreActors != 0 || !birds) return false;
  const XQVector3 at = bird.GetBirdPosition();
  std::int32_t scare = 0;
  bool haveCentre = false;
  XQVector3 centre(0.0f, 0.0f, 0.0f);
  for (const XQVector3& actor : birds->GetActorPositions()) {
    const float d = Difference(actor, at).Length();
    if (d < bird.m_walkOffDist + 1.0f) {
      // A running half-and-half average, so later actors weigh more: three of them count 1/4, 1/4
      // and 1/2.
      centre = haveCentre ? Scaled(Sum(centre, actor), 0.5f) : actor;
      haveCentre = true;
    }
    if (d < bird.m_walkOffDist && scare != 4) {
      if (d < bird.m_flyOffDist) {
        scare = 4;
        break;
      }
      scare = 3;
    }
  }
  if (scare == 4) {
    bird.FlyToInterestingPosition(ChooseNewInterestingPosition());
    return true;
  }
  if (scare == 3) {
    // Level 3 implies that a centre was set, as that actor also passed the wider test. The vector
    // points from the centre to the bird.
    bird.WalkOff(Scaled(Normalised(Difference(at, centre)), bird.m_avgPeckMoveDist));
    return true;
  }
  return false;
}

void ZORAIBirdHandler::UpdateIdleBird() {
  if (CheckScared()) return;
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  const ZORActorBird* actor = bird.GetBirdActor();
  if (!actor) return;
  // A due change of position wins over a wish to move, which Update then clears.
  if (bird.m_remainInLocation == 0 &&
      static_cast<float>(bird.m_nextInterestedPointChange) < actor->m_idlePeckTime) {
    bird.FlyToInterestingPosition(ChooseNewInterestingPosition());
    bird.m_nextInterestedPointChange = 0;
  } else if (actor->m_birdThought == BIRD_WANTS_TO_MOVE) {
    PeckMove();
  }
}

void ZORAIBirdHandler::UpdateWalkingOffBird() {
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  const ZORBirdInterestingPosition& position = bird.GetCurrentInterestingPositionRecord();
  const XQVector3 away = Difference(bird.GetBirdPosition(), position.m_centre);
  // Squared lengths are compared; a bird exactly on the outer radius has not left yet.
  if (away.LengthSquared() > position.m_outerRadius * position.m_outerRadius) {
    bird.FlyToInterestingPosition(ChooseNewInterestingPosition());
  } else {
    CheckScared();
  }
  const ZORActorBird* actor = bird.GetBirdActor();
  if (actor && actor->m_birdThought == BIRD_WANTS_TO_FLY_OFF)
    bird.FlyToInterestingPosition(ChooseNewInterestingPosition());
}

void ZORAIBirdHandler::PeckMove() {
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  const ZORActorBird* actor = bird.GetBirdActor();
  if (!actor) return;
  const XQVector3 facing = FacingOf(*actor);
  // Turns the facing about the vertical axis: from (0, 0, 1) the result is (-sin a, 0, cos a).
  const float a = static_cast<float>(ZORBirdManager::Random(-45, 45)) * kRadians;
  const XQVector3 turned(facing.x * std::cos(a) - facing.z * std::sin(a), 0.0f,
                         facing.x * std::sin(a) + facing.z * std::cos(a));
  const XQVector3 step = Scaled(Normalised(turned), bird.m_avgPeckMoveDist);
  const XQVector3 at = bird.GetBirdPosition();
  const XQVector3 target = Sum(at, step);
  const ZORBirdInterestingPosition& position = bird.GetCurrentInterestingPositionRecord();
  const float r = position.m_innerRadius;
  // Tested before the edge rule, so a bird at the edge still creeps when its step leads inwards.
  if (Difference(target, position.m_centre).LengthSquared() < r * r) {
    bird.CreepBy(step);
  } else if (r <= Difference(position.m_centre, at).Length() + kEdge) {
    // With an inner radius of 2, a bird 1.95 from the centre goes back, since 1.95 + 0.1 reaches
    // 2. One at 1.5 creeps to a point 1.95 from the centre, in the direction of its target.
    GoBackToInterestingPosition();
  } else {
    const XQVector3 inside =
        Sum(position.m_centre, Scaled(Normalised(Difference(target, position.m_centre)), r - kInside));
    bird.CreepBy(Difference(inside, at));
  }
}

void ZORAIBirdHandler::GoBackToInterestingPosition() {
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  const ZORBirdManager* birds = bird.GetBirdManager();
  if (!birds) return;
  const XQVector3 at = bird.GetBirdPosition();
  std::uint32_t index = 0;
  const ZORBirdInterestingPosition* chosen = &bird.FindNearestEnabledPosition(at, index);
  // When an actor is too near the closest position, another is chosen, and index and chosen must
  // change together because both are used below.
  if (!IsSafeFromActors(chosen->m_centre)) {
    index = ChooseNewInterestingPosition();
    chosen = &birds->GetInterestingPosition(index);
  }
  const ZORBirdInterestingPosition& current = bird.GetCurrentInterestingPositionRecord();
  // Centres are compared rather than indices; a different centre means a flight, the same one a
  // move on foot.
  if (!(chosen->m_centre == current.m_centre)) {
    bird.FlyToInterestingPosition(index);
    return;
  }
  const float e = Difference(at, chosen->m_centre).Length();
  // With an inner radius of 2 and a peck move of 0.5 the limit is 2.6: at 2.4 the bird creeps, at
  // 3 it walks.
  if (current.m_innerRadius + bird.m_avgPeckMoveDist + kEdge > e) {
    bird.CreepToRandomPoint();
  } else {
    bird.WalkToRandomPoint();
  }
}

bool ZORAIBirdHandler::IsSafeFromActors(const XQVector3& point) const {
  if (!m_currentBirdLob || !m_currentBirdLob->GetBirdManager()) return true;
  // The distance to keep is the inner radius of the bird's current position, whichever point is
  // asked about.
  const float r = m_currentBirdLob->GetCurrentInterestingPositionRecord().m_innerRadius;
  for (const XQVector3& actor : m_currentBirdLob->GetBirdManager()->GetActorPositions()) {
    if (Difference(actor, point).Length() < r) return false;
  }
  return true;
}

// Shuffles the list in place and takes the first entry beyond the far distance, so the pick varies
// between calls. On false, out is untouched and the list holds the same entries in another order.
bool ZORAIBirdHandler::TakeFarEntry(std::vector<std::uint32_t>& list, std::uint32_t& out) const {
  const std::size_t n = list.size();
  if (n >= 2) {
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
      const auto i = static_cast<std::size_t>(QyRand()) % n;
      const auto j = static_cast<std::size_t>(QyRand()) % n;
      std::swap(list[i], list[j]);
    }
  }
  const XQVector3 at = m_currentBirdLob->GetBirdPosition();
  const ZORBirdManager& birds = *m_currentBirdLob->GetBirdManager();
  for (const std::uint32_t index : list) {
    if (Difference(birds.GetInterestingPosition(index).m_centre, at).LengthSquared() > kBirdFarSquared) {
      out = index;
      return true;
    }
  }
  return false;
}

// Returns 0 when the bird, its manager or its actor is absent, and also when no candidate remains.
std::uint32_t ZORAIBirdHandler::ChooseNewInterestingPosition() {
  if (!m_currentBirdLob || !m_currentBirdLob->GetBirdManager() || !m_currentBirdLob->GetBirdActor()) return 0;
  ZORLogicObjectActorBird& bird = *m_currentBirdLob;
  ZORBirdManager& birds = *bird.GetBirdManager();
  std::vector<std::uint32_t> enabled;
  birds.GetEnabledInterestingPositions(enabled);
  const XQVector3 facing = FacingOf(*bird.GetBirdActor());
  const XQVector3 at = bird.GetBirdPosition();
  m_ahead.clear();
  m_behind.clear();
  for (const std::uint32_t index : enabled) {
    if (index == bird.m_currentInterestingPosition) continue;
    const XQVector3& centre = birds.GetInterestingPosition(index).m_centre;
    if (!IsSafeFromActors(centre)) continue;
    // The facing is level but the direction includes height, so a position straight overhead is at
    // about 1.57 and counts as behind.
    const float angle = XQClampedArcCos(facing.Dot(Normalised(Difference(centre, at))));
    (angle <= kAheadAngle ? m_ahead : m_behind).push_back(index);
  }
  std::uint32_t chosen = 0;
  // Order of preference: far ahead, far behind, any ahead, any behind. The second list is shuffled
  // only when the first has no far entry.
  if (!TakeFarEntry(m_ahead, chosen) && !TakeFarEntry(m_behind, chosen)) {
    if (!m_ahead.empty()) {
      chosen = m_ahead[static_cast<std::size_t>(
          ZORBirdManager::Random(0, static_cast<std::int32_t>(m_ahead.size()) - 1))];
    } else if (!m_behind.empty()) {
      chosen = m_behind[static_cast<std::size_t>(
          ZORBirdManager::Random(0, static_cast<std::int32_t>(m_behind.size()) - 1))];
    }
  }
  m_ahead.clear();
  m_behind.clear();
  return chosen;
}
