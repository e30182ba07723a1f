/*
 * Loads animations by name, keeps them in two packed arrays and holds their summed file sizes to
 * one budget. A request goes from hash lookup to file type and size, then to eviction and loading,
 * and last to registration, so room is made before memory is taken. Pointers, name hashes, counts
 * and byte totals change together in the append and remove helpers, and every lookup relies on
 * that agreement. Only cached animations are evicted to make room; on-demand ones leave by the
 * per-frame purge or by explicit removal.
 */
#include "xq/animation/XQAnimationManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyFloatToInt.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "xq/animation/XQAnimationKeyed.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

namespace {

// Shared by GetAnimation and LoadTaggedAnimations, the two callers of AppendOnDemand. Its %d takes
// an int, hence the casts of the unsigned limit there.
constexpr const char* kOnDemandFull =
    "Loading animation on demand: array maximum limit exceeded %d - get programmer to increase.";

// One line naming a lip-sync file that could not be used.
void ReportLipSync(const char* what, const char* name) {
  // snprintf cuts a long name to fit and still terminates the line.
  char line[512];
  std::snprintf(line, sizeof(line), "XQAnimationManager: %s lip-sync file \"%s\"\n", what, name);
  XQDebugLine(line);
}

// Whether candidate `i` takes the place of candidate `c` in the eviction
// order (see `EvictOne`).
bool Replaces(const XQAnimation& i, const XQAnimation& c) {
  // Strictly older: equal times do not replace, so EvictOne keeps the lower index on a tie.
  const bool byTime = i.m_timeOfLastUse < c.m_timeOfLastUse;
  if (i.m_cacheMode == XQ_ANIMATION_CACHE_LOCK) return false;
  // A locked candidate yields to any unlocked animation whatever the times. With LOCK at time 0
  // and CACHE at time 5, the CACHE one becomes the candidate.
  if (c.m_cacheMode == XQ_ANIMATION_CACHE_LOCK) return true;
  // The count must be exactly 0. A CACHE ONCE animation that was never instanced has -1 and
  // competes by time like a CACHE one.
  const bool iUnreferencedOnce = i.m_cacheMode == XQ_ANIMATION_CACHE_ONCE && i.m_referencedByInstances == 0;
  if (c.m_cacheMode == XQ_ANIMATION_CACHE) {
    if (i.m_cacheMode == XQ_ANIMATION_CACHE) return byTime;
    if (i.m_cacheMode == XQ_ANIMATION_CACHE_ONCE) return iUnreferencedOnce || byTime;
    return false;
  }
  if (c.m_cacheMode == XQ_ANIMATION_CACHE_ONCE) {
    // An unreferenced CACHE ONCE candidate is the preferred victim, so only an older one of the
    // same kind displaces it.
    if (c.m_referencedByInstances == 0) return iUnreferencedOnce && byTime;
    if (i.m_cacheMode == XQ_ANIMATION_CACHE) return byTime;
    if (i.m_cacheMode == XQ_ANIMATION_CACHE_ONCE) return iUnreferencedOnce || byTime;
  }
  // Reached for a mode not handled above; the candidate then stays.
  return false;
}

}  // namespace

// Deletion goes through PurgeAll, so an animation still held elsewhere outlives the manager until
// its last holder lets go.
XQAnimationManager::~XQAnimationManager() {
  PurgeAll();
}

void XQAnimationManager::Update(float /*frameTime*/) {
  PurgeUnused();
}

std::int32_t XQAnimationManager::IndexOf(const std::uint32_t* hashes, std::uint32_t count,
                                         std::uint32_t hash) {
  // Blocks of 16 are tested without an early exit, which the compiler turns
  // into a few vector compares; only a block holding a match is searched.
  constexpr std::uint32_t kBlock = 16;
  // Afterwards start is either the block with the match or the first index of the incomplete tail.
  // With 40 hashes and no match in the first 32, the loop below tests 32 to 39; a match at 20
  // stops here with start at 16.
  std::uint32_t start = 0;
  for (; start + kBlock <= count; start += kBlock) {
    bool any = false;
    for (std::uint32_t k = 0; k < kBlock; ++k) any |= hashes[start + k] == hash;
    if (any) break;
  }
  for (std::uint32_t i = start; i < count; ++i)
    if (hashes[i] == hash) return static_cast<std::int32_t>(i);
  // An empty array comes straight here, as neither loop runs.
  return -1;
}

