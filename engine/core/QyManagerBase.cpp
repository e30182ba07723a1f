#include "engine/core/QyManagerBase.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QySgNode.h"

namespace {

// Whether `node` is on the list that starts at `head`.
template <typename Node>
bool IsListed(const Node* head, const Node* node) {
  for (const Node* n = head; n; n = n->GetNextNode()) {
    if (n == node) return true;
  }
  return false;
}

}  // namespace

QyManagerBase::QyManagerBase() {
  m_aClasses.Reserve(16);
  m_aMessageHandlers.Reserve(16);
  SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVEDEBUGRENDER));
  QyApp::RegisterManager(this, QY_MANAGER_DEFAULT_PRIORITY);
}

QyManagerBase::~QyManagerBase() {
  // Nodes still listed lose the list's reference with their manager.
  DestroySgNodes();
  DestroyDefNodes();
  QyApp::UnregisterManager(this);
}

QyClassDesc* QyManagerBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyManagerBase::RegisterClass() {
  StaticClassDesc()->RegisterByName("QyManagerBase", QyNodeBase::StaticClassDesc(), 160, 80);
}

void QyManagerBase::PreShutdown() {
  m_aClasses.Clear();
  DestroySgNodes();
  DestroyDefNodes();
}

void QyManagerBase::AddSgNode(QySgNode* node) {
  if (!node || IsListed(m_pSgNodes, node)) return;
  node->AddRef();
  node->m_pPrevNode = nullptr;
  node->m_pNextNode = m_pSgNodes;
  if (m_pSgNodes) m_pSgNodes->m_pPrevNode = node;
  m_pSgNodes = node;
}

void QyManagerBase::AddDefNode(QyDefNode* node) {
  if (!node || IsListed(m_pDefNodes, node)) return;
  node->AddRef();
  node->m_pPrevNode = nullptr;
  node->m_pNextNode = m_pDefNodes;
  if (m_pDefNodes) m_pDefNodes->m_pPrevNode = node;
  m_pDefNodes = node;
}

void QyManagerBase::DestroySgNodes() {
  while (QySgNode* node = m_pSgNodes) {
    m_pSgNodes = node->m_pNextNode;
    if (m_pSgNodes) m_pSgNodes->m_pPrevNode = nullptr;
    node->m_pNextNode = nullptr;
    node->m_pPrevNode = nullptr;
    node->Destroy(1);
    node->Release();
  }
}

void QyManagerBase::DestroyDefNodes() {
  while (QyDefNode* node = m_pDefNodes) {
    m_pDefNodes = node->m_pNextNode;
    if (m_pDefNodes) m_pDefNodes->m_pPrevNode = nullptr;
    node->m_pNextNode = nullptr;
    node->m_pPrevNode = nullptr;
    node->Destroy(1);
    node->Release();
  }
}
