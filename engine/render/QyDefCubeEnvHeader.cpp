#include "engine/render/QyDefCubeEnvHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyClassDesc* QyDefCubeEnvHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCubeEnvHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefCubeEnvHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'C', 'V', 'H')}, QyEntityManager::Find(),
                                         240, 88, new QyDefCubeEnvHeader);
}
