/*
 * Keeps a load's progress in two atomic counts and two plain strings, which can be copied out and
 * written back around a nested load.
 */
#include "engine/core/QyElementProgress.h"

void QyElementProgress::Begin(std::uint32_t count, const char* name) {
  // Relaxed stores set no order between the counts, so a polling thread may briefly pair a new one
  // with an old one.
  m_uiElementsBuilt.store(0, std::memory_order_relaxed);
  m_uiElementCount.store(count, std::memory_order_relaxed);
  m_strLoadingName = (name && name[0]) ? name : "NoName";
}

void QyElementProgress::ElementBuilt(std::uint32_t built, const QyString& text) {
  m_uiElementsBuilt.store(built, std::memory_order_relaxed);
  m_strLastElementText = text;
}

QyElementProgress::Snapshot QyElementProgress::Save() const {
  return Snapshot{GetElementCount(), GetElementsBuilt(), m_strLastElementText, m_strLoadingName};
}

void QyElementProgress::Restore(const Snapshot& snapshot) {
  m_uiElementCount.store(snapshot.m_uiCount, std::memory_order_relaxed);
  m_uiElementsBuilt.store(snapshot.m_uiBuilt, std::memory_order_relaxed);
  m_strLastElementText = snapshot.m_strLastElementText;
  m_strLoadingName = snapshot.m_strLoadingName;
}
