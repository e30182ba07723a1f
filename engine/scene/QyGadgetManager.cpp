#include "engine/scene/QyGadgetManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefControllerNode.h"
#include "engine/scene/QyDefRuntimeEntityNode.h"
#include "engine/scene/QySgControllerNode.h"

QyManagerBase* QyGadgetManager::ms_pInstance = nullptr;

QyGadgetManager::QyGadgetManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyGadgetManager::~QyGadgetManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyGadgetManager, QyManagerBase, "QGTM", 168)

QyClassDesc* QyGadgetManager::RtReflectorClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyGadgetManager::RegisterRtReflectorClass() {
  RtReflectorClassDesc()->RegisterByNameForManager(
      "QyDefRtReflectorNode", QyDefRuntimeEntityNode::StaticClassDesc(), ms_pInstance, 376, 368);
}

int QyGadgetManager::Init() {
  SetName("QyGadgetManager");
  SetClassIdentity(QyGadgetManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyGadgetManager::StaticClassDesc());
  classes.Add(QyDefControllerNode::StaticClassDesc());
  classes.Add(QySgControllerNode::StaticClassDesc());
  return 1;
}
