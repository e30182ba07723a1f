/*
 * Keeps a manager's runtime nodes and definitions on two linked lists and runs passes over them.
 * The public calls for either list go to shared templates, which take the head and tail by
 * reference and keep links, ends and references in step. Changes to the runtime list also advance
 * its version and notify QyApp, while the definition list has no such count. The application knows
 * the manager from construction until its destructor has emptied both lists.
 */
#include "engine/core/QyManagerBase.h"

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QySgNode.h"

// Registration happens while only this base is constructed, so the list holds the default priority
// until a derived constructor sets another.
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

QY_DEFINE_CLASS_BY_NAME(QyManagerBase, QyNodeBase, 160, nullptr)

void QyManagerBase::PreShutdown() {
  m_aClasses.Clear();
  DestroySgNodes();
  DestroyDefNodes();
}

// --- List operations -----------------------------------------------------------------------
// Both lists are doubly linked through the nodes' next and previous links,
// the head's previous link null; the list holds one reference to each member.

template <typename Node>
bool QyManagerBase::IsListed(const Node* head, const Node* node) {
  // A node's previous links lead to the head of the one list it is on (a
  // node has one pair of links); a node on no list has none, so adding a new
  // node costs no walk.
  const Node* first = node;
  while (first->m_pPrevNode) first = first->m_pPrevNode;
  // A node on no list ends the walk at itself and so differs from the head. The walk is as long as
  // the node's distance from the head, which makes removing the tail of a long list the slow case.
  // The node must not be null.
  return first == head;
}

template <typename Node>
void QyManagerBase::ListAddHead(Node*& head, Node*& tail, Node* node) {
  // Testing before AddRef keeps it at one reference per listing. A node on another manager's list
  // passes this test, so it must be taken off there first: its only pair of links is overwritten
  // here.
  if (!node || IsListed(head, node)) return;
  node->AddRef();
  node->m_pPrevNode = nullptr;
  node->m_pNextNode = head;
  if (head) head->m_pPrevNode = node;
  head = node;
  if (!tail) tail = node;
}

template <typename Node>
void QyManagerBase::ListAppend(Node*& head, Node*& tail, Node* node) {
  if (!node || IsListed(head, node)) return;
  node->AddRef();
  node->m_pNextNode = nullptr;
  // On an empty list the tail is null, which gives the new head the null previous link that
  // IsListed relies on.
  node->m_pPrevNode = tail;
  if (tail) {
    tail->m_pNextNode = node;
  } else {
    head = node;
  }
  tail = node;
}

template <typename Node>
int QyManagerBase::ListRemove(Node*& head, Node*& tail, Node* node) {
  if (!node || !IsListed(head, node)) return 0;
  if (node == head) {
    if (node->m_pPrevNode) return 0;
    head = node->m_pNextNode;
  } else {
    if (!node->m_pPrevNode) return 0;
    node->m_pPrevNode->m_pNextNode = node->m_pNextNode;
  }
  // With A, B, C listed, removing B joins A and C; removing C makes B the tail; removing a sole
  // node leaves head and tail null.
  if (node->m_pNextNode) node->m_pNextNode->m_pPrevNode = node->m_pPrevNode;
  if (node == tail) tail = node->m_pPrevNode;
  node->m_pNextNode = nullptr;
  node->m_pPrevNode = nullptr;
  // Comes last, after the links are cleared, because the node may not outlive it.
  return node->Release();
}

template <typename Node>
void QyManagerBase::ListDestroy(Node*& head, Node*& tail) {
  // The head is read anew each time round, so the loop copes with Destroy changing the list.
  while (Node* node = head) {
    head = node->m_pNextNode;
    if (head) head->m_pPrevNode = nullptr;
    if (node == tail) tail = nullptr;
    node->m_pNextNode = nullptr;
    node->m_pPrevNode = nullptr;
    // The node is already unlinked here, so a removal requested from within Destroy finds it
    // unlisted and releases nothing. The list's own reference keeps it alive until the Release
    // below.
    node->Destroy(1);
    node->Release();
  }
}

template <typename Node>
QyNodePtr QyManagerBase::ListFindByName(Node* head, const char* name) {
  if (!name) return QyNodePtr();
  for (Node* node = head; node; node = node->m_pNextNode) {
    // Of several nodes with the same name the one nearest the head wins, which after head
    // insertion is the newest.
    const char* own = node->GetName();
    if (QyStrICmp(own ? own : "NoName", name) == 0) return QyNodePtr(node);
  }
  return QyNodePtr();
}

