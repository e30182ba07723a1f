#include "engine/effects/QySgGammaCorrection.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgGammaCorrection::QySgGammaCorrection() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgGammaCorrection* QySgGammaCorrection::CreateNew() {
  return new QySgGammaCorrection;
}

QyClassDesc* QySgGammaCorrection::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgGammaCorrection::RegisterClass() {
  StaticClassDesc()->Register("QySgGammaCorrection", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'G', 'I')}, QySfxManager::Find(), 1304, 204,
                              new QySgGammaCorrection);
}
