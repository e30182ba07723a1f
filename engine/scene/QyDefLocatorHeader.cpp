#include "engine/scene/QyDefLocatorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyClassDesc* QyDefLocatorHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefLocatorHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefLocatorHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'O', 'D', 'H')}, QyEntityManager::Find(),
                                         160, 88, new QyDefLocatorHeader);
}
