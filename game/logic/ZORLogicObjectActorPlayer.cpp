#include "game/logic/ZORLogicObjectActorPlayer.h"

#include <memory>

#include "game/characters/ZORActorAgilePlayer.h"
#include "xq/util/XQFatalError.h"

void ZORLogicObjectActorPlayer::CreateGraphicObject() {
  TakeGraphicObject(std::make_unique<ZORActorAgilePlayer>(), "ptrActorObject");
}

void ZORLogicObjectActorPlayer::SetPlayerLogicMode(std::int32_t logicMode) {
  const bool inRange = static_cast<std::uint32_t>(logicMode) < ZOR_PLAYER_MODE_NUM_MODES;
  if (!inRange)
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "logicMode < ZOR_PLAYER_MODE_NUM_MODES");
  if (inRange) m_logicMode = logicMode;
}
