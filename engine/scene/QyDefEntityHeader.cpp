#include "engine/scene/QyDefEntityHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyClassDesc* QyDefEntityHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefEntityHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefEntityHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'E', 'D', 'H')}, QyEntityManager::Find(),
                                         240, 88, new QyDefEntityHeader);
}
