#include "engine/scene/QyDefCameraHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QyClassDesc* QyDefCameraHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefCameraHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefCameraHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'C', 'E', 'H')}, QyCameraManager::Find(),
                                         184, 88, new QyDefCameraHeader);
}
