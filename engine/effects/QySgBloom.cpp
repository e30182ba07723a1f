#include "engine/effects/QySgBloom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgBloom::QySgBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgBloom* QySgBloom::CreateNew() {
  return new QySgBloom;
}

QyClassDesc* QySgBloom::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgBloom::RegisterClass() {
  StaticClassDesc()->Register("QySgBloom", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'B', 'b')}, QySfxManager::Find(), 280, 204,
                              new QySgBloom);
}
