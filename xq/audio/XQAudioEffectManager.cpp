/*
 * Owns the pools of sound effects and passes play requests, gain changes, pauses and updates on to
 * them. A play request looks for the first pool that holds the effect, takes an instance from it,
 * starts it and sets its parameters and gain; later calls find that instance again by name, owner
 * and surface. Destroying a pool leaves an empty slot in the list for the next pool, so code that
 * walks the list has to expect null. Surface types are copied into a pool when it is made and must
 * therefore be registered before.
 */
#include "xq/audio/XQAudioEffectManager.h"

#include <algorithm>

#include "xq/audio/XQAudioEffectPoolForSurfaceTypes.h"
#include "xq/audio/XQAudioEffectPositionLink.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/maths/XQMaths.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// The distance of the debug marker ahead of the listener.
constexpr float kDebugMarkerDistance = 3.5f;

// Corrects the level before converting it, so callers pass the uncorrected dB value.
float GainOf(float dB) {
  return XQDecibelsToGain(XQAudioEffectManager::CorrectAttenuation(dB));
}

}  // namespace

// Takes off an amount that depends on the range and stops at 0: 4 becomes 2.5, 6 becomes 3.5 and
// 10 becomes 6.7. Input below 1.5, negative values included, gives 0.
float XQAudioEffectManager::CorrectAttenuation(float dB) {
  float corrected = 0.0f;
  if (dB < 6.0f) {
    corrected = dB - 1.5f;
  } else if (dB < 10.0f) {
    corrected = dB - 2.5f;
  } else {
    corrected = dB - 3.3f;
  }
  return corrected < 0.0f ? 0.0f : corrected;
}

XQAudioEffectManager::XQAudioEffectManager() {
  // Gives DrawDebug a defined listener before the first UpdateWithListener.
  m_listener.SetIdentity();
  SetMasterGain(1.0f);
  SetDefaultGain(1.0f);
}

XQAudioEffectManager::~XQAudioEffectManager() {
  // The pools go first, so that their effects are gone before the position links those effects can
  // point to.
  DestroyAllPools();
  m_surfaceNames.clear();
  m_surfaceNumbers.clear();
  // Links should have been freed by their users by now. One still in use is reported and, if the
  // reporter returns, freed before it is destroyed.
  for (auto& link : m_positionLinks) {
    if (!link->IsFree()) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "link->IsFree()");
      link->Free();
    }
  }
}

// The manager can be used again afterwards: the surface table is back to its single starting
// entry, and position links are left alone.
void XQAudioEffectManager::Shutdown() {
  DestroyAllPools();
  ClearSurfaceTypes();
}

std::int32_t XQAudioEffectManager::DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) {
  if (!GetDebugDisplay() || !renderer) return y;
  // The marker lies 3.5 units from the listener along its `at` direction, and the pools get the
  // same point for their own drawing.
  XQVector3 ahead(m_listener.at.x * kDebugMarkerDistance, m_listener.at.y * kDebugMarkerDistance,
                  m_listener.at.z * kDebugMarkerDistance);
  const XQVector3 point(m_listener.pos.x + ahead.x, m_listener.pos.y + ahead.y, m_listener.pos.z + ahead.z);
  const XQColour colour(255, 255, 255, 255);
  renderer->DrawAxes(point, XQMatrix4::GetIdentity(), 0.2f, colour);
  for (const auto& pool : m_pools) {
    if (pool) pool->DebugDraw(renderer, point);
  }
  // Both stay 0 when there is no platform or audio manager, so the text is still drawn.
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  if (XQPlatform* platform = XQPlatform::FindPlatform()) {
    if (XQAudioManager* manager = platform->GetAudioSystem()->GetAudioManager()) {
      used = manager->GetWaveMemoryUsed();
      free = manager->GetWaveMemoryFree();
    }
  }
  char text[64];
  // The division drops the remainder: 2047 bytes are shown as 1 KB.
  XQFormat(text, sizeof text, "   wave ram used (KB): %d", static_cast<std::int32_t>(used / 1024));
  renderer->DrawText(x, y, colour, text, 1.0f);
  XQFormat(text, sizeof text, "   wave ram free(KB): %d", static_cast<std::int32_t>(free / 1024));
  renderer->DrawText(x, y + 15, colour, text, 1.0f);
  XQFormat(text, sizeof text, "   effects playing: %d", CountPlayingEffects());
  renderer->DrawText(x, y + 30, colour, text, 1.0f);
  return y + 30;
}

