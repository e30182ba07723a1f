#include "gui/AnimTextureWrapper.h"

#include <cmath>

#include "gui/AnimatedTexture.h"

namespace Gui {

bool AnimTextureWrapper::Update(float seconds) {
  bool changed = m_bFrameChanged;
  m_bFrameChanged = false;
  const std::uint32_t count = m_pTexture ? m_pTexture->GetFrameCount() : 0;
  if (!m_bPlaying || count == 0) return changed;
  if (m_frame >= count) m_frame = 0;
  const std::uint32_t loopStart = m_pTexture->GetLoopStart();
  double loop = 0.0;
  for (std::uint32_t i = loopStart; i < count; ++i) loop += m_pTexture->GetFrame(i).delay;
  const auto next = [&](std::uint32_t frame) { return frame + 1 < count ? frame + 1 : loopStart; };

  m_time += seconds;
  bool stepped = false;
  while (m_pTexture->GetFrame(m_frame).delay < m_time) {
    const bool inLoop = m_frame >= loopStart;
    if (inLoop && loop <= 0.0) {
      // Every frame still to come is shown for no time: one step a call.
      m_frame = next(m_frame);
      m_time = 0.0f;
      stepped = true;
      break;
    }
    if (inLoop && m_time > loop) {
      // Whole loops end where they began: keep the time within one loop, so
      // that a long time (where a float no longer drops by a short delay)
      // still ends.
      const double t = m_time;
      const double kept = t - (std::ceil(t / loop) - 1.0) * loop;
      m_time = static_cast<float>(kept < 0.0 ? 0.0 : (kept > loop ? loop : kept));
      if (!(m_pTexture->GetFrame(m_frame).delay < m_time)) break;
    }
    m_time -= m_pTexture->GetFrame(m_frame).delay;
    m_frame = next(m_frame);
    stepped = true;
  }
  return changed || stepped;
}

void AnimTextureWrapper::Restart() {
  m_time = 0.0f;
  m_frame = 0;
  m_bFrameChanged = true;
}

SingleTexture* AnimTextureWrapper::GetSingleTexture() {
  if (!m_pTexture || m_pTexture->GetFrameCount() == 0) return nullptr;
  return m_pTexture->GetFrame(m_frame < m_pTexture->GetFrameCount() ? m_frame : 0).texture;
}

}  // namespace Gui
