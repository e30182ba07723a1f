/*
 * Stores a bounded set of control points together with a reference count that starts at 0, so a
 * holder has to add its reference before it can release one.
 */
#include "xq/audio/XQAudioEnvelopeMultiStageLinearDefinition.h"

#include <algorithm>

#include "xq/util/XQFatalError.h"

XQAudioEnvelopeMultiStageLinearDefinition::XQAudioEnvelopeMultiStageLinearDefinition(
    std::int32_t nControlPoints)
    : m_nControlPoints(nControlPoints) {
  XQ_ASSERT(nControlPoints >= 2);
  XQ_ASSERT(nControlPoints <= 15);
  // Brings a count of 1 up to 2 and one of 16 down to 15.
  m_nControlPoints = std::clamp(nControlPoints, kMinControlPoints, kMaxControlPoints);
  m_controlPoints.resize(static_cast<std::size_t>(m_nControlPoints));
}

XQAudioEnvelopeControlPoint& XQAudioEnvelopeMultiStageLinearDefinition::GetControlPoint(std::int32_t i) {
  XQ_ASSERT(i >= 0);
  XQ_ASSERT(i < m_nControlPoints);
  if (i < 0 || i >= m_nControlPoints) {
    // Cleared on each refused access, so an earlier write to it is not read back.
    m_scratch = {};
    return m_scratch;
  }
  return m_controlPoints[static_cast<std::size_t>(i)];
}

const XQAudioEnvelopeControlPoint& XQAudioEnvelopeMultiStageLinearDefinition::GetControlPoint(
    std::int32_t i) const {
  return const_cast<XQAudioEnvelopeMultiStageLinearDefinition*>(this)->GetControlPoint(i);
}

void XQAudioEnvelopeMultiStageLinearDefinition::Release() {
  XQ_ASSERT(m_referenceCount > 0);
  if (m_referenceCount > 0) --m_referenceCount;
}
