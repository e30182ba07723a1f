#include "engine/effects/QySgSfxTV.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxTV::QySgSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxTV* QySgSfxTV::CreateNew() {
  return new QySgSfxTV;
}

QyClassDesc* QySgSfxTV::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxTV::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxTV", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'T', 'v')}, QySfxManager::Find(), 700, 204,
                              new QySgSfxTV);
}
