#include "engine/scene/QySceneGraphManager.h"

#include "engine/core/QySgNode.h"

QySceneGraphManager* QySceneGraphManager::ms_pInstance = nullptr;

QySceneGraphManager::QySceneGraphManager() {
  if (!ms_pInstance) {
    ms_pInstance = this;
    QySceneLinks::ms_pCurrent = this;
  }
}

QySceneGraphManager::~QySceneGraphManager() {
  m_ptrDefaultScene.Release();
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QySceneLinks::ms_pCurrent = nullptr;
  }
}

void QySceneGraphManager::SetDefaultScene(QySgNode* scene) {
  m_ptrDefaultScene.Reset(scene);
}
