/*
 * Records the player's trail: Update compares the current place with the last recorded one and
 * writes the next ring slot when the distance is large enough.
 */
#include "game/characters/ZORHistoryMaker.h"

#include "game/characters/ZORActor.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "xq/maths/XQMatrix4.h"

namespace {

// Squared distance the player moves before a new record.
constexpr float kRecordDistanceSquared = 0.2f;

}  // namespace

void ZORHistoryMaker::Update(ZORLogicObjectActorPlayer* player) {
  const auto* actor = player ? dynamic_cast<const ZORActor*>(player->GetGraphicObject()) : nullptr;
  if (!actor) return;
  XQVector3 position = actor->GetLocalTransform().pos;
  if (actor->IsBusy()) {
    XQVector3 head;
    if (actor->GetHeadPosition(head)) position = head;
  }
  if (m_started == 0) {
    m_started = 1;
    // Filling every slot means a reader of any index gets a real place from the first frame on.
    for (ZORHistoryRecord& record : m_history) record = ZORHistoryRecord{position, 0};
    m_lastRecordedPosition = position;
    return;
  }
  const float dx = position.x - m_lastRecordedPosition.x;
  const float dy = position.y - m_lastRecordedPosition.y;
  const float dz = position.z - m_lastRecordedPosition.z;
  // Negated so that a distance that is not a number also returns. A step of 0.4 gives 0.16 and is
  // skipped; 0.5 gives 0.25 and is recorded.
  if (!(dx * dx + dy * dy + dz * dz > kRecordDistanceSquared)) return;
  m_lastRecordedPosition = position;
  m_history[static_cast<std::uint32_t>(m_nextIndex)] =
      ZORHistoryRecord{position, actor->IsOnStairs() ? 1 : 0};
  m_nextIndex = (m_nextIndex + 1) % ZOR_HISTORY_SIZE;
}
