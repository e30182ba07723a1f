/*
 * Resets the policy so that no event outlives its frame.
 */
#include "game/input/ZORInputPolicy.h"

void ZORInputPolicy::BeginFrame() {
  for (bool& flag : m_flags) flag = false;
  m_bPlayerInput = true;
  m_bClickArmed = true;
}
