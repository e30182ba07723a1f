/*
 * Makes movie nodes and finds the runtime nodes to trigger when a movie starts or stops. The
 * definition stores names first and resolves them on demand, so a named node may be created after
 * the definition. GetStartNode and GetStopNode share FindKept, which holds on to a node once found
 * until OnRelease drops it.
 */
#include "engine/scene/QyDefMovieNodeBase.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QySgMovieNode.h"

QyDefMovieNodeBase::QyDefMovieNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMovieNodeBase, QyDefNode, "QMOB", 228, QyMovieManager::Find())

void QyDefMovieNodeBase::OnRelease() {
  // Names are emptied along with the pointers; a name left behind would let a later getter look
  // the node up and hold it again.
  m_ptrStartNode.Release();
  m_ptrStopNode.Release();
  m_strStartNode = QyString();
  m_strStopNode = QyString();
  QyDefNode::OnRelease();
}

void QyDefMovieNodeBase::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                        QySgNode* parent) {
  QyNodePtr made(new QySgMovieNode);
  InitInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

void QyDefMovieNodeBase::SetStartNodeName(const char* name) {
  // A start node that is already kept stays in use; the new name counts for lookups made while
  // none is kept.
  m_strStartNode.AssignText(name);
}

void QyDefMovieNodeBase::SetStopNodeName(const char* name) {
  m_strStopNode.AssignText(name);
}

QyNodePtr QyDefMovieNodeBase::GetStartNode() {
  return FindKept(m_ptrStartNode, m_strStartNode);
}

QyNodePtr QyDefMovieNodeBase::GetStopNode() {
  return FindKept(m_ptrStopNode, m_strStopNode);
}

QyNodePtr QyDefMovieNodeBase::FindKept(QyNodePtr& kept, const QyString& name) {
  // An empty name means no node is wanted, so no search is made.
  if (!kept && !name.IsEmpty()) {
    QySgNode* node = nullptr;
    // A failed search leaves the pointer empty, and the next call searches again.
    if (QyApp::FindSgNodeByName(name.GetText(), &node)) kept.Reset(node);
  }
  return kept;
}
