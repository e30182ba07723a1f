/*
 * Keeps a packed array of owned entries and drives the instance in each. A new entry first gets a
 * handle and a hold on its animation, then an instance started with the entry's delay. Update
 * advances the instances, drops finished ones and ends with OnUpdated, where a subclass can act on
 * the result. Indices shift when an entry is removed, so callers keep handles and look them up. On
 * load, a callback turns the restored count into blank entries, the array item fills them, and a
 * last callback takes the holds.
 */
#include "xq/animation/XQAnimationController.h"

#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQGetAnimation.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQAnimationController::XQAnimationController(XQModel* model, std::uint32_t maxNumberOfEntries)
    : m_model(model) {
  SetMaxEntries(maxNumberOfEntries);
}

XQAnimationController::~XQAnimationController() {
  RemoveAllEntries();
  // Every slot is null by now, so this only frees the array itself.
  SetMaxEntries(0);
}

void XQAnimationController::SetMaxEntries(std::uint32_t n) {
  if (m_entries) {
    for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) delete m_entries[i];
    delete[] m_entries;
  }
  m_entries = nullptr;
  m_maxNumberOfEntries = 0;
  m_numberOfEntries = 0;
  if (n > 0) {
    // The trailing parentheses set every slot to null; the loops over the full capacity rely on
    // that when they delete slots that were never filled.
    m_entries = new XQAnimationControllerEntry*[n]();
    XQ_ASSERT(m_entries);
    m_maxNumberOfEntries = n;
  }
}

void XQAnimationController::RemoveAllEntries() {
  for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) {
    delete m_entries[i];
    m_entries[i] = nullptr;
  }
  m_numberOfEntries = 0;
  m_paused = 0;
  // Numbering restarts at 1 with the next entry, so handles taken before this call must be dropped
  // by whoever kept them.
  m_handleAssigner = 0;
  m_timeIncrementAtLastEvaluate = 0.0f;
}

std::uint32_t XQAnimationController::AddEntry(XQAnimationControllerEntry* entry) {
  XQ_ASSERT(m_numberOfEntries < m_maxNumberOfEntries);
  if (m_numberOfEntries >= m_maxNumberOfEntries) {
    // Ownership passes to the controller even on refusal. The index returned then equals the
    // capacity, which is not a valid slot.
    delete entry;
    return m_numberOfEntries;
  }
  // Zero means no handle, so it is skipped both for the first entry and after the counter wraps
  // past 0xFFFFFFFF.
  if (m_handleAssigner == 0) m_handleAssigner = 1;
  entry->m_handle = m_handleAssigner++;
  entry->HoldAnimation();
  m_entries[m_numberOfEntries] = entry;
  return m_numberOfEntries++;
}

std::uint32_t XQAnimationController::AddEntryWithInstance(XQAnimationControllerEntry* entry) {
  const std::uint32_t before = m_numberOfEntries;
  AddEntry(entry);
  // AddEntry returns an index either way, so the unchanged count is what reveals a refusal.
  if (m_numberOfEntries == before) return 0;  // refused: the entry is gone
  CreateEntryInstance(entry);
  return entry->m_handle;
}

void XQAnimationController::RemoveEntry(std::uint32_t i) {
  XQ_ASSERT(i < m_numberOfEntries);
  if (i >= m_numberOfEntries) return;
  XQ_ASSERT(m_entries[i]);
  delete m_entries[i];
  // Removing index 1 of 4 moves entries 2 and 3 to slots 1 and 2. Slot 3 is then cleared below, so
  // no entry is pointed at twice and a later sweep over the capacity cannot delete one again.
  for (std::uint32_t j = i + 1; j < m_numberOfEntries; ++j) m_entries[j - 1] = m_entries[j];
  --m_numberOfEntries;
  m_entries[m_numberOfEntries] = nullptr;
}

XQAnimationControllerEntry* XQAnimationController::FindEntry(std::uint32_t handle) const {
  if (handle == 0) return nullptr;
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i)
    if (m_entries[i] && m_entries[i]->m_handle == handle) return m_entries[i];
  return nullptr;
}

XQAnimationInstance* XQAnimationController::GetInstance(std::uint32_t handle) const {
  const XQAnimationControllerEntry* entry = FindEntry(handle);
  return entry ? entry->GetInstance() : nullptr;
}

XQAnimationControllerEntry* XQAnimationController::GetNewestEntryWithInstance() const {
  // The index runs one ahead of the slot it reads, so the unsigned counter can stop at 0 instead
  // of wrapping.
  for (std::uint32_t i = m_numberOfEntries; i > 0; --i)
    if (m_entries[i - 1] && m_entries[i - 1]->GetInstance()) return m_entries[i - 1];
  return nullptr;
}

void XQAnimationController::Pause() {
  if (m_paused) return;
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i)
    if (XQAnimationInstance* instance = m_entries[i]->GetInstance()) instance->Pause();
  m_paused = 1;
}

bool XQAnimationController::HasActiveLoopingAnimations() const {
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i) {
    const XQAnimationInstance* instance = m_entries[i]->GetInstance();
    if (instance && instance->m_looping &&
        (instance->m_status == XQ_ANIMATION_INSTANCE_PLAYING ||
         instance->m_status == XQ_ANIMATION_INSTANCE_WAITING))
      return true;
  }
  return false;
}

