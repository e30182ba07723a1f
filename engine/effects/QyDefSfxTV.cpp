#include "engine/effects/QyDefSfxTV.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxTV::QyDefSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxTV* QyDefSfxTV::CreateNew() {
  return new QyDefSfxTV;
}

QyClassDesc* QyDefSfxTV::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxTV::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxTV", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'T', 'V')}, QySfxManager::Find(), 188, 184,
                              new QyDefSfxTV);
}
