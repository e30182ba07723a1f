#pragma once
// The player's interaction modes.

#include <cstdint>

/// The player's interaction mode, kept by the player's typed part and saved
/// with it.
enum ZORPlayerLogicMode : std::int32_t {
  ZOR_PLAYER_MODE_UNDEFINED = 0,
  ZOR_PLAYER_MODE_FREE_ROAMING = 1,
  ZOR_PLAYER_MODE_INDISPOSED = 2,
  ZOR_PLAYER_MODE_IN_SCENE = 3,
  ZOR_PLAYER_MODE_STATIC = 4,
  ZOR_PLAYER_MODE_INVENTORY = 5,
  ZOR_PLAYER_MODE_HEAVY_PROP = 6,
  ZOR_PLAYER_MODE_SPEECH_MENU = 7,
  ZOR_PLAYER_MODE_PDA = 8,
  ZOR_PLAYER_MODE_MANUSCRIPT = 9,
  ZOR_PLAYER_MODE_CITYMAP = 10,
  ZOR_PLAYER_MODE_NUM_MODES = 11,
};
