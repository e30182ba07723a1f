#include "engine/render/QyResTexture.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyResTexture::QyResTexture() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyResTexture, QyResTextureBase, "QMTR", 192, QyTextureManager::Find())
