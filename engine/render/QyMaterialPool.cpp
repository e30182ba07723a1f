/*
 * Lends materials out by frame, moving each node between intrusive singly linked lists. Get takes
 * a node from the free list to the current in-use list, and each Recycle shifts the in-use lists
 * by one, so a node comes back on the third Recycle after it was lent. A node has a single link
 * and must be on one list at a time.
 */
#include "engine/render/QyMaterialPool.h"

namespace {
constexpr std::uint32_t kPooledFlag = 0x10;
}  // namespace

void QyMaterialPool::List::PushFront(QyPooledMaterial* node) {
  node->m_pNext = head;
  head = node;
  if (!tail) tail = node;
  ++count;
}

void QyMaterialPool::List::PushBack(QyPooledMaterial* node) {
  node->m_pNext = nullptr;
  if (tail) {
    tail->m_pNext = node;
  } else {
    head = node;
  }
  tail = node;
  ++count;
}

QyPooledMaterial* QyMaterialPool::List::PopFront() {
  QyPooledMaterial* node = head;
  if (!node) return nullptr;
  head = node->m_pNext;
  // A stale tail would make the next PushBack link behind a node that has left the list.
  if (!head) tail = nullptr;
  node->m_pNext = nullptr;
  --count;
  return node;
}

QyMaterialPool::~QyMaterialPool() {
  DestroyAll();
}

QyPooledMaterial* QyMaterialPool::MakeNode() {
  auto* node = new QyPooledMaterial;
  node->SetBaseFlags(node->GetBaseFlags() | kPooledFlag);
  // This is the pool's own reference, given back by QyRelease when the node is trimmed or the pool
  // destroyed.
  node->AddRef();
  ++m_uiTotal;
  return node;
}

void QyMaterialPool::Init(std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) m_Free.PushBack(MakeNode());
  m_uiIdleLimit = 0;
}

QyPooledMaterial* QyMaterialPool::Get() {
  QyPooledMaterial* node = m_Free.PopFront();
  if (!node) node = MakeNode();
  node->m_uiAge = 0;
  ++m_uiInUse;
  m_aInUse[0].PushBack(node);
  m_pLast = node;
  return node;
}

void QyMaterialPool::Recycle() {
  List& oldest = m_aInUse[2];
  if (oldest.head) {
    // Splices the whole list in front without walking it; the old free head may be null.
    oldest.tail->m_pNext = m_Free.head;
    m_Free.head = oldest.head;
    if (!m_Free.tail) m_Free.tail = oldest.tail;
    m_Free.count += oldest.count;
    m_uiInUse -= oldest.count;
  }
  // The oldest slot is overwritten first, and the newest is cleared last so that no node stays on
  // two lists.
  m_aInUse[2] = m_aInUse[1];
  m_aInUse[1] = m_aInUse[0];
  m_aInUse[0] = List{};
  if (!m_Free.tail) return;
  // Nodes return at the front, so the tail is the one idle longest and only it ages. With a limit
  // of 2, a tail starting at age 0 is released on its third step.
  ++m_Free.tail->m_uiAge;
  while (m_uiIdleLimit != 0 && m_Free.tail && m_Free.tail->m_uiAge > m_uiIdleLimit) {
    // The free list is singly linked: find the tail's predecessor.
    QyPooledMaterial* tail = m_Free.tail;
    QyPooledMaterial* previous = nullptr;
    for (QyPooledMaterial* node = m_Free.head; node != tail; node = node->m_pNext) previous = node;
    if (previous) {
      previous->m_pNext = nullptr;
    } else {
      m_Free.head = nullptr;
    }
    m_Free.tail = previous;
    --m_Free.count;
    --m_uiTotal;
    if (m_pLast == tail) m_pLast = nullptr;
    QyRelease(tail);
  }
}

void QyMaterialPool::DestroyAll() {
  for (List* list : {&m_Free, &m_aInUse[0], &m_aInUse[1], &m_aInUse[2]}) {
    while (QyPooledMaterial* node = list->PopFront()) QyRelease(node);
  }
  m_uiTotal = 0;
  m_uiInUse = 0;
  m_pLast = nullptr;
}
