#include "engine/effects/QyDefSfxScreenFlash.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxScreenFlash::QyDefSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxScreenFlash* QyDefSfxScreenFlash::CreateNew() {
  return new QyDefSfxScreenFlash;
}

QyClassDesc* QyDefSfxScreenFlash::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxScreenFlash::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxScreenFlash", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'S', 'F')}, QySfxManager::Find(), 208, 184,
                              new QyDefSfxScreenFlash);
}
