#include "engine/render/QyDefShadowHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyShadowManager.h"

QyClassDesc* QyDefShadowHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefShadowHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefShadowHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'S', 'H', 'H')}, QyShadowManager::Find(),
                                         240, 88, new QyDefShadowHeader);
}
