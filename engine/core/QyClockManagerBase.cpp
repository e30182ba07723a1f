/*
 * Turns the raw step from GetDelta into the frame fields. Update caps the step, averages it with
 * the recent ones, scales it and adds it to the totals. Steps are recorded while paused too.
 */
#include "engine/core/QyClockManagerBase.h"

QyClockManagerBase::QyClockManagerBase() {
  SetPriority(QY_CLOCK_MANAGER_PRIORITY);
  SetBaseFlags(GetBaseFlags() & ~std::uint32_t{0x8});
}

void QyClockManagerBase::Update() {
  ++m_uiFrameCount;
  float d = GetDelta();
  // Written as a negated comparison so that a NaN step also becomes MAX_STEP.
  if (!(d < MAX_STEP)) d = MAX_STEP;

  if (m_uiHistoryLength != 0) {
    if (m_aHistory.GetCount() < m_uiHistoryLength) {
      m_aHistory.Add(d);
    } else {
      // Once five steps are stored, the position points at the oldest: the sixth step replaces
      // slot 0, the seventh slot 1.
      m_aHistory[m_uiRingPosition] = d;
      if (++m_uiRingPosition >= m_uiHistoryLength) m_uiRingPosition = 0;
    }
    float sum = 0.0f;
    for (std::uint32_t i = m_aHistory.GetCount(); i > 0; --i) sum += m_aHistory[i - 1];
    d = sum / static_cast<float>(m_aHistory.GetCount());
  }

  m_fFrameDelta = d * m_fTimeScale;
  m_fSmoothedDelta = d;
  m_fReciprocalStep = 1.0f / m_fFrameDelta;
  if (m_uiPaused) m_fFrameDelta = 0.0f;

  m_fTotalTime += m_fFrameDelta;
  m_fFraction += m_fFrameDelta;
  while (m_fFraction > 1.0f) {
    ++m_uiWholeSeconds;
    m_fFraction -= 1.0f;
  }
}

int QyClockManagerBase::Reset() {
  m_uiWholeSeconds = 0;
  m_fFraction = 0.0f;
  return 1;
}