void XQAudioEffectManager::UpdateFadeGain() {
  // The base class has to work out the fade first; otherwise the pools would be given the gain
  // from before this change. CreatePool sets no gain, so a new pool gets the manager's gain at the
  // next call.
  XQAudioSubsystem::UpdateFadeGain();
  const float gain = GetAppliedGain();
  for (const auto& pool : m_pools) {
    if (pool) pool->SetGain(gain);
  }
}

// Pauses instead of stopping, so that EnterFadingUp can resume the same effects.
void XQAudioEffectManager::EnterDown() {
  for (const auto& pool : m_pools) {
    if (pool) pool->PauseAll();
  }
}

void XQAudioEffectManager::EnterFadingUp() {
  for (const auto& pool : m_pools) {
    if (pool) pool->ResumeAll();
  }
}

void XQAudioEffectManager::EnterStopped() {
  StopAll();
}

// With the same effect in several pools, the lowest slot wins. That need not be the oldest pool,
// because CreatePool refills emptied slots.
XQAudioEffectPool* XQAudioEffectManager::FindPoolWithEffect(const char* name) const {
  for (const auto& pool : m_pools) {
    if (pool && pool->GetKind() == XQAudioEffectPool::kKindSurfaceTypes && pool->HasEffect(name))
      return pool.get();
  }
  return nullptr;
}

// Stricter than FindPoolWithEffect: the pool must have an entry for this name on this surface.
XQAudioEffectPoolForSurfaceTypes* XQAudioEffectManager::FindPoolWithEntry(const char* name,
                                                                          std::int32_t surface) const {
  for (const auto& pool : m_pools) {
    if (!pool || pool->GetKind() != XQAudioEffectPool::kKindSurfaceTypes) continue;
    // The kind was checked just above, which is what makes this cast valid.
    auto* surfaces = static_cast<XQAudioEffectPoolForSurfaceTypes*>(pool.get());
    if (surfaces->FindEntry(name, surface)) return surfaces;
  }
  return nullptr;
}

XQAudioEffect* XQAudioEffectManager::Play(XQAudioEffectPool* pool, const char* name, XQAudioEffectOwnerId id,
                                          std::int32_t surface, float parameter1, float parameter2, float dB,
                                          bool reuse) {
  if (!pool) return nullptr;
  // With `reuse`, an instance already playing for the same name, owner and surface is started
  // again; without it, or when none is found, a new one is requested from the pool. The result is
  // null when the pool has none to give, so callers must check it.
  XQAudioEffect* effect = reuse ? pool->FindPlaying(name, id, surface) : nullptr;
  if (!effect) effect = pool->Acquire(name, id, surface);
  if (!effect) return nullptr;
  effect->Start(0);
  effect->SetParameter1(parameter1);
  effect->SetParameter2(parameter2);
  effect->SetGain(GainOf(dB));
  return effect;
}

XQAudioEffect* XQAudioEffectManager::PlayEffect(const char* name, XQAudioEffectOwnerId id, float parameter1,
                                                float parameter2, float dB, bool reuse) {
  return Play(FindPoolWithEffect(name), name, id, 0, parameter1, parameter2, dB, reuse);
}

XQAudioEffect* XQAudioEffectManager::PlaySurfaceEffect(const char* name, XQAudioEffectOwnerId id,
                                                       std::int32_t surface, float parameter1,
                                                       float parameter2, float dB, bool reuse) {
  XQAudioEffectPool* pool = FindPoolWithEntry(name, surface);
  // Without an entry for this surface the effect is played as a plain one, that is with surface 0.
  if (!pool) return PlayEffect(name, id, parameter1, parameter2, dB, reuse);
  return Play(pool, name, id, surface, parameter1, parameter2, dB, reuse);
}

