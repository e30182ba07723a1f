#include "engine/core/QyAttribute.h"

#include <vector>

QyAttribute::QyAttribute() {
  m_aChildren.Reserve(16);
}

QyAttribute::~QyAttribute() = default;

void QyAttribute::DeleteChildren() {
  // Every record below this one is collected first, then deleted; each
  // deleted record's own array is freed by its destructor.
  std::vector<QyAttribute*> pending(m_aChildren.begin(), m_aChildren.end());
  m_aChildren.Clear();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    QyAttribute* record = pending[i];
    if (!record) continue;
    pending.insert(pending.end(), record->m_aChildren.begin(), record->m_aChildren.end());
    record->m_aChildren.Clear();
  }
  for (QyAttribute* record : pending) delete record;
}

QyAttribute* QyAttribute::FindXmlElementByName(const QyString& name, QyAttribute* start) {
  // Pre-order walk with an explicit stack: children are pushed in reverse so
  // that the first child is searched first.
  std::vector<QyAttribute*> stack{start ? start : this};
  while (!stack.empty()) {
    QyAttribute* record = stack.back();
    stack.pop_back();
    if (!record) continue;
    if (record->m_strName.Equals(name)) return record;
    const QyArray<QyAttribute*>& children = record->m_aChildren;
    for (std::uint32_t i = children.GetCount(); i > 0; --i) stack.push_back(children[i - 1]);
  }
  return nullptr;
}
