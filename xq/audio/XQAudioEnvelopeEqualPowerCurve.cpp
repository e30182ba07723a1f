/*
 * Computes a quarter-wave fade whose gain is worked out afresh from the total elapsed time on each
 * step, so rounding errors do not build up in the gain.
 */
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"

#include <algorithm>
#include <cmath>

#include "xq/util/XQFatalError.h"

std::unique_ptr<XQAudioEnvelope> XQAudioEnvelopeEqualPowerCurve::Clone() const {
  auto copy = std::make_unique<XQAudioEnvelopeEqualPowerCurve>();
  copy->m_time = m_time;
  copy->m_maximumGain = m_maximumGain;
  copy->m_minimumGain = m_minimumGain;
  copy->m_duration = m_duration;
  copy->m_curveType = m_curveType;
  copy->m_value = m_value;
  return copy;
}

void XQAudioEnvelopeEqualPowerCurve::Start(float dt) {
  m_time = 0.0f;
  Advance(dt);
}

bool XQAudioEnvelopeEqualPowerCurve::Advance(float dt) {
  m_time += dt;
  // One second into a 2 s curve gives pi/4, a sine of about 0.707.
  const float angle = m_time * static_cast<float>(kHalfPi) / m_duration;
  if (m_curveType == CURVE_RISING_SINE || m_curveType == CURVE_FALLING_COSINE) {
    const float wave = m_curveType == CURVE_RISING_SINE ? std::sin(angle) : std::cos(angle);
    m_value = std::max(std::min(wave * m_maximumGain, m_maximumGain), m_minimumGain);
  } else {
    XQFatalError(__FILE__, __LINE__, "Unknown curve type.");
  }
  const bool finished = IsFinished();
  // Past pi/2 the sine would fall again, so the end gain is set outright.
  if (finished) m_value = m_curveType == CURVE_RISING_SINE ? m_maximumGain : m_minimumGain;
  return finished;
}
