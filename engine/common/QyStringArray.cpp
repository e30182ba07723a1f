/*
 * Keeps the strings in one new[] block. Growing and shrinking happen in SetSize: it moves the
 * strings to a larger block, empties dropped slots or, for count 0, hands over to Clear. Add goes
 * through SetAtGrow at the current count, and SetAtGrow calls SetSize before it stores. Storing
 * shares the string's buffer, so it costs a reference count and not a copy of the characters.
 */
#include "engine/common/QyStringArray.h"

#include <utility>

#include "engine/common/QyFatal.h"

QyStringArray::QyStringArray(int initialCount, int growthStep)
    : m_growthStep(growthStep < 8 ? 8 : growthStep) {
  if (initialCount > 0) SetSize(initialCount);
}

QyStringArray::~QyStringArray() {
  Clear();
}

void QyStringArray::Clear() {
  delete[] m_items;
  m_items = nullptr;
  m_capacity = 0;
  m_count = 0;
}

void QyStringArray::SetSize(int count, int growthStep) {
  if (growthStep != -1) m_growthStep = growthStep;
  if (count < 0) {
    QyReportFatal(__FILE__, __LINE__, "QyStringArray: negative size");
    return;
  }
  if (count == 0) {
    Clear();
    return;
  }
  if (m_items == nullptr) {
    m_items = new QyString[count];
    m_capacity = count;
    m_count = count;
    return;
  }
  if (m_capacity < count) {
    int growth = m_growthStep;
    if (growth == 0) {
      growth = m_count / 8;
      if (growth < 4) growth = 4;
      if (growth > 1024) growth = 1024;
    }
    // The comparison with INT32_MAX - growth comes first so that adding a positive step cannot
    // overflow. With step 0 and count and capacity 100, growth is 12 and the new capacity 112.
    const int grown = m_capacity > INT32_MAX - growth ? INT32_MAX : m_capacity + growth;
    const int capacity = grown > count ? grown : count;
    auto* items = new QyString[capacity];
    for (int i = 0; i < m_count; ++i) items[i] = std::move(m_items[i]);
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  } else {
    // Dropped slots give up their buffers now, so a later growth within the capacity shows empty
    // strings, not old ones.
    for (int i = count; i < m_count; ++i) m_items[i] = QyString();
  }
  m_count = count;
}

void QyStringArray::SetAtGrow(int index, const QyString& s) {
  if (index < 0) {
    QyReportFatal(__FILE__, __LINE__, "QyStringArray: negative index");
    return;
  }
  if (index >= m_count) {
    // `s` may live in this array: hold it while the slots move.
    const QyString keep(s);  // NOLINT(performance-unnecessary-copy-initialization): see above
    SetSize(index + 1);
    m_items[index].Assign(keep);
    return;
  }
  m_items[index].Assign(s);
}

int QyStringArray::Add(const QyString& s) {
  const int index = m_count;
  SetAtGrow(index, s);
  return index;
}

void QyStringArray::Assign(const QyStringArray& other) {
  if (this == &other) return;
  SetSize(other.m_count);
  for (int i = 0; i < other.m_count; ++i) m_items[i].Assign(other.m_items[i]);
}

const QyString& QyStringArray::GetAt(int index) const {
  QY_ASSERT(index >= 0 && index < m_count);
  return m_items[index];
}

QyString& QyStringArray::operator[](int index) {
  QY_ASSERT(index >= 0 && index < m_count);
  return m_items[index];
}
