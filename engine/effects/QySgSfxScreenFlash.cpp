#include "engine/effects/QySgSfxScreenFlash.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxScreenFlash::QySgSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxScreenFlash* QySgSfxScreenFlash::CreateNew() {
  return new QySgSfxScreenFlash;
}

QyClassDesc* QySgSfxScreenFlash::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxScreenFlash::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxScreenFlash", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'S', 'f')}, QySfxManager::Find(), 224, 204,
                              new QySgSfxScreenFlash);
}
