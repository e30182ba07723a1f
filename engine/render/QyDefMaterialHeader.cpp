#include "engine/render/QyDefMaterialHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyMaterialManager.h"

QyClassDesc* QyDefMaterialHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefMaterialHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefMaterialHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'M', 'D', 'H')}, QyMaterialManager::Find(),
                                         208, 88, new QyDefMaterialHeader);
}
