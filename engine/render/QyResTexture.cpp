#include "engine/render/QyResTexture.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyResTexture::QyResTexture() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResTexture* QyResTexture::CreateNew() {
  return new QyResTexture;
}

QyClassDesc* QyResTexture::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResTexture::RegisterClass() {
  StaticClassDesc()->Register("QyResTexture", QyResTextureBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'T', 'R')}, QyTextureManager::Find(), 192, 176,
                              new QyResTexture);
}