XQAnimation* XQAnimationManager::FindAnimation(const char* name) const {
  if (!name) return nullptr;
  const std::uint32_t hash = XQHashStr::Hash(name);
  // The cached array is searched first, so when a name is in both arrays its cached copy is the
  // one handed out.
  std::int32_t i = IndexOf(m_cachedHashes, m_numberOfCachedAnimations, hash);
  if (i >= 0) return m_cachedAnimations[i];
  i = IndexOf(m_onDemandHashes, m_numberOfOnDemandAnimations, hash);
  return i >= 0 ? m_onDemandAnimations[i] : nullptr;
}

XQAnimation* XQAnimationManager::GetAnimation(const char* name) {
  if (!name) return nullptr;
  if (XQAnimation* found = FindAnimation(name)) return found;
  // Tested only after the lookup, so names already loaded are still served when the array is full.
  if (m_numberOfOnDemandAnimations == XQ_MAX_ON_DEMAND_ANIMATIONS) {
    XQFatalError(__FILE__, __LINE__, kOnDemandFull, static_cast<int>(XQ_MAX_ON_DEMAND_ANIMATIONS));
    return nullptr;
  }
  const XQAnimationFileType type = InternalGetAnimationType(name);
  const std::uint32_t size = GetFileSize(name);
  // Room is made before loading, so old and new data need not be in memory together. If the load
  // then fails, what was evicted stays evicted and nothing is registered.
  if (!MakeRoom(size)) return nullptr;
  XQAnimation* animation = LoadAnimation(name, type);
  if (animation) AppendOnDemand(animation, size);
  return animation;
}

// The caller must have checked that a slot is free; there is no bounds test here. The size is
// stored in the animation because removal subtracts that same figure from the total.
void XQAnimationManager::AppendOnDemand(XQAnimation* animation, std::uint32_t size) {
  animation->m_memorySize = size;
  animation->m_cacheMode = XQ_ANIMATION_ON_DEMAND;
  m_onDemandAnimations[m_numberOfOnDemandAnimations] = animation;
  m_onDemandHashes[m_numberOfOnDemandAnimations] = animation->GetNameHash();
  ++m_numberOfOnDemandAnimations;
  m_onDemandMemory += size;
}

void XQAnimationManager::CacheAnimation(const char* fileName, std::int32_t flags) {
  if (!fileName) return;
  // Only the cached array is searched, so an on-demand copy of the same name does not stop a
  // cached one from being loaded beside it.
  const std::int32_t cached = IndexOf(m_cachedHashes, m_numberOfCachedAnimations, XQHashStr::Hash(fileName));
  if (cached >= 0) {
    if (m_cachedAnimations[cached]->m_cacheMode != flags) SetAnimationFlags(fileName, flags);
    return;
  }
  // This test comes after the lookup on purpose: asking for mode 0 on a cached animation must
  // reach SetAnimationFlags, which reports it.
  if (flags == XQ_ANIMATION_ON_DEMAND) return;
  if (m_numberOfCachedAnimations == XQ_MAX_CACHED_ANIMATIONS) {
    XQFatalError(__FILE__, __LINE__,
                 "CacheAnimation(): array maximum limit exceeded %d - get programmer to increase.",
                 static_cast<int>(XQ_MAX_CACHED_ANIMATIONS));
    return;
  }
  const XQAnimationFileType type = InternalGetAnimationType(fileName);
  const std::uint32_t size = GetFileSize(fileName);
  if (!MakeRoom(size)) return;
  XQAnimation* animation = LoadAnimation(fileName, type);
  if (!animation) return;
  animation->m_memorySize = size;
  animation->m_cacheMode = static_cast<XQAnimationCacheMode>(flags);
  // Pointer and hash go to the same index before the count rises, since IndexOf answers with an
  // index that is then used on the pointers.
  m_cachedAnimations[m_numberOfCachedAnimations] = animation;
  m_cachedHashes[m_numberOfCachedAnimations] = animation->GetNameHash();
  ++m_numberOfCachedAnimations;
  m_cachedMemory += size;
}

