#include "engine/render/QyDefReflectorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyClassDesc* QyDefReflectorHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefReflectorHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefReflectorHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'R', 'D', 'H')}, QyEntityManager::Find(),
                                         248, 88, new QyDefReflectorHeader);
}
