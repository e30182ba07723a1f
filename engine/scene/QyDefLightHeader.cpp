#include "engine/scene/QyDefLightHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QyClassDesc* QyDefLightHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefLightHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefLightHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'L', 'D', 'H')}, QyLightManager::Find(),
                                         192, 88, new QyDefLightHeader);
}