void XQAnimationManager::SetAnimationFlags(const char* fileName, std::int32_t flags) {
  if (!fileName) return;
  const std::int32_t i = IndexOf(m_cachedHashes, m_numberOfCachedAnimations, XQHashStr::Hash(fileName));
  if (i < 0) return;
  XQAnimation* animation = m_cachedAnimations[i];
  if (animation->m_cacheMode == flags) return;
  // Mode 0 belongs to the other array. Accepting it here would leave an on-demand animation among
  // the cached ones, so the old mode is kept.
  if (flags == XQ_ANIMATION_ON_DEMAND) {
    XQFatalError(__FILE__, __LINE__,
                 "SetAnimationFlags(%s) cannot change a cached animation to %s - please purge animation.",
                 fileName, GetFlagsName(flags));
    return;
  }
  animation->m_cacheMode = static_cast<XQAnimationCacheMode>(flags);
}

std::int32_t XQAnimationManager::GetAnimationFlags(const char* fileName) {
  if (!fileName) return 0;
  const std::int32_t i = IndexOf(m_cachedHashes, m_numberOfCachedAnimations, XQHashStr::Hash(fileName));
  // An animation that is only loaded on demand also gives 0.
  return i < 0 ? 0 : m_cachedAnimations[i]->m_cacheMode;
}

void XQAnimationManager::RemoveAnimation(const char* fileName) {
  if (!fileName) return;
  const std::uint32_t hash = XQHashStr::Hash(fileName);
  // One call removes at most one copy. If both arrays hold the name, a second call is needed for
  // the on-demand one.
  std::int32_t i = IndexOf(m_cachedHashes, m_numberOfCachedAnimations, hash);
  if (i >= 0) {
    RemoveCachedAt(static_cast<std::uint32_t>(i));
    return;
  }
  i = IndexOf(m_onDemandHashes, m_numberOfOnDemandAnimations, hash);
  if (i >= 0) RemoveOnDemandAt(static_cast<std::uint32_t>(i));
}

// The index must be below the count. Later entries move down one place, which keeps the array
// packed and in load order, the order that settles eviction ties.
void XQAnimationManager::RemoveCachedAt(std::uint32_t index) {
  XQAnimation* animation = m_cachedAnimations[index];
  m_cachedMemory -= animation->m_memorySize;
  for (std::uint32_t i = index + 1; i < m_numberOfCachedAnimations; ++i) {
    m_cachedAnimations[i - 1] = m_cachedAnimations[i];
    m_cachedHashes[i - 1] = m_cachedHashes[i];
  }
  --m_numberOfCachedAnimations;
  m_cachedAnimations[m_numberOfCachedAnimations] = nullptr;
  m_cachedHashes[m_numberOfCachedAnimations] = 0;
  // Done last, after the size has been read and the arrays have dropped the pointer, because the
  // animation may be destroyed here.
  XQAnimation::Discard(animation);
}

// Works as RemoveCachedAt does, on the on-demand array and its own total.
void XQAnimationManager::RemoveOnDemandAt(std::uint32_t index) {
  XQAnimation* animation = m_onDemandAnimations[index];
  m_onDemandMemory -= animation->m_memorySize;
  for (std::uint32_t i = index + 1; i < m_numberOfOnDemandAnimations; ++i) {
    m_onDemandAnimations[i - 1] = m_onDemandAnimations[i];
    m_onDemandHashes[i - 1] = m_onDemandHashes[i];
  }
  --m_numberOfOnDemandAnimations;
  m_onDemandAnimations[m_numberOfOnDemandAnimations] = nullptr;
  m_onDemandHashes[m_numberOfOnDemandAnimations] = 0;
  XQAnimation::Discard(animation);
}

