/*
 * Keeps sets of identical sound clones and lends them out by owner id. A pool passes updates,
 * pauses, resumes and gains on to its entries, and each entry applies them to its clones. An
 * in-use mark per slot ties this together: Acquire sets it, Update clears it once the clone is
 * inactive, and the other operations choose clones by it. Update must therefore run regularly, or
 * finished clones stay taken and the entry runs dry.
 */
#include "xq/audio/XQAudioEffectPool.h"

#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

// A maximum below 1 is raised to 1 so that slot 0 exists for the prototype. The arrays are sized
// once to the maximum, and slots below m_created hold a clone.
XQAudioEffectEntry::XQAudioEffectEntry(const char* name, std::unique_ptr<XQAudioEffect> prototype,
                                       std::int32_t maximum, std::int32_t createdNow)
    : m_maximum(maximum < 1 ? 1 : maximum),
      m_clones(static_cast<std::size_t>(m_maximum)),
      m_inUse(static_cast<std::size_t>(m_maximum), 0),
      m_name(name ? name : "") {
  m_clones[0] = std::move(prototype);
  m_created = m_clones[0] ? 1 : 0;
  if (createdNow > m_maximum) createdNow = m_maximum;
  // The test of m_created against i ends the loop at once without a prototype, where it is 0 and i
  // is 1. With createdNow 3, slots 1 and 2 are filled and m_created ends at 3.
  for (std::int32_t i = 1; i < createdNow && m_created == i; ++i) {
    m_clones[static_cast<std::size_t>(i)] = m_clones[0]->Clone();
    if (!m_clones[static_cast<std::size_t>(i)]) {
      XQFatalError(__FILE__, __LINE__, "Can't clone effect %s %d times", m_name.GetText(), createdNow);
      break;
    }
    ++m_created;
  }
}

XQAudioEffectEntry::~XQAudioEffectEntry() = default;

// Free clones are reused from the lowest slot up before a new one is made, so the number of clones
// follows the largest number in use at once.
XQAudioEffect* XQAudioEffectEntry::Acquire(XQAudioEffectOwnerId id) {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] != 0) continue;
    m_inUse[slot] = 1;
    m_clones[slot]->SetOwnerId(id);
    return m_clones[slot].get();
  }
  // Without a prototype there is nothing to clone, and at the maximum there is no slot left.
  if (m_created == 0 || m_created >= m_maximum) return nullptr;
  const auto slot = static_cast<std::size_t>(m_created);
  m_clones[slot] = m_clones[0]->Clone();
  // The count and the mark are still untouched here, so a later call tries the same slot again.
  if (!m_clones[slot]) return nullptr;
  m_inUse[slot] = 1;
  ++m_created;
  m_clones[slot]->SetOwnerId(id);
  return m_clones[slot].get();
}

// An owner may hold several clones; the lowest slot wins. A finished clone is still found until
// the next Update.
XQAudioEffect* XQAudioEffectEntry::FindPlaying(XQAudioEffectOwnerId id) const {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] != 0 && m_clones[slot]->GetOwnerId() == id) return m_clones[slot].get();
  }
  return nullptr;
}

void XQAudioEffectEntry::Update(float dt) {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] == 0) continue;
    m_clones[slot]->Update(dt);
    // Tested after the clone's own update, so one that ends in this step is free for the next
    // Acquire.
    if (!m_clones[slot]->IsActive()) m_inUse[slot] = 0;
  }
}

// The in-use marks are left as they are, which is how ResumeAll later reaches the same clones.
void XQAudioEffectEntry::PauseAll() {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] != 0) {
      m_clones[slot]->Pause();
    } else {
      m_clones[slot]->Stop();
    }
  }
}

void XQAudioEffectEntry::ResumeAll() {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] != 0) m_clones[slot]->Resume();
  }
}

// Acquire sets no group gain, so a clone taken after this call keeps its earlier one until the
// next call.
void XQAudioEffectEntry::SetGain(float gain) {
  for (std::int32_t i = 0; i < m_created; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (m_inUse[slot] != 0) m_clones[slot]->SetGroupGain(gain);
  }
}

// Counts marks, not audible sound: paused clones count too.
std::int32_t XQAudioEffectEntry::CountPlaying() const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < m_created; ++i) count += m_inUse[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
  return count;
}

XQAudioEffectPool::XQAudioEffectPool() = default;
XQAudioEffectPool::~XQAudioEffectPool() = default;

// A null text matches no pool, not even one without a name.
bool XQAudioEffectPool::IsNamed(const char* text) const {
  return text && XQStringsEqualNoCase(m_name.GetText(), text);
}

bool XQAudioEffectPool::HasEffect(const char* name) const {
  return FindEntryByName(name) != nullptr;
}

std::int32_t XQAudioEffectPool::CountPlaying() const {
  std::int32_t count = 0;
  for (const auto& entry : m_entries) count += entry->CountPlaying();
  return count;
}

void XQAudioEffectPool::Update(float dt) {
  for (const auto& entry : m_entries) entry->Update(dt);
}

void XQAudioEffectPool::DebugDraw(XQRendererQy* renderer, const XQVector3& listenerPoint) {
  if (!renderer) return;
  const XQColour colour(255, 255, 0, 255);
  for (const auto& entry : m_entries) {
    for (std::int32_t i = 0; i < entry->GetCreatedCount(); ++i) {
      if (!entry->IsInUse(i)) continue;
      XQAudioEffect* effect = entry->GetClone(i);
      // An effect without a position is marked at the listener point instead.
      const XQVector3 at = effect->IsPositional() ? effect->GetPosition() : listenerPoint;
      renderer->DrawAxes(at, XQMatrix4::GetIdentity(), 0.2f, colour);
    }
  }
}

void XQAudioEffectPool::PauseAll() {
  for (const auto& entry : m_entries) entry->PauseAll();
}

void XQAudioEffectPool::ResumeAll() {
  for (const auto& entry : m_entries) entry->ResumeAll();
}

void XQAudioEffectPool::SetGain(float gain) {
  for (const auto& entry : m_entries) entry->SetGain(gain);
}

// The same name can occur once per surface type; the entry added first is returned, whatever its
// surface.
XQAudioEffectEntry* XQAudioEffectPool::FindEntryByName(const char* name) const {
  if (!name) return nullptr;
  for (const auto& entry : m_entries) {
    if (XQStringsEqualNoCase(entry->GetName().GetText(), name)) return entry.get();
  }
  return nullptr;
}