bool XQAnimationController::HasActiveNonLoopingAnimations(float step, float* overrun) const {
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i) {
    const XQAnimationInstance* instance = m_entries[i]->GetInstance();
    if (!instance || instance->m_looping) continue;
    // The overrun pointer goes to each non-looping instance in turn, and the search ends at the
    // first active one, so later instances are not asked.
    const XQAnimationInstanceStatus status = instance->GetStatusAfter(step, overrun);
    if (status == XQ_ANIMATION_INSTANCE_PLAYING || status == XQ_ANIMATION_INSTANCE_WAITING) return true;
  }
  return false;
}

int XQAnimationController::Update(float step) {
  // The step is recorded before the pause test, so a paused controller still reports the latest
  // one.
  m_timeIncrementAtLastEvaluate = step;
  if (m_paused) return 0;
  for (std::uint32_t i = 0; i < m_numberOfEntries;) {
    XQAnimationInstance* instance = m_entries[i]->GetInstance();
    if (!instance) {
      ++i;
      continue;
    }
    instance->Update(step);
    if (instance->GetStatusAfter(0.0f) == XQ_ANIMATION_INSTANCE_FINISHED) {
      // The index stays put because the next entry slides into it. With three entries and index 1
      // finished, the old entry 2 is now at index 1 and gets its update on the next pass;
      // advancing here would skip it.
      RemoveEntry(i);
    } else {
      ++i;
    }
  }
  OnUpdated();
  return 1;
}

std::uint32_t XQAnimationController::AddAnimation(XQAnimation* animation, float delay, bool looping) {
  if (!animation) return 0;
  XQAnimationControllerEntry* newEntry = NewEntry();
  XQ_ASSERT(newEntry);
  newEntry->m_animation = animation;
  newEntry->m_startTimeDelay = delay;
  newEntry->m_startAsLooping = looping ? 1u : 0u;
  return AddEntryWithInstance(newEntry);
}

std::uint32_t XQAnimationController::PlayAnimation(XQAnimation* animation, float delay, float /*blendTime*/,
                                                   bool looping) {
  return AddAnimation(animation, delay, looping);
}

std::uint32_t XQAnimationController::AddAnimation(const char* name, float delay, bool looping) {
  return AddAnimation(XQGetAnimation(name), delay, looping);
}

std::uint32_t XQAnimationController::PlayAnimation(const char* name, float delay, float blendTime,
                                                   bool looping) {
  return PlayAnimation(XQGetAnimation(name), delay, blendTime, looping);
}

void XQAnimationController::CreateEntryInstance(XQAnimationControllerEntry* entry) {
  XQAnimationInstance* instance = entry->m_animation->CreateInstance(m_model);
  entry->SetInstance(instance);
  // An entry whose animation gives no instance keeps its slot and handle. Update passes over it,
  // so it stays until it is removed explicitly.
  if (!instance) return;
  instance->SetLooping(entry->m_startAsLooping != 0);
  instance->Start(entry->m_startTimeDelay);
}

XQAnimationControllerEntry* XQAnimationController::NewEntry() {
  return new XQAnimationControllerEntry(m_model);
}

XQSaveItems& XQAnimationController::GetSaveItems() {
  using Controller = XQAnimationController;
  using Items = XQSaveItemsT<Controller>;
  static Items items(nullptr, "XQAnimationController");
  // The list is static and shared by all controllers; this test lets only the first call fill it,
  // so items are not appended twice.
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
    items.AddLoadCallbackItem(&Controller::HoldEntryAnimationsAfterLoad, "(LoadCallback)", -1);
  }
  return items;
}

bool XQAnimationController::CreateEntriesAfterLoad(const XQSaveItemsReadContext& /*context*/) {
  if (m_numberOfEntries > m_maxNumberOfEntries) {
    // The read has already overwritten the count, so it is recovered by counting filled slots from
    // index 0, which works because the array is packed. With capacity 4, two entries and a saved
    // count of 9, the count goes back to 2.
    std::uint32_t held = 0;
    while (held < m_maxNumberOfEntries && m_entries[held]) ++held;
    m_numberOfEntries = held;
    return false;
  }
  // The sweep covers the whole capacity because the count now describes the saved entries, not the
  // ones being deleted.
  for (std::uint32_t i = 0; i < m_maxNumberOfEntries; ++i) {
    delete m_entries[i];
    m_entries[i] = nullptr;
  }
  // NewEntry is virtual, so a subclass gets its own entry type here, and with it that type's save
  // list.
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i) m_entries[i] = NewEntry();
  return true;
}

// Runs after the entries have been read, since their animation pointers are not known when
// CreateEntriesAfterLoad makes them.
bool XQAnimationController::HoldEntryAnimationsAfterLoad(const XQSaveItemsReadContext& /*context*/) {
  for (std::uint32_t i = 0; i < m_numberOfEntries; ++i)
    if (m_entries[i]) m_entries[i]->HoldAnimation();
  return true;
}
