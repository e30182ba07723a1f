#include "engine/core/QyDefWorkspaceNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyWorkspaceManager.h"

QyDefWorkspaceNode::QyDefWorkspaceNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

int QyDefWorkspaceNode::Detach() {
  const QyNodePtr keep(this);
  while (m_aProjects.GetCount() > 0) {
    const int32_t before = m_aProjects.GetCount();
    const QyNodePtr project(m_aProjects.GetAt(0));
    if (project) project->Detach();
    // A project that did not take itself out (it is listed by an earlier
    // workspace too) is taken out here, so the loop always ends.
    if (m_aProjects.GetCount() == before) m_aProjects.Remove(project.Get());
  }
  return QyDefNode::Detach();
}

void QyDefWorkspaceNode::OnRelease() {
  m_aProjects.DetachAll();
  QyDefNode::OnRelease();
}

QY_DEFINE_CLASS(QyDefWorkspaceNode, QyDefNode, "QMWD", 196, QyWorkspaceManager::Find())
