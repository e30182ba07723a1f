#include "xq/animation/XQAnimationManager.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

void XQAnimationManager::Update(float /*frameTime*/) {}

void XQAnimationManager::LoadTaggedAnimations(const char* /*fileName*/, TaggedAnimationCallback /*callback*/,
                                              XQLogicObject* /*logicObject*/) {}

XQAnimation* XQAnimationManager::GetAnimation(const char* /*name*/) {
  return nullptr;
}

std::int32_t XQAnimationManager::GetCachedFlags(const char* fileName) {
  if (!fileName) return 0;
  const auto found = m_cached.find(XQHashStr::Hash(fileName));
  return found == m_cached.end() ? 0 : found->second.flags;
}

void XQAnimationManager::RemoveAnimation(const char* fileName) {
  if (!fileName) return;
  const std::uint32_t hash = XQHashStr::Hash(fileName);
  if (m_cached.erase(hash) == 0) m_onDemand.erase(hash);
}

void XQAnimationManager::SetAnimationFlags(const char* fileName, std::int32_t flags) {
  if (!fileName) return;
  const auto found = m_cached.find(XQHashStr::Hash(fileName));
  if (found == m_cached.end()) return;
  if (flags == 0) {
    XQFatalError(__FILE__, __LINE__,
                 "SetAnimationFlags(%s) cannot change a cached animation to %s - please purge animation.",
                 fileName, GetFlagsName(flags));
    return;
  }
  found->second.flags = flags;
}

void XQAnimationManager::CacheAnimation(const char* fileName, std::int32_t flags) {
  if (!fileName) return;
  Files& files = flags == 0 ? m_onDemand : m_cached;
  files[XQHashStr::Hash(fileName)] = CachedFile{fileName, flags};
}

const char* XQAnimationManager::GetFlagsName(std::int32_t flags) {
  switch (flags) {
    case 0:
      return "ON DEMAND";
    case 1:
      return "CACHE";
    case 2:
      return "CACHE LOCK";
    case 3:
      return "CACHE ONCE";
    default:
      return "UNKNOWN";
  }
}