// Looks under surface 0, where PlayEffect puts its effects. The calls that fade an effect or
// change its parameters go through here, so they reach effects played that way.
XQAudioEffect* XQAudioEffectManager::FindPlayingEffect(const char* name, XQAudioEffectOwnerId id) const {
  XQAudioEffectPool* pool = FindPoolWithEffect(name);
  return pool ? pool->FindPlaying(name, id, 0) : nullptr;
}

bool XQAudioEffectManager::IsEffectPlaying(const char* name, XQAudioEffectOwnerId id) {
  XQAudioEffect* effect = FindPlayingEffect(name, id);
  return effect && effect->IsPlaying();
}

bool XQAudioEffectManager::FadeEffect(const char* name, XQAudioEffectOwnerId id, float dB, float seconds) {
  XQAudioEffect* effect = FindPlayingEffect(name, id);
  // False both when no such effect is found and when it cannot fade. The target is corrected in
  // the same way as the level given to PlayEffect.
  return effect && effect->FadeTo(GainOf(dB), seconds);
}

void XQAudioEffectManager::SetEffectParameters(const char* name, XQAudioEffectOwnerId id, float parameter1,
                                               float parameter2, float gain) {
  XQAudioEffect* effect = FindPlayingEffect(name, id);
  if (!effect) return;
  effect->SetParameter1(parameter1);
  effect->SetParameter2(parameter2);
  // This gain is applied as it is, unlike the dB values of PlayEffect and FadeEffect, which are
  // corrected and converted first.
  effect->SetGain(gain);
}

bool XQAudioEffectManager::IsSurfaceEffectPlaying(const char* name, XQAudioEffectOwnerId id,
                                                  std::int32_t surface) {
  XQAudioEffectPool* pool = FindPoolWithEffect(name);
  XQAudioEffect* effect = pool ? pool->FindPlaying(name, id, surface) : nullptr;
  return effect && effect->IsPlaying();
}

XQAudioEffectPositionLink* XQAudioEffectManager::FindPositionLink(std::intptr_t handle) {
  for (const auto& link : m_positionLinks) {
    if (link->GetObjectHandle() == handle) return link.get();
  }
  return nullptr;
}

// The link returned is still free: until the caller puts it to use, another call can return the
// same one. Links are held by pointer, so their addresses stay valid while the list grows.
XQAudioEffectPositionLink* XQAudioEffectManager::AllocatePositionLink() {
  for (const auto& link : m_positionLinks) {
    if (link->IsFree()) return link.get();
  }
  m_positionLinks.push_back(std::make_unique<XQAudioEffectPositionLink>());
  return m_positionLinks.back().get();
}

void XQAudioEffectManager::DestroyPool(XQAudioEffectPool* pool) {
  if (!pool) return;
  for (auto& slot : m_pools) {
    if (slot.get() == pool) {
      // The slot is emptied, not erased, and CreatePool can fill it again. Pointers to this pool
      // held elsewhere are invalid from here on; a pool that is not in the list is ignored.
      slot.reset();
      return;
    }
  }
}

void XQAudioEffectManager::DestroyPoolByName(const char* name) {
  // An unknown name gives null, which DestroyPool ignores. If several pools share the name, one
  // call removes the first.
  DestroyPool(FindPool(name));
}

void XQAudioEffectManager::DestroyAllPools() {
  for (auto& slot : m_pools) slot.reset();
}

XQAudioEffectPool* XQAudioEffectManager::FindPool(const char* name) {
  for (const auto& pool : m_pools) {
    if (pool && pool->IsNamed(name)) return pool.get();
  }
  return nullptr;
}

std::int32_t XQAudioEffectManager::GetSurfaceTypeIndex(const char* /*surfaceName*/) {
  return 0;
}

