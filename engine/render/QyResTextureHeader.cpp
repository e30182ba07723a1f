#include "engine/render/QyResTextureHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyClassDesc* QyResTextureHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResTextureHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyResTextureHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'M', 'T', 'H')}, QyTextureManager::Find(),
                                         88, 88, new QyResTextureHeader);
}
