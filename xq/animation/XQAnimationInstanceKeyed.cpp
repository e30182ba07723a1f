/*
 * Turns the current time of a lip-sync animation into facial weights. A step or a jump settles the
 * clock first, because sampling reads nothing but the current time. Sampling then overwrites the
 * whole weight array from a single key, without blending neighbours.
 */
#include "xq/animation/XQAnimationInstanceKeyed.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "xq/animation/XQAnimationKeyed.h"
#include "xq/util/XQFatalError.h"

XQAnimationInstanceKeyed::XQAnimationInstanceKeyed(XQAnimationKeyed* animation)
    : XQAnimationInstance(animation), m_keyed(animation), m_weights(animation->GetChannelCount(), 0.0f) {
  Sample();
}

namespace {

// weight c = byte c / 255; the two arrays never overlap, which lets the
// compiler convert several channels at once.
void ToWeights(const std::uint8_t* __restrict__ key, float* __restrict__ out, std::size_t channels) {
  for (std::size_t c = 0; c < channels; ++c) out[c] = static_cast<float>(key[c]) / 255.0f;
}

}  // namespace

int XQAnimationInstanceKeyed::Update(float step) {
  // While the instance is paused or still waiting this is false, and the weights keep their last
  // values.
  if (AdvanceClock(step, m_keyed->GetDuration())) Sample();
  return 1;
}

void XQAnimationInstanceKeyed::SetPositionNormalised(float position) {
  XQ_ASSERT(position >= 0.0f && position <= 1.0f);
  const float seconds = position * m_keyed->GetDuration();
  m_zeroTime = seconds;
  m_zeroTimeStorage = 0.0f;
  m_startTimeDelay = 0.0f;
  m_currentTime = seconds;
  Sample();
}

void XQAnimationInstanceKeyed::SetPosition(float position) {
  MoveClockTo(position);
  Sample();
}

void XQAnimationInstanceKeyed::Sample() {
  std::int64_t index = -1;
  if (std::isfinite(m_currentTime)) {
    const std::int64_t ms = QyFloatToInt(m_currentTime * 1000.0f);
    // The division truncates toward zero, so key 0 already shows up to 39 ms before the offset:
    // with offset 100, 61 ms gives -39 / 40 = 0, but 60 ms gives -1.
    index = (ms - m_keyed->GetStartOffset()) / 40;
  }
  if (index < 0 || index >= m_keyed->GetKeyCount()) {
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    return;
  }
  const std::uint8_t* key = m_keyed->GetKey(static_cast<std::uint32_t>(index));
  ToWeights(key, m_weights.data(), m_weights.size());
}
