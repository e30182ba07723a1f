#include "engine/render/QyProjectorManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefProjectorHeader.h"

QyProjectorManager* QyProjectorManager::ms_pInstance = nullptr;

QyProjectorManager::QyProjectorManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyProjectorManager::~QyProjectorManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_CLASS_BY_NAME(QyProjectorManager, QyManagerBase, 684, nullptr)

int QyProjectorManager::Init() {
  SetName("QyProjectorManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefProjectorHeader::StaticClassDesc());
  return 1;
}
