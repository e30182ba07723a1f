#include "xq/animation/XQAnimationController.h"

#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/util/XQSaveItemsT.h"

XQAnimationController::XQAnimationController(XQModel* model, std::uint32_t maxNumberOfEntries)
    : m_entries(new XQAnimationControllerEntry*[maxNumberOfEntries]()),
      m_model(model),
      m_maxNumberOfEntries(maxNumberOfEntries) {}

XQAnimationController::~XQAnimationController() {
  for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) delete m_entries[i];
  delete[] m_entries;
}

void XQAnimationController::RemoveAllEntries() {
  for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) {
    delete m_entries[i];
    m_entries[i] = nullptr;
  }
  m_numberOfEntries = 0;
}

XQAnimationControllerEntry* XQAnimationController::NewEntry() {
  return new XQAnimationControllerEntry(m_model);
}

XQSaveItems& XQAnimationController::GetSaveItems() {
  using Controller = XQAnimationController;
  using Items = XQSaveItemsT<Controller>;
  static Items items(nullptr, "XQAnimationController");
  if (!items.HasItems()) {
    // The callback stands between the count and the array it rebuilds.
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Controller::m_numberOfEntries, "m_numberOfEntries", -1);
    items.AddLoadCallbackItem(&Controller::CreateEntriesAfterLoad,
                              "AnimationControllerCreateAnimationControllerEntries(LoadCallback)", -1);
    items.AddHeapObjPtrArrItem(&Controller::m_entries, &Controller::m_numberOfEntries, "m_entries(HeapArray)",
                               -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Controller::m_paused, "m_paused", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Controller::m_handleAssigner, "m_handleAssigner", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Controller::m_timeIncrementAtLastEvaluate,
                                             "m_timeIncrementAtLastEvaluate", -1);
  }
  return items;
}

bool XQAnimationController::CreateEntriesAfterLoad(const XQSaveItemsReadContext& /*context*/) {
  if (m_numberOfEntries > m_maxNumberOfEntries) {
    std::uint32_t held = 0;
    while (held < m_maxNumberOfEntries && m_entries[held]) ++held;
    m_numberOfEntries = held;
    return false;
  }
  for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) {
    delete m_entries[i];
    m_entries[i] = nullptr;
  }
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i) m_entries[i] = NewEntry();
  return true;
}
