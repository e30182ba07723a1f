/*
 * Keeps the positions birds may use, the list of registered birds and a snapshot of where the
 * walking characters stand. Update rebuilds the snapshot from the core's object ids; registration
 * touches only the bird list. The enabled flags link the position methods: the setter and the
 * listing call both switch the last position back on when none is left, while
 * DisableAllInterestingPositions leaves them all off until one of those two runs. Random numbers
 * come from one choice of generator shared by all managers.
 */
#include "game/characters/ZORBirdManager.h"

#include <algorithm>

#include "game/app/ZORApplication.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

// The walking characters: actor, partner and player.
constexpr std::int32_t kWalkingActorBits = 0x10000 | 0x20000 | 0x40000 | 0x80000;

// Not owned, and read on each draw: whoever sets it must set null again before the generator is
// destroyed.
XQRandom* g_birdRandom = nullptr;

XQRandom& BirdRandom() {
  if (g_birdRandom) return *g_birdRandom;
  if (ZORApplication* app = ZORApplication::Find(); app && app->GetRandom()) return *app->GetRandom();
  // Built on the first draw that finds neither other generator, then kept, so later draws continue
  // its sequence instead of restarting it.
  static XQRandomMersenneTwister own(5489u);
  return own;
}

}  // namespace

ZORBirdManager::ZORBirdManager() = default;
ZORBirdManager::~ZORBirdManager() = default;

ZORBirdManager* ZORBirdManager::GetBirdManager() {
  // Either cast can fail, so null also comes back when a game logic exists but it or its object
  // manager is of another kind.
  auto* logic = dynamic_cast<XQLogicForChaptersForSets*>(XQLogicCore::FindLogicModule());
  if (!logic) return nullptr;
  auto* objects = dynamic_cast<ZORObjectManagerForSets*>(logic->GetObjectManager());
  return objects ? &objects->GetBirdManager() : nullptr;
}

std::int32_t ZORBirdManager::Random(std::int32_t low, std::int32_t high) {
  return BirdRandom().IRandom(low, high);
}

void ZORBirdManager::SetRandomGenerator(XQRandom* random) {
  g_birdRandom = random;
}

void ZORBirdManager::Update(float dt) {
  m_time += dt;
  // Without a logic or a core the time still advances and the positions of the last refresh stay.
  if (XQLogic* logic = XQLogicCore::FindLogicModule()) {
    if (XQLogicCore* core = logic->GetCore()) RefreshActorPositions(*core);
  }
}

void ZORBirdManager::RefreshActorPositions(XQLogicCore& core) {
  m_actorPositions.clear();
  std::int32_t first = 0;
  // With first 0 and last -1 the range starts out empty.
  std::int32_t last = -1;
  core.GetGameObjectIdRange(first, last);
  for (std::int32_t id = first; id <= last; ++id) {
    // The type comes first: most objects of a set are no walking actors.
    XQLogicObject* object = core.GetLogicObjectById(static_cast<std::uint32_t>(id));
    // All four bits must be set: a type with only 0x30000 masks to 0x30000, not 0xF0000, and is
    // skipped.
    if (!object || (object->GetType() & kWalkingActorBits) != kWalkingActorBits) continue;
    auto* lob = dynamic_cast<XQLogicForChaptersForSetsObject*>(object);
    if (!lob || !lob->GetGraphicsObject()) continue;
    m_actorPositions.push_back(lob->GetGraphicsMatrix().pos);
  }
}

void ZORBirdManager::RegisterBird(ZORLogicObjectActorBird* bird) {
  // Since a bird is never listed twice, one UnregisterBird removes it wholly. The list holds plain
  // pointers, so a bird must leave it before it is destroyed.
  if (std::find(m_birds.begin(), m_birds.end(), bird) == m_birds.end()) m_birds.push_back(bird);
}

void ZORBirdManager::UnregisterBird(ZORLogicObjectActorBird* bird) {
  const auto found = std::find(m_birds.begin(), m_birds.end(), bird);
  if (found != m_birds.end()) m_birds.erase(found);
}

void ZORBirdManager::AddInterestingPosition(std::int32_t locationId) {
  AddInterestingPosition(locationId, XQVector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
}

void ZORBirdManager::AddInterestingPosition(std::int32_t locationId, const XQVector3& centre, float inner,
                                            float outer) {
  ZORBirdInterestingPosition position;
  position.m_centre = centre;
  position.m_innerRadius = inner;
  position.m_outerRadius = outer;
  position.m_locationId = locationId;
  position.m_enabled = 1;
  // Location ids may repeat; each call adds its own position.
  m_interesting.push_back(position);
}

const ZORBirdInterestingPosition& ZORBirdManager::GetInterestingPosition(std::uint32_t i) const {
  if (i < GetNumInterestingPositions()) return m_interesting[i];
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "i<GetNumInterestingPositions()");
  static const ZORBirdInterestingPosition none{};
  return none;
}

XQVector3 ZORBirdManager::GetInterestingPositionCentre(std::uint32_t i) const {
  return i < m_interesting.size() ? m_interesting[i].m_centre : XQVector3(0.0f, 0.0f, 0.0f);
}

float ZORBirdManager::GetInterestingPositionInnerRadius(std::uint32_t i) const {
  return i < m_interesting.size() ? m_interesting[i].m_innerRadius : 0.0f;
}

float ZORBirdManager::GetInterestingPositionOuterRadius(std::uint32_t i) const {
  return i < m_interesting.size() ? m_interesting[i].m_outerRadius : 0.0f;
}

std::uint32_t ZORBirdManager::GetInterestingPositionId(std::uint32_t i) const {
  // Zero may be a real id or an index past the end, and a negative id wraps: -1 reads as
  // 4294967295.
  return i < m_interesting.size() ? static_cast<std::uint32_t>(m_interesting[i].m_locationId) : 0u;
}

bool ZORBirdManager::IsInterestingPositionEnabled(std::uint32_t i) const {
  return i < m_interesting.size() && m_interesting[i].m_enabled != 0;
}

void ZORBirdManager::GetEnabledInterestingPositions(std::vector<std::uint32_t>& list) {
  list.clear();
  // A saved game may enable none (an empty chunk): one position always
  // stays usable.
  const bool anyEnabled = std::any_of(m_interesting.begin(), m_interesting.end(),
                                      [](const ZORBirdInterestingPosition& p) { return p.m_enabled != 0; });
  // This changes the stored flag, not just the list, so the position stays enabled for later
  // calls.
  if (!anyEnabled && !m_interesting.empty()) m_interesting.back().m_enabled = 1;
  for (std::uint32_t i = 0; i < GetNumInterestingPositions(); ++i) {
    if (m_interesting[i].m_enabled != 0) list.push_back(i);
  }
  XQ_ASSERT(list.size() > 0);
}

void ZORBirdManager::SetInterestingPositionEnabled(std::int32_t value, std::int32_t id) {
  bool anyEnabled = false;
  // The loop runs to the end because ids may repeat and the tally needs each flag after its
  // change.
  for (ZORBirdInterestingPosition& position : m_interesting) {
    if (position.m_locationId == id) position.m_enabled = value;
    anyEnabled = anyEnabled || position.m_enabled != 0;
  }
  // With a single position, disabling it therefore has no effect.
  if (!anyEnabled && !m_interesting.empty()) m_interesting.back().m_enabled = 1;
}

void ZORBirdManager::DisableAllInterestingPositions() {
  // No position is switched back on here, otherwise the last one would stay enabled beside those a
  // restore picks.
  for (ZORBirdInterestingPosition& position : m_interesting) position.m_enabled = 0;
}
