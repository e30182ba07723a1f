#include "game/frontend/ZORCommonUIComponents.h"

#include "engine/render/QyWindowManager.h"

ZORCommonUIComponents& ZORCommonUIComponents::Instance() {
  static ZORCommonUIComponents components;
  return components;
}

void ZORCommonUIComponents::Update() {
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!windows) return;
  const std::uint32_t width = windows->GetBackBufferWidth();
  const std::uint32_t height = windows->GetBackBufferHeight();
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  // A size of 0 (no window yet) gives no factor rather than a division by 0.
  m_horizontalFactor = width ? 1000.0f / static_cast<float>(width) : 0.0f;
  m_verticalFactor = height ? 1000.0f / static_cast<float>(height) : 0.0f;
}
