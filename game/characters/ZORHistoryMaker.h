#pragma once
// The history maker.

#include <array>
#include <cstdint>

#include "game/characters/ZORAIBase.h"
#include "xq/maths/XQVector3.h"

class ZORLogicObjectActorPlayer;

/// Number of positions the history maker keeps.
inline constexpr std::int32_t ZOR_HISTORY_SIZE = 128;

/// One recorded place of the player.
struct ZORHistoryRecord {
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  /// 1 when the player was on stairs.
  std::int32_t m_state = 0;
};

/// The history maker: a ring of the player's last 128 places, one recorded
/// each time the player has moved more than about 0.45 m (a squared
/// distance above 0.2) from the last. Owned by the game logic and made
/// afresh for every game. Main thread only.
class ZORHistoryMaker : public ZORAIBase {
 public:
  explicit ZORHistoryMaker(ZORLogic* logicModule) : ZORAIBase(logicModule) {}

  /// Once per logic frame from the player's typed part: the player's place
  /// (the head's while the character is busy). The first call fills the
  /// whole ring with it.
  void Update(ZORLogicObjectActorPlayer* player);

  bool IsStarted() const { return m_started != 0; }
  std::int32_t GetNextIndex() const { return m_nextIndex; }
  const ZORHistoryRecord& GetRecord(std::int32_t index) const {
    return m_history[static_cast<std::uint32_t>(index) % ZOR_HISTORY_SIZE];
  }
  const XQVector3& GetLastRecordedPosition() const { return m_lastRecordedPosition; }

 private:
  XQVector3 m_lastRecordedPosition{0.0f, 0.0f, 0.0f};
  std::array<ZORHistoryRecord, ZOR_HISTORY_SIZE> m_history{};
  std::int32_t m_nextIndex = 0;
  std::int32_t m_started = 0;
};
