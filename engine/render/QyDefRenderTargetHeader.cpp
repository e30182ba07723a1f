#include "engine/render/QyDefRenderTargetHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyClassDesc* QyDefRenderTargetHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRenderTargetHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefRenderTargetHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'T', 'D', 'H')}, QyEntityManager::Find(),
                                         240, 88, new QyDefRenderTargetHeader);
}
