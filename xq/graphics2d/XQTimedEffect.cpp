/*
 * Runs an effect through its target time and passes on the time left over. Update cuts its time
 * step at the end of a run: the part before the end goes to Advance and Apply, then Finish and a
 * last Apply settle the end state. What remains feeds the next run of a repeating effect, or
 * StartChained for the others. Nothing advances until Start has set m_running.
 */
#include "xq/graphics2d/XQTimedEffect.h"

#include "xq/util/XQFatalError.h"

namespace {

// The shortest target time a repeating effect may have when an update runs
// past its end: a shorter one would restart without end.
constexpr float kShortestRepeat = 0.05f;

}  // namespace

void XQTimedEffect::Start() {
  if (m_running) return;
  if (m_targetTime < 0.0f) {
    XQFatalError(__FILE__, __LINE__, "Target time for effect is negative; This is quite simply ridiculous.");
    return;
  }
  m_elapsed = 0.0f;
  m_running = true;
  OnStart();
  Apply();
}

void XQTimedEffect::Update(float deltaTime) {
  // Negated so that NaN, which fails every ordered comparison, is rejected as well.
  if (!(deltaTime >= 0.0f)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "deltaTime>=0.0f");
    return;
  }
  while (m_running) {
    const float t = m_elapsed + deltaTime;
    float step = deltaTime;
    const bool finished = t >= m_targetTime;
    if (finished) {
      step = m_targetTime - m_elapsed;
      m_elapsed = m_targetTime;
    } else {
      m_elapsed = t;
    }
    if (step > 0.0f) {
      Advance(step);
      Apply();
    }
    if (!finished) return;

    Finish();
    m_elapsed = 0.0f;
    // Cleared before the Start below, which returns at once while the effect is running.
    m_running = false;
    Apply();
    const float remainder = deltaTime - step;
    if (!m_repeat) {
      StartChained(remainder);
      return;
    }
    Start();
    if (!(remainder > 0.0f)) return;
    if (!(m_targetTime > kShortestRepeat)) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_targetTime > 0.05f");
      return;
    }
    deltaTime = remainder;
  }
}

void XQTimedEffect::StartChained(float remainder) {
  for (XQTimedEffect* effect : m_chained) {
    if (!effect->IsRunning()) effect->Start();
    if (remainder > 0.0f) effect->Update(remainder);
  }
}

void XQTimedEffect::Reset() {
  Finish();
  m_elapsed = 0.0f;
  m_running = false;
}
