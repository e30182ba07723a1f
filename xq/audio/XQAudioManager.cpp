/*
 * Keeps the registered sounds, the pending environment values and the two effect folders.
 * Registering, removing and looking up match a sound by type key and id together, not by address.
 * The table holds plain pointers and deletes nothing, so a sound must be unregistered before it is
 * destroyed. SetEnvironmentParameter only stores a value and marks the change; the next Update
 * passes the whole set to ApplyEnvironment.
 */
#include "xq/audio/XQAudioManager.h"

#include "xq/audio/XQAudioObject.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"

namespace {

// The value truncated to an integer; values beyond the 32-bit range (and
// not-a-number) give 0.
float Truncated(float value) {
  // Not-a-number fails both comparisons, so negating the range test catches it too, ahead of a
  // cast that would be undefined.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0.0f;
  return static_cast<float>(static_cast<std::int32_t>(value));
}

}  // namespace

char XQAudioManager::ms_effectDirectory[kMaxDirectory] = {};
char XQAudioManager::ms_secondaryEffectDirectory[kMaxDirectory] = {};

void XQAudioManager::Update(float /*dt*/) {
  if (!m_environmentChanged) return;
  ApplyEnvironment(m_environment);
  m_environmentChanged = false;
}

void XQAudioManager::RegisterObject(XQAudioObject* object) {
  if (!object || IsObjectRegistered(object->GetTypeKey(), object->GetId())) return;
  for (XQAudioObject*& slot : m_objects) {
    // Slots emptied by UnregisterObject are refilled before the table grows.
    if (!slot) {
      slot = object;
      return;
    }
  }
  m_objects.push_back(object);
}

void XQAudioManager::UnregisterObject(XQAudioObject* object) {
  if (!object) return;
  for (XQAudioObject*& slot : m_objects) {
    if (slot && slot->GetTypeKey() == object->GetTypeKey() && slot->GetId() == object->GetId()) {
      // Emptied, not erased, so the other entries keep their places; loops that read the entries
      // must therefore skip nulls.
      slot = nullptr;
      return;
    }
  }
}

bool XQAudioManager::IsObjectRegistered(std::uint32_t typeKey, std::int32_t id) {
  return FindObject(typeKey, id) != nullptr;
}

XQAudioObject* XQAudioManager::FindObject(std::uint32_t typeKey, std::int32_t id) {
  for (XQAudioObject* object : m_objects) {
    if (object && object->GetTypeKey() == typeKey && object->GetId() == id) return object;
  }
  return nullptr;
}

std::uint32_t XQAudioManager::GetWaveMemoryUsed() {
  std::uint32_t bytes = 0;
  for (const XQAudioObject* object : m_objects) {
    if (object) bytes += object->GetSampleMemorySize();
  }
  return bytes;
}

void XQAudioManager::SetEnvironmentParameter(std::int32_t index, float value) {
  m_environmentChanged = true;
  if (index < 0 || index >= XQAudioEnvironment::kCount) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "false");
    return;
  }
  auto& slot = m_environment.values[static_cast<std::size_t>(index)];
  // An integer field given 2.7 keeps 2.0; another field keeps 2.7.
  slot = XQAudioEnvironment::IsInteger(index) ? Truncated(value) : value;
}

void XQAudioManager::SetEffectDirectory(const char* directory) {
  XQFormat(ms_effectDirectory, sizeof ms_effectDirectory, "%s", directory);
}

void XQAudioManager::SetSecondaryEffectDirectory(const char* directory) {
  XQFormat(ms_secondaryEffectDirectory, sizeof ms_secondaryEffectDirectory, "%s", directory);
}
