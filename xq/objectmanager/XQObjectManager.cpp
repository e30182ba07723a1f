/*
 * Keeps objects in one array sorted by descending rendering priority, which updating walks
 * forwards and drawing walks backwards. Removal leaves a null slot instead of shifting the array,
 * so an object can leave while Update is looping, and the walks here skip null slots. Priority
 * decides the place when an object is inserted, so a later change alters the order through
 * UpdateObjectPriority.
 */
#include "xq/objectmanager/XQObjectManager.h"

#include <algorithm>

#include "xq/graphics/XQRenderer.h"
#include "xq/lights/XQLightManagerForSets.h"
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
  // With priorities 9, 5, 5, 2, a new 5 stops here at index 1, moves on to 3 and is inserted
  // before the 2. With 9, 5, empty, 2 it takes the empty slot at index 2.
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
  // A search for null would match an empty slot, so the object itself is tested as well.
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

XQObject* XQObjectManager::FindObjectOfType(int type, int n) const {
  for (XQObject* object : m_objects) {
    // The count drops on matching objects alone: n = 1 passes over the first match and returns the
    // second.
    if (object && object->m_type == type && n-- == 0) return object;
  }
  return nullptr;
}

void XQObjectManager::Update(float dt, const XQVector3& position) {
  static_cast<void>(position);
  // An object's update may add objects (the array grows) but the loop reads
  // the array by index each time, so no iterator is invalidated.
  for (std::size_t i = 0; i < m_objects.size(); ++i) {
    if (m_objects[i]) m_objects[i]->Update(dt);
  }
}

void XQObjectManager::RenderPriorityRange(XQRenderer* renderer, int minPriority, int maxPriority) {
  // Starts from mode 0, so objects of mode 0 that are drawn first send no states.
  m_currentRenderingMode = 0;
  // The decrement inside the condition lets an unsigned index reach 0 and stop; an empty array
  // ends at once.
  for (std::size_t i = m_objects.size(); i-- > 0;) {
    XQObject* object = m_objects[i];
    if (!object || object->m_renderingPriority < minPriority || object->m_renderingPriority > maxPriority)
      continue;
    if (object->m_renderingMode != m_currentRenderingMode) {
      m_currentRenderingMode = object->m_renderingMode;
      const bool modeOne = m_currentRenderingMode == 1;
      if (renderer) {
        renderer->SetRenderState(10, modeOne ? 2 : 5);
        renderer->SetRenderState(11, modeOne ? 2 : 6);
        renderer->SetRenderState(8, modeOne ? 0 : 1);
      }
    }
    object->Render(renderer);
    if (object->m_type < 4 || object->m_type > 6) object->PostRender(renderer);
  }
}

XQObjectManager::~XQObjectManager() = default;

void XQObjectManager::SetLightManager(std::unique_ptr<XQLightManagerForSets> lightManager) {
  // A null argument is allowed and drops the current light manager.
  if (lightManager) lightManager->SetObjectManager(this);
  m_lightManager = std::move(lightManager);
}
