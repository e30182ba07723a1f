#pragma once
// The game's sound effects.

#include "xq/audio/XQAudioEffectManager.h"

class ZORLogic;

/// Plays the game's sound effects for the logic; made by the game
/// application and registered with the platform's audio system. The effects
/// themselves come with the game's audio. Main thread only.
class ZORAudioEffectManager : public XQAudioEffectManager {
 public:
  explicit ZORAudioEffectManager(ZORLogic* logic) : m_pLogic(logic) {}

  ZORLogic* GetLogic() const { return m_pLogic; }

 private:
  ZORLogic* m_pLogic;
};
