/*
 * Sorts the nodes of a project into lists and keeps those lists free of reference rings. A
 * candidate is refused when the reach walk finds the project behind it; otherwise its type, or the
 * method called, selects the list. Definitions and other nodes also get a held flag, which sits on
 * the node itself, so a second project refuses them too. Detaching unlinks the project from a
 * workspace, while releasing empties the lists.
 */
#include "engine/core/QyDefProjectNode.h"

#include <algorithm>
#include <vector>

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

// Walks depth first with an explicit stack. If workspace W lists project P, asking P to add W
// starts at W, pushes P, pops it as the target and returns true, so the add is refused.
bool QyLoadListsReach(const QyNodeBase* from, const QyNodeBase* to) {
  // Only projects and workspaces hold lists, so only they are walked; each
  // once, should a ring exist already.
  std::vector<const QyNodeBase*> pending{from};
  std::vector<const QyNodeBase*> seen;
  const auto visit = [&](const QyRefArray& list) {
    for (std::int32_t i = 0; i < list.GetCount(); ++i) {
      const QyNodeBase* node = list[i];
      if (dynamic_cast<const QyDefProjectNode*>(node) || dynamic_cast<const QyDefWorkspaceNode*>(node))
        pending.push_back(node);
    }
  };
  while (!pending.empty()) {
    const QyNodeBase* node = pending.back();
    pending.pop_back();
    if (node == to) return true;
    if (!node || std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
    seen.push_back(node);
    if (const auto* project = dynamic_cast<const QyDefProjectNode*>(node)) {
      visit(project->m_aPackages);
      visit(project->m_aDefinitions);
      visit(project->m_aOtherNodes);
      visit(project->m_aFourth);
    } else if (const auto* workspace = dynamic_cast<const QyDefWorkspaceNode*>(node)) {
      visit(workspace->GetProjects());
    }
  }
  return false;
}

QyDefProjectNode::QyDefProjectNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

int QyDefProjectNode::Detach() {
  // Removal from the workspace list may drop the last reference; this one keeps the object alive
  // until the base detach returns.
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
  // A project never holds itself, nor a node that holds it: the references
  // would keep them alive forever.
  if (!node || QyLoadListsReach(node, this)) return false;
  // Packages are handled before the held test, so their flag is neither read nor set.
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

// Unlike AddNode, this does not sort by type: even a definition passed here lands among the other
// nodes.
bool QyDefProjectNode::AddInstance(QyNodeBase* node) {
  if (!node || (node->GetBaseFlags() & QY_BASEFLAG_PROJECTHELD) || QyLoadListsReach(node, this)) return false;
  MarkHeld(node);
  m_aOtherNodes.Add(node);
  return true;
}

QY_DEFINE_CLASS(QyDefProjectNode, QyDefNode, "QMPD", 232, QyProjectManager::Find())