void XQAudioEffectManager::AddSurfaceType(const char* surfaceName, std::int32_t number) {
  XQ_ASSERT(surfaceName);
  if (!surfaceName) return;
  // The text is copied, so the caller's string need not outlive the call.
  auto copy = std::make_unique<std::string>(surfaceName);
  for (std::size_t i = 0; i < m_surfaceNames.size(); ++i) {
    if (!m_surfaceNames[i]) {
      m_surfaceNames[i] = std::move(copy);
      // Name and number share an index across the two lists, so both must be changed together.
      m_surfaceNumbers[i] = number;
      return;
    }
  }
  m_surfaceNames.push_back(std::move(copy));
  m_surfaceNumbers.push_back(number);
}

void XQAudioEffectManager::ClearSurfaceTypes() {
  m_surfaceNames.clear();
  m_surfaceNumbers.clear();
  // Leaves one entry at index 0 with number 0, so the table is not empty after a clear.
  AddSurfaceType("", 0);
}

// The index is not checked and must lie between 0 and the number of entries less one. The text
// returned lives until the surface types are cleared or the manager is destroyed.
const char* XQAudioEffectManager::GetSurfaceTypeName(std::int32_t index) const {
  const auto& name = m_surfaceNames[static_cast<std::size_t>(index)];
  return name ? name->c_str() : nullptr;
}

void XQAudioEffectManager::UpdateWithListener(const XQMatrix4& listener, float dt) {
  // The order matters: the subsystem's own state first, then the new listener, then the links, and
  // the pools last, so that they work with what the links changed in this frame.
  Update(dt);
  m_listener = listener;
  for (const auto& link : m_positionLinks) link->Update();
  for (const auto& pool : m_pools) {
    if (pool) pool->Update(dt);
  }
}

std::int32_t XQAudioEffectManager::CountPlayingEffects() {
  std::int32_t count = 0;
  for (const auto& pool : m_pools) {
    if (pool) count += pool->CountPlaying();
  }
  return count;
}

XQAudioEffectPoolForSurfaceTypes* XQAudioEffectManager::CreatePool(const std::vector<std::string>& names,
                                                                   const char* poolName) {
  auto pool = std::make_unique<XQAudioEffectPoolForSurfaceTypes>();
  // The surface types go in before the effects are loaded. Types registered later do not reach
  // this pool.
  for (std::size_t i = 0; i < m_surfaceNames.size(); ++i) {
    if (m_surfaceNames[i]) pool->AddSurfaceType(m_surfaceNames[i]->c_str(), m_surfaceNumbers[i]);
  }
  pool->LoadEffects(names);
  XQ_ASSERT(poolName);
  pool->SetName(poolName);
  // Kept because `pool` is empty once it has been moved into the list. The manager stays the
  // owner; the caller just borrows the pointer.
  XQAudioEffectPoolForSurfaceTypes* made = pool.get();
  for (auto& slot : m_pools) {
    if (!slot) {
      slot = std::move(pool);
      return made;
    }
  }
  m_pools.push_back(std::move(pool));
  return made;
}

XQAudioEffectPoolForSurfaceTypes* XQAudioEffectManager::CreatePoolFromNamedData(
    const XQNamedDataValue& value) {
  std::vector<std::string> names;
  const bool isText = value.GetType() == XQ_NDT_STRING || value.GetType() == XQ_NDT_MUTABLE_STRING;
  // The marker for a single value has to be ruled out before the element count is used as a loop
  // limit. Null elements are skipped, so an array of three with one null gives two names.
  if (isText && value.GetNumElements() != XQNDS_NOT_AN_ARRAY) {
    for (std::int32_t i = 0; i < value.GetNumElements(); ++i) {
      const char* name = value.GetString(i);
      if (name) names.emplace_back(name);
    }
  } else if (isText) {
    if (const char* name = value.GetString()) names.emplace_back(name);
  }
  // A value that is not text still makes a pool, with no effects in it. A missing name becomes an
  // empty one, because CreatePool asserts that it gets a name.
  return CreatePool(names, value.GetName() ? value.GetName() : "");
}
