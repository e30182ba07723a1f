#include "xq/objectmanager/XQObjectManager.h"

#include <algorithm>

#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"

void XQObjectManager::AddObject(XQObject* object) {
  if (!object) return;
  object->SetObjectManager(this);
  const int priority = object->m_renderingPriority;
  const std::size_t n = m_objects.size();
  // The first object of a lower or equal priority...
  std::size_t j = 0;
  int before = 99999999;
  for (; j < n; ++j) {
    if (m_objects[j]) before = m_objects[j]->m_renderingPriority;
    if (priority >= before) break;
  }
  // ...then past every object of the same priority, stopping at an empty slot.
  while (j < n && m_objects[j] && m_objects[j]->m_renderingPriority >= priority) ++j;
  if (j == n) {
    m_objects.push_back(object);
  } else if (!m_objects[j]) {
    m_objects[j] = object;
  } else {
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(j), object);
  }
}

void XQObjectManager::RemoveObject(XQObject* object) {
  const auto found = std::find(m_objects.begin(), m_objects.end(), object);
  if (!object || found == m_objects.end()) return;
  *found = nullptr;
  object->ClearObjectManager();
}

void XQObjectManager::UpdateObjectPriority(XQObject* object) {
  const auto found = std::find(m_objects.begin(), m_objects.end(), object);
  if (!object || found == m_objects.end()) return;
  *found = nullptr;
  object->ClearObjectManager();
  AddObject(object);
}

void XQObjectManager::Flush() {
  if (std::any_of(m_objects.begin(), m_objects.end(), [](const XQObject* o) { return o != nullptr; })) {
    XQFatalError(__FILE__, __LINE__,
                 "XQObjectManager::Flush() - Flush attempted when some objects are still in the objects "
                 "array.");
    return;
  }
  m_objects.clear();
  m_objects.shrink_to_fit();
}
