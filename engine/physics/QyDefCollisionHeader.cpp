#include "engine/physics/QyDefCollisionHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QyClassDesc* QyDefCollisionHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCollisionHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefCollisionHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'C', 'D', 'H')}, QyPhysicsManager::Find(),
                                         96, 88, new QyDefCollisionHeader);
}
