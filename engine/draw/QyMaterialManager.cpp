/*
 * Extends the base Init by zeroing shader constants and then choosing the shader model, keeping
 * the base's result.
 */
#include "engine/draw/QyMaterialManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDeviceState.h"

QY_DEFINE_CLASS(QyMaterialManager, QyMaterialManagerBase, "QMAT", 240, Find())

int QyMaterialManager::Init() {
  const int result = QyMaterialManagerBase::Init();
  QyDeviceState::Get().ZeroConstants(96, 8);
  DetectShaderModel();
  return result;
}
