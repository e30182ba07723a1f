#include "engine/scene/QySgCameraHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QyClassDesc* QySgCameraHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgCameraHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QySgCameraHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'C', 'I', 'H')}, QyCameraManager::Find(),
                                         176, 88, new QySgCameraHeader);
}
