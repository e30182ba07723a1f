#include "engine/effects/QyDefBloom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefBloom::QyDefBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefBloom* QyDefBloom::CreateNew() {
  return new QyDefBloom;
}

QyClassDesc* QyDefBloom::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefBloom::RegisterClass() {
  StaticClassDesc()->Register("QyDefBloom", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'B', 'B')}, QySfxManager::Find(), 184, 184,
                              new QyDefBloom);
}
