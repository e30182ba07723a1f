#include "engine/scene/QyDefAreaHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"

QyClassDesc* QyDefAreaHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAreaHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefAreaHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'M', 'A', 'H')}, QyAreaManager::Find(), 232,
                                         88, new QyDefAreaHeader);
}
