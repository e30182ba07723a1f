#include "engine/scene/QyLightManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefLightHeader.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgLightNode.h"

QyManagerBase* QyLightManager::ms_pInstance = nullptr;

QyLightManager::QyLightManager() {
  if (!ms_pInstance) {
    ms_pInstance = this;
    QyFrameState::SetLightDrawField(0);  // a new light set-up starts with its word clear
  }
}

QyLightManager::~QyLightManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyLightManager, QyManagerBase, "QLIM", 7028)

int QyLightManager::Init() {
  SetName("QyLightManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(StaticClassDesc());
  classes.Add(QyDefLightHeader::StaticClassDesc());
  classes.Add(QyDefLightNode::StaticClassDesc());
  classes.Add(QySgLightNode::StaticClassDesc());
  return 1;
}
