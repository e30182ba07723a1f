#include "engine/scene/QySgAnimatorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QyClassDesc* QySgAnimatorHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgAnimatorHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QySgAnimatorHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'M', 'A', 'I')}, QyAnimationManager::Find(),
                                         88, 88, new QySgAnimatorHeader);
}