template <typename Node>
QyNodePtr QyManagerBase::ListFindByUid(Node* head, std::uint32_t uid) {
  for (Node* node = head; node; node = node->m_pNextNode) {
    if (node->GetUid() == uid) return QyNodePtr(node);
  }
  return QyNodePtr();
}

void QyManagerBase::AddSgNode(QySgNode* node) {
  // Advances even if the node turns out to be null or already listed: an index may be rebuilt
  // needlessly, but it never misses a change.
  ++m_uiSgListVersion;
  QyApp::NoteSgNamingChange();
  ListAddHead(m_pSgNodes, m_pSgTail, node);
}

void QyManagerBase::AddDefNode(QyDefNode* node) {
  ListAddHead(m_pDefNodes, m_pDefTail, node);
}

void QyManagerBase::AppendSgNode(QySgNode* node) {
  ++m_uiSgListVersion;
  QyApp::NoteSgNamingChange();
  ListAppend(m_pSgNodes, m_pSgTail, node);
}

void QyManagerBase::AppendDefNode(QyDefNode* node) {
  ListAppend(m_pDefNodes, m_pDefTail, node);
}

int QyManagerBase::RemoveSgNode(QySgNode* node) {
  ++m_uiSgListVersion;
  QyApp::NoteSgNamingChange();
  return ListRemove(m_pSgNodes, m_pSgTail, node);
}

int QyManagerBase::RemoveDefNode(QyDefNode* node) {
  return ListRemove(m_pDefNodes, m_pDefTail, node);
}

void QyManagerBase::DestroySgNodes() {
  ++m_uiSgListVersion;
  QyApp::NoteSgNamingChange();
  ListDestroy(m_pSgNodes, m_pSgTail);
}

void QyManagerBase::DestroyDefNodes() {
  ListDestroy(m_pDefNodes, m_pDefTail);
}

QyNodePtr QyManagerBase::FindDefByName(const char* name) {
  return ListFindByName(m_pDefNodes, name);
}

QyNodePtr QyManagerBase::FindDefByUid(std::uint32_t uid) {
  return ListFindByUid(m_pDefNodes, uid);
}

QyNodePtr QyManagerBase::FindSgByName(const char* name) {
  return ListFindByName(m_pSgNodes, name);
}

QyNodePtr QyManagerBase::FindSgByUid(std::uint32_t uid) {
  return ListFindByUid(m_pSgNodes, uid);
}

// --- Passes over the nodes --------------------------------------------------------------------
// Each pass holds the node it is at, so a node may leave the list while it
// is visited; the walk goes on from the node's successor at that moment.

namespace {

template <typename Node, typename Visit>
void ForEach(Node* head, Visit visit) {
  QyNodePtr hold(head);
  for (Node* node = head; node;) {
    visit(node);
    // Read after the visit, so that changes made during it are followed, and before the handle
    // moves on, which may release the last reference to the current node. ListRemove clears the
    // next link, so a node removed in its own visit ends the pass.
    node = node->GetNextNode();
    hold.Reset(node);
  }
}

}  // namespace

int QyManagerBase::ResetAll() {
  ForEach(m_pSgNodes, [](QySgNode* node) { node->Reset(); });
  ForEach(m_pDefNodes, [](QyDefNode* node) { node->Reset(); });
  return 1;
}

int QyManagerBase::CommitAll() {
  ForEach(m_pSgNodes, [](QySgNode* node) { node->Commit(); });
  ForEach(m_pDefNodes, [](QyDefNode* node) { node->Commit(); });
  return 1;
}

void QyManagerBase::DebugRenderNodes() {
  // The flag and the selection are both needed: a selection of 0x30 draws both lists, but nothing
  // while the flag is off, as the constructor leaves it.
  if (!(GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER)) return;
  if (m_uiDebugSelection & QY_MANAGER_DEBUG_DEFINITIONS) {
    ForEach(m_pDefNodes, [](QyDefNode* node) { node->DebugRender(); });
  }
  if (m_uiDebugSelection & QY_MANAGER_DEBUG_NODES) {
    ForEach(m_pSgNodes, [](QySgNode* node) { node->DebugRender(); });
  }
}

int QyManagerBase::VisitAll() {
  ForEach(m_pSgNodes, [](QySgNode*) {});
  ForEach(m_pDefNodes, [](QyDefNode*) {});
  return 1;
}

QyNodeBase* QyManagerBase::CreateNode(const char* name, const QyClassId* identity) {
  // The new node is put on no list here; that is left to the caller.
  QyNodeBase* node = QyClassDesc::CreateInstance(identity);
  if (node) node->SetName(name ? name : "");
  return node;
}
