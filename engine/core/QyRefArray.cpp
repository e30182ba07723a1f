/*
 * A growable array of nodes that holds one reference for each non-null entry. Add takes the
 * reference; RemoveAt, ReleaseAll and Destroy give it back. Empty slots are allowed and keep their
 * index.
 */
#include "engine/core/QyRefArray.h"

#include <climits>
#include <exception>

#include "engine/common/QyFatal.h"
#include "engine/core/QyNodeBase.h"

QyRefArray::~QyRefArray() {
  Destroy();
}

void QyRefArray::Init(int32_t n) {
  Destroy();
  if (n < 0) n = 0;
  m_items = n > 0 ? new QyNodeBase*[static_cast<std::size_t>(n)]() : nullptr;
  m_capacity.store(n, std::memory_order_release);
}

int32_t QyRefArray::Add(QyNodeBase* node) {
  const int32_t count = m_count.load(std::memory_order_acquire);
  const int32_t capacity = m_capacity.load(std::memory_order_acquire);
  if (count == capacity) {
    // At this limit one and a half times the capacity is 2147483646, which still fits.
    if (capacity > INT32_MAX / 3 * 2) {
      QyReportFatal(__FILE__, __LINE__, "QyRefArray: capacity overflow");
      std::terminate();
    }
    // Capacity runs 4, 6, 9, 13 and so on.
    const int32_t grown = capacity == 0 ? 4 : capacity + capacity / 2;
    auto** items = new QyNodeBase*[static_cast<std::size_t>(grown)]();
    for (int32_t i = 0; i < count; ++i) items[i] = m_items[i];
    delete[] m_items;
    m_items = items;
    m_capacity.store(grown, std::memory_order_release);
  }
  // The slot is filled before the count rises, so the count never covers an unwritten slot.
  m_items[count] = node;
  m_count.fetch_add(1, std::memory_order_acq_rel);
  if (node) node->AddRef();
  return count;
}

void QyRefArray::ReleaseAll() {
  // The count drops first, so code run by a node's release finds the array empty.
  const int32_t count = m_count.exchange(0, std::memory_order_acq_rel);
  for (int32_t i = 0; i < count; ++i) {
    QyNodeBase* node = m_items[i];
    m_items[i] = nullptr;
    if (node) QyRelease(node);
  }
}

void QyRefArray::Destroy() {
  ReleaseAll();
  delete[] m_items;
  m_items = nullptr;
  m_capacity.store(0, std::memory_order_release);
}

void QyRefArray::DetachAll() {
  // The count is read again on each pass because Detach may change the array.
  for (int32_t i = 0; i < m_count.load(std::memory_order_acquire); ++i) {
    if (m_items[i]) m_items[i]->Detach();
  }
  Destroy();
}

QyNodeBase* QyRefArray::GetAt(int32_t index) const {
  QY_ASSERT(index >= 0 && index < GetCount());
  return m_items[index];
}

int32_t QyRefArray::IndexOf(const QyNodeBase* node) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (m_items[i] == node) return i;
  }
  return count;
}

QyNodePtr QyRefArray::RemoveAt(int32_t index) {
  QY_ASSERT(index >= 0 && index < GetCount());
  const int32_t last = GetCount() - 1;
  QyNodeBase* node = m_items[index];
  // The last entry fills the gap, so order is not kept: removing index 0 of A, B, C leaves C, B.
  m_items[index] = m_items[last];
  m_items[last] = nullptr;
  m_count.store(last, std::memory_order_release);
  // The handle takes its own reference; the array's goes.
  QyNodePtr handle(node);
  if (node) QyRelease(node);
  return handle;
}

bool QyRefArray::Remove(const QyNodeBase* node) {
  const int32_t index = IndexOf(node);
  // IndexOf answers the count for a miss.
  if (index == GetCount()) return false;
  RemoveAt(index);  // the handle's release lets go of the array's reference
  return true;
}
