/*
 * Holds three pairs of sizes and keeps four ratios between them up to date. The setters share one
 * pattern: refuse, ignore or store the pair, then call Recompute, which also raises the changed
 * flag. Queries go through Last, so a system with an override answers with another system's
 * ratios.
 */
#include "gui/CoordSystem.h"

namespace Gui {

namespace {

float Ratio(std::int32_t a, std::int32_t b) {
  // Converted before dividing, since whole-number division would turn 1000 / 1024 into 0.
  return static_cast<float>(a) / static_cast<float>(b);
}

}  // namespace

bool CoordSystem::SetReferenceSize(std::int32_t width, std::int32_t height) {
  // Refusing such a pair here keeps every stored size above 0, so Recompute never divides by zero.
  if (width <= 0 || height <= 0) return false;
  if (width == m_referenceWidth && height == m_referenceHeight) return true;
  m_referenceWidth = width;
  m_referenceHeight = height;
  Recompute();
  return true;
}

bool CoordSystem::SetScreenSize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return false;
  if (width == m_screenWidth && height == m_screenHeight) return true;
  m_screenWidth = width;
  m_screenHeight = height;
  Recompute();
  return true;
}

bool CoordSystem::SetVirtualSize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return false;
  if (width == m_layoutWidth && height == m_layoutHeight) return true;
  m_layoutWidth = width;
  m_layoutHeight = height;
  Recompute();
  return true;
}

// Takes the other system's own members, not those at the end of its override chain.
void CoordSystem::CopyFrom(const CoordSystem& other) {
  m_referenceWidth = other.m_referenceWidth;
  m_referenceHeight = other.m_referenceHeight;
  m_screenWidth = other.m_screenWidth;
  m_screenHeight = other.m_screenHeight;
  m_layoutWidth = other.m_layoutWidth;
  m_layoutHeight = other.m_layoutHeight;
  m_bChanged = other.m_bChanged;
  m_referenceToLayout = other.m_referenceToLayout;
  m_layoutToReference = other.m_layoutToReference;
  m_referenceToScreen = other.m_referenceToScreen;
  m_screenToReference = other.m_screenToReference;
  m_pOverride = nullptr;
}

void CoordSystem::Recompute() {
  m_bChanged = true;
  m_referenceToLayout = {Ratio(m_referenceWidth, m_layoutWidth), Ratio(m_referenceHeight, m_layoutHeight)};
  m_layoutToReference = {Ratio(m_layoutWidth, m_referenceWidth), Ratio(m_layoutHeight, m_referenceHeight)};
  m_referenceToScreen = {Ratio(m_referenceWidth, m_screenWidth), Ratio(m_referenceHeight, m_screenHeight)};
  m_screenToReference = {Ratio(m_screenWidth, m_referenceWidth), Ratio(m_screenHeight, m_referenceHeight)};
}

const CoordSystem& CoordSystem::Last() const {
  // Without an override the system answers for itself; a chain that leads back to it also ends.
  const CoordSystem* last = this;
  while (last->m_pOverride && last->m_pOverride != this) last = last->m_pOverride;
  return *last;
}

}  // namespace Gui
