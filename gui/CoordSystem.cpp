#include "gui/CoordSystem.h"

namespace Gui {

namespace {

float Ratio(std::int32_t a, std::int32_t b) {
  return static_cast<float>(a) / static_cast<float>(b);
}

}  // namespace

void CoordSystem::SetReferenceSize(std::int32_t width, std::int32_t height) {
  if (width == m_referenceWidth && height == m_referenceHeight) return;
  m_referenceWidth = width;
  m_referenceHeight = height;
  Recompute();
}

void CoordSystem::SetScreenSize(std::int32_t width, std::int32_t height) {
  if (width == m_screenWidth && height == m_screenHeight) return;
  m_screenWidth = width;
  m_screenHeight = height;
  Recompute();
}

void CoordSystem::SetVirtualSize(std::int32_t width, std::int32_t height) {
  if (width == m_layoutWidth && height == m_layoutHeight) return;
  m_layoutWidth = width;
  m_layoutHeight = height;
  Recompute();
}

void CoordSystem::Recompute() {
  m_bChanged = true;
  m_referenceToLayout = {Ratio(m_referenceWidth, m_layoutWidth), Ratio(m_referenceHeight, m_layoutHeight)};
  m_layoutToReference = {Ratio(m_layoutWidth, m_referenceWidth), Ratio(m_layoutHeight, m_referenceHeight)};
  m_referenceToScreen = {Ratio(m_referenceWidth, m_screenWidth), Ratio(m_referenceHeight, m_screenHeight)};
  m_screenToReference = {Ratio(m_screenWidth, m_referenceWidth), Ratio(m_screenHeight, m_referenceHeight)};
}

const CoordSystem& CoordSystem::Last() const {
  const CoordSystem* last = this;
  while (last->m_pOverride && last->m_pOverride != this) last = last->m_pOverride;
  return *last;
}

}  // namespace Gui
