#include "engine/scene/QyDefAnimHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyClassDesc* QyDefAnimHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAnimHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefAnimHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'A', 'D', 'H')}, QyAnimationManager::Find(),
                                         120, 88, new QyDefAnimHeader);
}
