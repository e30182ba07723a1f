/*
 * Gives the post effects their common access to the managers, two material recipes and a way to
 * submit triangle strips. An effect queues its node on the window being updated; when that window
 * is drawn, the node's after-draw work can ask for the draw window, the sizes and the materials.
 * Managers are looked up afresh on each call and may be absent, so each helper has a fallback
 * result. Nothing is cached here.
 */
#include "engine/effects/QyPostEffect.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QyBlitManagerBase.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"

std::uint32_t QyPostEffect::Byte(float value, float scale) {
  // The product is formed in double and clamped as a signed number, so a negative value becomes 0
  // instead of wrapping to a huge unsigned one. With scale 128, 1.0 gives 128 and 2.0 gives 256,
  // held to 255.
  const std::int32_t whole = QyFloatToInt(static_cast<double>(value) * scale);
  return static_cast<std::uint32_t>(std::clamp(whole, 0, 255));
}

void QyPostEffect::Queue(QyNodeBase* node, std::uint32_t layer) {
  QyWindowManager* manager = QyWindowManager::Find();
  // This is the update window, not the one DrawWindow returns, so queue during the update. Outside
  // it the request is dropped without a report.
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
  // With no window being drawn the answer is false, so a false result does not prove that a window
  // exists.
  return window && (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0;
}

QyDefMaterialNode* QyPostEffect::BlitMaterial() {
  QyBlitManagerBase* blits = QyBlitManagerBase::Find();
  return blits ? blits->GetBlitMaterial() : nullptr;
}

float QyPostEffect::ExtentWidth() {
  QyWindowManager* manager = QyWindowManager::Find();
  // The fallback is a nonzero extent, so layouts that divide by it still work without a manager.
  // The pixel sizes below fall back to 0 instead, which callers must check before dividing.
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

QyNodePtr QyPostEffect::MakeStripMaterial(const char* name) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return {};
  QyNodePtr made = materials->CreateMaterial();
  auto* material = dynamic_cast<QyDefMaterialNode*>(made.Get());
  // A node of another type is handed back without any of the setup below, so a non-null result
  // alone does not prove that the recipe was applied.
  if (!material) return made;
  material->SetName(name);
  material->AddStage(QyMaterialTextureStage{});
  SetShaderCode(*material, 4);
  SetState(*material, QY_STATE_ALPHABLEND, 1);
  SetState(*material, QY_STATE_ALPHATEST, 0);
  SetState(*material, QY_STATE_BLENDFUNC, 2);
  SetState(*material, QY_STATE_DEPTHWRITE, 0);
  SetState(*material, QY_STATE_DEPTH, 0);
  material->m_fSpecularPower = 10.0f;
  material->m_fGlossScale = 1.0f;
  material->m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
  material->m_ColourAdd = QyVector4(0.0f, 0.0f, 0.0f, 0.0f);
  return made;
}

bool QyPostEffect::AddStrip(QyNodeBase* material, const QyPrimVertex* vertices, std::uint32_t count,
                            std::uint32_t layer) {
  QyPrimManager* prims = QyPrimManager::Find();
  QyPrimReservation reservation;
  // The count is tested before anything is reserved: fewer than three vertices make no triangle,
  // and count - 2 below would wrap for 0 or 1.
  if (!prims || count < 3 ||
      !prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, count, count, reservation, layer)) {
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    reservation.SetVertex(i, vertices[i]);
    reservation.SetIndex(i, i);
  }
  // A strip's first triangle takes three vertices and each further vertex adds one, so 4 vertices
  // commit 2 triangles. Commit only after every reserved vertex and index is written.
  prims->CommitPrimitives(reservation, count, count - 2, -1);
  return true;
}

QyNodePtr QyPostEffect::MakeBlendMaterial() {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  QyNodePtr made = materials ? materials->CreateMaterial() : QyNodePtr{};
  auto* material = dynamic_cast<QyDefMaterialNode*>(made.Get());
  if (!material) return made;
  material->AddStage(QyMaterialTextureStage{});
  SetShaderCode(*material, 4);
  SetState(*material, QY_STATE_ALPHABLEND, 1);
  // Unlike the strip material, this one tests alpha and leaves the depth field as the material
  // manager created it.
  SetState(*material, QY_STATE_ALPHATEST, 1);
  SetState(*material, QY_STATE_BLENDFUNC, 2);
  SetState(*material, QY_STATE_DEPTHWRITE, 0);
  material->AddPixelConstant(0, QyVector4(1.0f, 1.0f, 1.0f, 1.0f));
  material->AddPixelConstant(1, QyVector4(1.0f, 1.0f, 1.0f, 1.0f));
  return made;
}
