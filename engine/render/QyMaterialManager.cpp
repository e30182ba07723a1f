#include "engine/render/QyMaterialManager.h"

#include "engine/core/QyClassDesc.h"

QyClassDesc* QyMaterialManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyMaterialManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype's construction leaves it the one `Find` answers.
  QyMaterialManager* manager = Find();
  StaticClassDesc()->Register("QyMaterialManager", QyMaterialManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'A', 'T')}, manager, 240, 240,
                              new QyMaterialManager);
}
