/*
 * Steps the gain towards its target without overshooting, then clamps it; the next step begins
 * from the clamped value.
 */
#include "xq/audio/XQAudioGainControllerDampened.h"

#include <algorithm>

void XQAudioGainControllerDampened::Update(float target, float dt) {
  float out = m_current < target ? std::min(m_current + dt * m_riseRate, target)
                                 : std::max(m_current - dt * m_fallRate, target);
  out = std::max(std::min(out, m_maximumGain), m_minimumGain);
  m_current = out;
  m_output = out;
}
