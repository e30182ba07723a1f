/*
 * Moves a gain along straight lines between shared control points. Inside a segment each step adds
 * slope times dt; once the time reaches the segment's end, the right segment is searched for and
 * the gain is rebuilt from that segment's start. SetDefinition must come before Start, and Start
 * before Advance, because Start computes the first slope. SetDefinition, Clone and the destructor
 * keep the definition's reference count in step with its holders.
 */
#include "xq/audio/XQAudioEnvelopeMultiStageLinear.h"

#include <vector>

#include "xq/audio/XQAudioEnvelopeMultiStageLinearDefinition.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// Release only lowers the count, so the deletion is done here. A definition handed to an envelope
// must therefore come from new.
void DropReference(XQAudioEnvelopeMultiStageLinearDefinition* definition) {
  if (!definition) return;
  definition->Release();
  if (definition->GetReferenceCount() == 0) delete definition;
}

}  // namespace

XQAudioEnvelopeMultiStageLinear::~XQAudioEnvelopeMultiStageLinear() {
  DropReference(m_definition);
}

std::unique_ptr<XQAudioEnvelope> XQAudioEnvelopeMultiStageLinear::Clone() const {
  auto copy = std::make_unique<XQAudioEnvelopeMultiStageLinear>();
  // The running state is copied along with the shared definition, so a copy made in mid-segment
  // carries on from there without a Start.
  copy->m_definition = m_definition;
  if (m_definition) m_definition->AddReference();
  copy->m_start = m_start;
  copy->m_end = m_end;
  copy->m_slope = m_slope;
  copy->m_value = m_value;
  copy->m_time = m_time;
  copy->m_finished = m_finished;
  return copy;
}

void XQAudioEnvelopeMultiStageLinear::SetDefinition(XQAudioEnvelopeMultiStageLinearDefinition* definition) {
  if (definition == m_definition) return;
  // The reference to the previous definition goes with it, so a definition
  // swapped out is not kept alive for ever.
  if (definition) definition->AddReference();
  DropReference(m_definition);
  m_definition = definition;
}

// Entering a segment puts the value at the segment's start gain; the time
// already spent in the segment is then added (not the whole step, which
// would put the value back by up to a step whenever a step ends exactly on
// a control point, and click).
void XQAudioEnvelopeMultiStageLinear::ComputeSlope(std::int32_t a, std::int32_t b) {
  const auto& pa = m_definition->GetControlPoint(a);
  const auto& pb = m_definition->GetControlPoint(b);
  float span = pb.time - pa.time;
  // Avoids a division by zero: gains 0 and 1 at the same time give a slope of 10000 per second.
  if (span == 0.0f) span = 0.0001f;
  m_slope = (pb.gain - pa.gain) / span;
  m_value = pa.gain;
}

// The step is ignored, so the gain begins exactly at point 0. Points 0 and 1 exist because a
// definition holds at least two.
void XQAudioEnvelopeMultiStageLinear::Start(float /*dt*/) {
  if (!m_definition) return;
  m_start = 0;
  m_end = 1;
  m_value = m_definition->GetControlPoint(0).gain;
  m_time = 0.0f;
  m_finished = false;
  ComputeSlope(0, 1);
}

bool XQAudioEnvelopeMultiStageLinear::Advance(float dt) {
  m_time += dt;
  if (!m_definition) return m_finished;
  const std::int32_t n = m_definition->GetNumControlPoints();
  XQ_ASSERT(m_definition->GetNumControlPoints() >= 2);
  if (n < 2) return m_finished;
  // A time equal to the end point's does not count as inside, and goes on to the search below.
  if (m_definition->GetControlPoint(m_end).time > m_time) {
    m_value += m_slope * dt;
    return m_finished;
  }
  // Finds the first point not earlier than the current time, so one long step may skip several
  // segments. This relies on times in ascending order.
  std::int32_t next = 0;
  while (next < n && m_definition->GetControlPoint(next).time < m_time) ++next;
  // Only a time beyond the last point gets here; landing exactly on that point does not finish the
  // envelope.
  if (next == n) {
    m_finished = true;
    m_value = m_definition->GetControlPoint(n - 1).gain;
    return m_finished;
  }
  XQ_ASSERT(next > 0);
  // With next at 0 the segment would begin at point -1, so the old value is kept.
  if (next <= 0) return m_finished;
  if (next == n - 1) {
    m_start = n - 2;
    m_end = n - 1;
    if (m_definition->GetControlPoint(n - 2).time == m_definition->GetControlPoint(n - 1).time) {
      m_finished = true;
      m_value = m_definition->GetControlPoint(n - 1).gain;
      return m_finished;
    }
    ComputeSlope(n - 2, n - 1);
    m_value += m_slope * (m_time - m_definition->GetControlPoint(n - 2).time);
    return m_finished;
  }
  m_start = next - 1;
  m_end = next;
  ComputeSlope(next - 1, next);
  if (m_definition->GetControlPoint(next - 1).time == m_definition->GetControlPoint(next).time) {
    m_value = m_definition->GetControlPoint(next).gain;
  } else {
    // From (1 s, gain 1) to (3 s, gain 0) the slope is -0.5, so at 1.5 s the gain is 1 - 0.5 * 0.5
    // = 0.75.
    m_value += m_slope * (m_time - m_definition->GetControlPoint(next - 1).time);
  }
  return m_finished;
}

float XQAudioEnvelopeMultiStageLinear::GetDuration() const {
  if (!m_definition || m_definition->GetNumControlPoints() == 0) return 0.0f;
  return m_definition->GetControlPoint(m_definition->GetNumControlPoints() - 1).time;
}

std::int32_t XQAudioEnvelopeMultiStageLinear::GetUserValue() const {
  return m_definition ? m_definition->GetUserValue() : 0;
}

void XQAudioEnvelopeMultiStageLinear::WriteDefinition(const char* block, XQNamedDataStore* writer) const {
  if (!m_definition || !writer) return;
  const std::int32_t n = m_definition->GetNumControlPoints();
  std::vector<float> times(static_cast<std::size_t>(n));
  std::vector<float> gains(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    times[static_cast<std::size_t>(i)] = m_definition->GetControlPoint(i).time;
    gains[static_cast<std::size_t>(i)] = m_definition->GetControlPoint(i).gain;
  }
  // Element i of both arrays describes the same control point.
  writer->NewArrayWithValues(block, "control_points_time", XQ_NDT_FLOAT, static_cast<std::uint32_t>(n),
                             times.data(), 0);
  writer->NewArrayWithValues(block, "control_points_value", XQ_NDT_FLOAT, static_cast<std::uint32_t>(n),
                             gains.data(), 0);
}