void XQAnimationManager::PurgeAll() {
  while (m_numberOfCachedAnimations > 0) RemoveCachedAt(m_numberOfCachedAnimations - 1);
  while (m_numberOfOnDemandAnimations > 0) RemoveOnDemandAt(m_numberOfOnDemandAnimations - 1);
  // Removing from the end above means no entry has to be shifted.
  m_cachedMemory = 0;
  m_onDemandMemory = 0;
}

// After a removal the next entry has slid into index i, so i advances only when the entry is kept.
void XQAnimationManager::PurgeUnused() {
  for (std::uint32_t i = 0; i < m_numberOfCachedAnimations;) {
    const XQAnimation* animation = m_cachedAnimations[i];
    if (animation->m_cacheMode == XQ_ANIMATION_CACHE_ONCE && animation->m_referencedByInstances == 0) {
      RemoveCachedAt(i);
    } else {
      ++i;
    }
  }
  for (std::uint32_t i = 0; i < m_numberOfOnDemandAnimations;) {
    // The mode is not looked at here: an instance count of 0 is enough for an on-demand animation
    // to go.
    if (m_onDemandAnimations[i]->m_referencedByInstances == 0) {
      RemoveOnDemandAt(i);
    } else {
      ++i;
    }
  }
}

bool XQAnimationManager::MakeRoom(std::uint32_t size) {
  // The sum is taken in 64 bits so that three 32-bit sizes cannot wrap. Exactly the budget fits.
  // With 33 MiB loaded, 11 more make 44 and one 11 MiB eviction brings that to 33, under 35.
  while (std::uint64_t{m_cachedMemory} + m_onDemandMemory + size > kMemoryBudget)
    if (!EvictOne()) return false;
  return true;
}

bool XQAnimationManager::EvictOne() {
  if (m_numberOfCachedAnimations == 0) return false;
  // Starting at index 0 means something is chosen even if all are locked: the first one then goes.
  // Comparing index 0 with itself changes nothing.
  std::uint32_t candidate = 0;
  for (std::uint32_t i = 0; i < m_numberOfCachedAnimations; ++i)
    if (Replaces(*m_cachedAnimations[i], *m_cachedAnimations[candidate])) candidate = i;
  RemoveCachedAt(candidate);
  return true;
}

// A null name is treated as empty and so ends in the fatal report.
XQAnimationFileType XQAnimationManager::InternalGetAnimationType(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  const std::size_t slash = name.find_last_of("\\/");
  const std::size_t filePart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.find_last_of('.');
  std::string extension;
  // A dot inside a directory name does not count: "dir.qpc\walk" has its last dot before the file
  // part and gets an empty extension.
  if (dot != std::string::npos && dot >= filePart) extension = name.substr(dot);
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (extension.size() <= 7) {
    if (extension == ".QPC") return XQ_ANIMATION_FILE_QY;
    if (extension == ".JOVLIP") return XQ_ANIMATION_FILE_LIPSYNC;
  }
  XQFatalError(
      __FILE__, __LINE__,
      "InternalGetAnimationType -- failed to identify file type for \"%s\". Unknown extension \"%s\".",
      name.c_str(), extension.c_str());
  return XQ_ANIMATION_FILE_LIPSYNC;
}

std::uint32_t XQAnimationManager::GetFileSize(const char* name) {
  const std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  XQ_ASSERT(file);
  if (!file) return 0;
  file->SetPathAndName(name);
  // A file that does not open counts as 0 bytes, so the caller asks for no extra room and leaves
  // the failure to the load.
  if (!file->Open(1)) return 0;
  const std::uint32_t size = file->GetSize();
  file->Close();
  return size;
}

