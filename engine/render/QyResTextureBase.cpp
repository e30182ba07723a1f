#include "engine/render/QyResTextureBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyResTextureBase::QyResTextureBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResTextureBase* QyResTextureBase::CreateNew() {
  return new QyResTextureBase;
}

QyClassDesc* QyResTextureBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyResTextureBase::RegisterClass() {
  StaticClassDesc()->RegisterByNameForManager("QyResTextureBase", QyNodeBase::StaticClassDesc(),
                                              QyTextureManager::Find(), 176, 80);
}
