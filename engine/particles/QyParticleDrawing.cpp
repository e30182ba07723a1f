/*
 * Gives the particle classes their debug glyphs, camera matrices, window test and fallback
 * material. The helpers that need a manager or the text target look it up on every call and keep
 * nothing, so a missing one yields a neutral result (nothing drawn, false, an identity matrix or
 * null).
 */
#include "engine/particles/QyParticleDrawing.h"

#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

void QyDrawParticleGlyph(char glyph, std::uint32_t colour, const QyVector3& point) {
  QyDebugTextTarget* target = QyDebugTextTarget::Find();
  if (!target) return;
  // DrawText3D takes text, so the single glyph gets a terminator of its own.
  const char text[2] = {glyph, '\0'};
  target->DrawText3D(colour, point, 4, text);
}

bool QyIsRenderToTextureWindow() {
  const QyWindowManager* windows = QyWindowManager::Find();
  const QySgWindowBaseNode* window = windows ? windows->GetCurrentUpdateWindow() : nullptr;
  return window && (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0;
}

QyMatrix44 QyParticleCameraMatrix() {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  return camera ? camera->GetWorldMatrix() : QyMatrix44();
}

QyMatrix44 QyParticleCameraViewProjection() {
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  return camera ? camera->GetViewProjectionMatrix() : QyMatrix44();
}

QyNodeBase* QyParticleFallbackMaterial() {
  const QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  return materials ? materials->GetDefaultDebugMaterial() : nullptr;
}

const char* QyParticleLabelName(const QyNodeBase* node) {
  // Only the name may be null here; the node itself is dereferenced unchecked, so callers must
  // pass a real one.
  const char* name = node->GetName();
  return name ? name : "NoName";
}
