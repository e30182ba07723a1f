/*
 * Starts a frame of input filtering with flags cleared and player input on.
 */
#include "game/app/ZORInputPolicy.h"

void ZORInputPolicy::BeginFrame() {
  for (bool& flag : m_flags) flag = false;
  m_bPlayerInput = true;
}
