#include "engine/render/QyProjectorManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgNode.h"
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

void QyProjectorManager::PushProjectors(QySgNode* node) {
  if (!node) return;
  node->SetProjectorStackMark(m_uiActiveCount);
  QyArray<QySgNode*>& projectors = node->GetProjectors();
  for (std::uint32_t i = 0; i < projectors.GetCount() && m_uiActiveCount < MAX_ACTIVE_PROJECTORS; ++i) {
    if (projectors[i] && (projectors[i]->GetBaseFlags() & QY_BASEFLAG_ENABLED))
      m_apActive[m_uiActiveCount++] = projectors[i];
  }
}

void QyProjectorManager::PopProjectors(QySgNode* node) {
  if (!node) return;
  const std::uint32_t mark = node->GetProjectorStackMark();
  if (mark < m_uiActiveCount) m_uiActiveCount = mark;
}
