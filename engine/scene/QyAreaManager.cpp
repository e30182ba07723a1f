#include "engine/scene/QyAreaManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefAreaHeader.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QySgAreaNode.h"

QyAreaManager* QyAreaManager::ms_pInstance = nullptr;

QyAreaManager::QyAreaManager() {
  SetPriority(QY_AREA_MANAGER_PRIORITY);
  SetName("QyAreaManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefAreaHeader::StaticClassDesc());
  classes.Add(QyDefAreaNode::StaticClassDesc());
  classes.Add(QySgAreaNode::StaticClassDesc());
  if (!ms_pInstance) {
    ms_pInstance = this;
    QyAreaLinks::ms_pCurrent = this;
  }
}

QyAreaManager::~QyAreaManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QyAreaLinks::ms_pCurrent = nullptr;
  }
}

QY_DEFINE_CLASS_BY_IDENTITY(QyAreaManager, QyManagerBase, "QARM", 164)

int QyAreaManager::Init() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  return 1;
}

QyNodePtr QyAreaManager::FindDefAreaAtPoint(const QyVector3& point) {
  for (QyDefNode* node = GetFirstDefNode(); node; node = node->GetNextNode()) {
    if (node->GetBaseFlags() & QY_AREA_EXCLUDED) continue;
    const auto* area = dynamic_cast<const QyDefAreaNode*>(node);
    if (area && area->GetBounds().Contains(point)) return QyNodePtr(node);
  }
  return QyNodePtr();
}

QyNodePtr QyAreaManager::FindAreaAtPoint(const QyVector3& point) {
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (node->GetBaseFlags() & QY_AREA_EXCLUDED) continue;
    const auto* area = dynamic_cast<const QyDefAreaNode*>(node->GetDefinition());
    if (area && area->GetBounds().Contains(point)) return QyNodePtr(node);
  }
  return QyNodePtr();
}
