#include "engine/core/QyDefProjectNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QyWorkspaceManager.h"

namespace {

// Marks a node held by a project.
void MarkHeld(QyNodeBase* node) {
  node->SetBaseFlags((node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_UNLISTED)) |
                     QY_BASEFLAG_PROJECTHELD);
}

}  // namespace

QyDefProjectNode::QyDefProjectNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

int QyDefProjectNode::Detach() {
  const QyNodePtr keep(this);
  if (QyWorkspaceManager* workspaces = QyWorkspaceManager::Find()) {
    for (QyDefNode* node = workspaces->GetFirstDefNode(); node; node = node->GetNextNode()) {
      auto* workspace = dynamic_cast<QyDefWorkspaceNode*>(node);
      if (workspace && workspace->GetProjects().Remove(this)) break;
    }
  }
  return QyDefNode::Detach();
}

void QyDefProjectNode::OnRelease() {
  m_aOtherNodes.DetachAll();
  m_aDefinitions.DetachAll();
  m_aPackages.DetachAll();
  m_aFourth.DetachAll();
  QyDefNode::OnRelease();
}

bool QyDefProjectNode::AddNode(QyNodeBase* node) {
  // A project never holds itself: the reference would keep it alive forever.
  if (!node || node == this) return false;
  if (dynamic_cast<QyDefFileNode*>(node)) {
    m_aPackages.Add(node);
    return true;
  }
  if (node->GetBaseFlags() & QY_BASEFLAG_PROJECTHELD) return false;
  MarkHeld(node);
  if (dynamic_cast<QyDefNode*>(node)) {
    m_aDefinitions.Add(node);
  } else {
    m_aOtherNodes.Add(node);
  }
  return true;
}

bool QyDefProjectNode::AddInstance(QyNodeBase* node) {
  if (!node || node == this || (node->GetBaseFlags() & QY_BASEFLAG_PROJECTHELD)) return false;
  MarkHeld(node);
  m_aOtherNodes.Add(node);
  return true;
}

QY_DEFINE_CLASS(QyDefProjectNode, QyDefNode, "QMPD", 232, QyProjectManager::Find())
