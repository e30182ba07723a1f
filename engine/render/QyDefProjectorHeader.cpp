#include "engine/render/QyDefProjectorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyProjectorManager.h"

QyClassDesc* QyDefProjectorHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefProjectorHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefProjectorHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'P', 'D', 'H')}, QyProjectorManager::Find(),
                                         240, 88, new QyDefProjectorHeader);
}
