#include "engine/render/QyTextureManager.h"

#include "engine/core/QyClassDesc.h"

QyTextureManager::QyTextureManager() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
}

QyClassDesc* QyTextureManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyTextureManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype's construction leaves it the one `Find` answers.
  QyTextureManager* manager = Find();
  StaticClassDesc()->Register("QyTextureManager", QyTextureManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'E', 'T', 'M')}, manager, 260, 236,
                              new QyTextureManager);
}