XQAnimation* XQAnimationManager::LoadAnimation(const char* name, XQAnimationFileType type) {
  switch (type) {
    case XQ_ANIMATION_FILE_QY: {
      XQAnimation* animation = XQAnimationQy::Load(name);
      XQ_ASSERT(animation);
      return animation;
    }
    case XQ_ANIMATION_FILE_LIPSYNC:
      return LoadLipSync(name);
    default:
      return nullptr;
  }
}

XQAnimation* XQAnimationManager::LoadLipSync(const char* name) {
  const std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  XQ_ASSERT(file);
  if (!file) return nullptr;
  file->SetPathAndName(name);
  if (!file->Open(1)) return nullptr;
  // The buffer takes the reported size, and the read below must fill it completely; fewer bytes
  // are reported as a short read. An empty file skips the read.
  std::vector<std::uint8_t> jovLipData(file->GetSize());
  const std::uint32_t read =
      jovLipData.empty() ? 0 : file->Read(jovLipData.data(), static_cast<std::uint32_t>(jovLipData.size()));
  file->Close();
  if (read != jovLipData.size()) {
    ReportLipSync("short read of", name);
    return nullptr;
  }
  // The bytes are moved into Create, so jovLipData must not be used after this.
  XQAnimation* animation = XQAnimationKeyed::Create(name, std::move(jovLipData));
  if (!animation) ReportLipSync("malformed", name);
  return animation;
}

void XQAnimationManager::LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback callback,
                                              XQLogicObject* logicObject) {
  if (!fileName) return;
  const XQAnimationQy::EngineFile engineFile = XQAnimationQy::LoadEngineFile(fileName);
  const std::vector<QyDefNode*> roots = XQAnimationQy::TopLevelDefinitions(engineFile.file.Get());
  // Untagged streams count as well, since the divisor is every stream in the file, not just those
  // registered.
  std::uint32_t withStream = 0;
  for (QyDefNode* root : roots)
    if (XQAnimationQy::FindStreamDefinition(root)) ++withStream;
  // A file without streams (a lip-sync file among them) registers nothing.
  if (withStream == 0) return;
  // The division is between integers and drops the remainder before the conversion: 9001 bytes
  // over 3 streams give 3000 each.
  const float shareAsFloat = static_cast<float>(GetFileSize(fileName) / withStream);
  const auto share = static_cast<std::uint32_t>(QyFloatToInt64(shareAsFloat));
  for (QyDefNode* root : roots) {
    if (QyDefAnimStreamNode* stream = XQAnimationQy::FindStreamDefinition(root)) {
      const char* tag = stream->GetSecondName() ? stream->GetSecondName() : "NoTag";
      if (std::string(tag) == "NoTag") continue;
      // The file name is part of the key, so equal tags in different files stay distinct.
      const std::string name = std::string(fileName) + "$" + tag;
      // Restoring a save passes the file once per saved entry: a name already
      // registered is not built again.
      if (!FindAnimation(name.c_str())) {
        if (m_numberOfOnDemandAnimations == XQ_MAX_ON_DEMAND_ANIMATIONS) {
          XQFatalError(__FILE__, __LINE__, kOnDemandFull, static_cast<int>(XQ_MAX_ON_DEMAND_ANIMATIONS));
          return;
        }
        // Each animation gets the file and project handles along with its own stream, so the
        // animations of one file share a single loaded project.
        auto* animation =
            new XQAnimationQy(name.c_str(), engineFile.file, engineFile.project, QyNodePtr(stream));
        AppendOnDemand(animation, share);
      }
      if (callback) callback(name.c_str(), tag, logicObject);
    }
    QyDefNode* camera = XQAnimationQy::FindCameraDefinition(root);
    if (m_cameraAnimatorCallback && camera) {
      // A camera hanging from anything but an animator gives null here and is passed over.
      auto* animator = dynamic_cast<QyDefAnimatorNode*>(camera->GetParent());
      if (animator && animator->GetInstances().GetCount() == 0) m_cameraAnimatorCallback(QyNodePtr(animator));
    }
  }
}

// Returns string literals, which the caller does not free.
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
