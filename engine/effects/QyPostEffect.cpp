#include "engine/effects/QyPostEffect.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "engine/render/QyBlitManagerBase.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"

std::uint32_t QyPostEffect::Byte(float value, float scale) {
  const std::int32_t whole = QyFloatToInt(static_cast<double>(value) * scale);
  return static_cast<std::uint32_t>(std::clamp(whole, 0, 255));
}

void QyPostEffect::Queue(QyNodeBase* node, std::uint32_t layer) {
  QyWindowManager* manager = QyWindowManager::Find();
  QySgWindowBaseNode* window = manager ? manager->GetCurrentUpdateWindow() : nullptr;
  if (!window || !node) return;
  QyDeferredSection section;
  section.m_RenderParams.m_pAfterDraw.Reset(node);
  window->AddDeferredSection(layer, section);
}

QySgWindowBaseNode* QyPostEffect::DrawWindow() {
  QyWindowManager* manager = QyWindowManager::Find();
  return manager ? manager->GetCurrentDrawWindow() : nullptr;
}

bool QyPostEffect::InRenderToTexturePass() {
  const QySgWindowBaseNode* window = DrawWindow();
  return window && (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0;
}

QyDefMaterialNode* QyPostEffect::BlitMaterial() {
  QyBlitManagerBase* blits = QyBlitManagerBase::Find();
  return blits ? blits->GetBlitMaterial() : nullptr;
}

float QyPostEffect::ExtentWidth() {
  QyWindowManager* manager = QyWindowManager::Find();
  return manager ? manager->GetVirtualScreenWidth() : 1000.0f;
}

float QyPostEffect::ExtentHeight() {
  QyWindowManager* manager = QyWindowManager::Find();
  return manager ? manager->GetVirtualScreenHeight() : 1000.0f;
}

std::uint32_t QyPostEffect::ScreenWidth() {
  QyWindowManager* manager = QyWindowManager::Find();
  return manager ? manager->GetBackBufferWidth() : 0;
}

std::uint32_t QyPostEffect::ScreenHeight() {
  QyWindowManager* manager = QyWindowManager::Find();
  return manager ? manager->GetBackBufferHeight() : 0;
}
