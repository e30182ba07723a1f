#include "xq/animation/XQAnimationManager.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

void XQAnimationManager::Update(float /*frameTime*/) {}

void XQAnimationManager::LoadTaggedAnimations(const char* /*fileName*/, TaggedAnimationCallback /*callback*/,
                                              XQLogicObject* /*logicObject*/) {}

XQAnimation* XQAnimationManager::GetAnimation(const char* /*name*/) {
  return nullptr;
}

XQAnimationManager::CachedFile* XQAnimationManager::Find(std::vector<CachedFile>& files,
                                                         const char* fileName) {
  if (!fileName) return nullptr;
  const std::uint32_t hash = XQHashStr::Hash(fileName);
  for (CachedFile& file : files) {
    if (file.hash == hash) return &file;
  }
  return nullptr;
}

std::int32_t XQAnimationManager::GetCachedFlags(const char* fileName) {
  const CachedFile* file = Find(m_cached, fileName);
  return file ? file->flags : 0;
}

void XQAnimationManager::RemoveAnimation(const char* fileName) {
  for (std::vector<CachedFile>* files : {&m_cached, &m_onDemand}) {
    if (CachedFile* file = Find(*files, fileName)) {
      files->erase(files->begin() + (file - files->data()));
      return;
    }
  }
}

void XQAnimationManager::SetAnimationFlags(const char* fileName, std::int32_t flags) {
  CachedFile* file = Find(m_cached, fileName);
  if (!file) return;
  if (flags == 0) {
    XQFatalError(__FILE__, __LINE__,
                 "SetAnimationFlags(%s) cannot change a cached animation to %s - please purge animation.",
                 fileName, GetFlagsName(flags));
    return;
  }
  file->flags = flags;
}

void XQAnimationManager::CacheAnimation(const char* fileName, std::int32_t flags) {
  if (!fileName) return;
  std::vector<CachedFile>& files = flags == 0 ? m_onDemand : m_cached;
  if (CachedFile* file = Find(files, fileName)) {
    file->flags = flags;
    return;
  }
  files.push_back(CachedFile{XQHashStr::Hash(fileName), fileName, flags});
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
