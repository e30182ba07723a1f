/*
 * Keeps a fixed array of aliases sorted by name hash and follows links from one name to the next.
 * The setters all end in Set and the resolvers in Resolve, and both of these, like RemoveAlias,
 * find entries through Search, so every change has to leave the array sorted and without gaps. Two
 * counters move with the changes, which lets a caller keep a resolution and tell later whether it
 * still holds.
 */
#include "xq/logic/XQAliasManager.h"

#include <cstring>

#include "xq/logic/XQLogicCore.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

namespace {
// Links followed before a resolution is reported as nested too deeply.
constexpr int kMaxAliasDepth = 4;

// Each manager counts its generations from its own base, far from every
// other's, so a resolution kept under an earlier manager (the core replaces
// its manager at every restart) never matches a later one.
std::uint64_t g_nextGenerationBase = 0;
// The first manager counts from 2^40 and the second from 2^41, so a manager would need over a
// trillion changes before its counters ran into the next one's range.
constexpr std::uint64_t kGenerationSpan = std::uint64_t{1} << 40;
}  // namespace

XQAliasManager::XQAliasManager(XQLogicCore* ptrLogicCore) : m_ptrLogicCore(ptrLogicCore) {
  XQ_ASSERT(ptrLogicCore);
  g_nextGenerationBase += kGenerationSpan;
  m_membershipGeneration = g_nextGenerationBase;
  m_generation = g_nextGenerationBase;
  for (Entry& entry : m_aliases) entry = Entry{0, 0, nullptr};
}

std::uint32_t XQAliasManager::Search(std::uint32_t key, bool& found) const {
  // Binary search for the first entry whose hash is not below the key: the
  // same index as a walk from the first entry.
  std::uint32_t low = 0;
  // Starts at the count, not at the last index, so a key above every hash ends one past the last
  // entry. With hashes 10, 20, 30 and key 25, mid 1 gives low = 2, mid 2 gives high = 2, and index
  // 2 is where 25 belongs.
  std::uint32_t high = m_numAliases;
  while (low < high) {
    const std::uint32_t mid = (low + high) / 2;
    if (m_aliases[mid].aliasHash < key) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  found = low < m_numAliases && m_aliases[low].aliasHash == key;
  return low;
}

void XQAliasManager::SetAlias(const char* alias, const char* target) {
  Set(alias, target, XQHashStr::Hash(target), nullptr);
}

void XQAliasManager::SetPooledAlias(const char* alias, const char* pooledTarget, std::uint32_t targetHash) {
  Set(alias, pooledTarget, targetHash, pooledTarget);
}

void XQAliasManager::Set(const char* alias, const char* target, std::uint32_t targetHash,
                         const char* pooledTarget) {
  const std::uint32_t aliasHash = XQHashStr::Hash(alias);
  bool found = false;
  const std::uint32_t index = Search(aliasHash, found);
  if (found) {
    // Hashes ignore case, so a target that differs only in case passes the hash test and is told
    // apart by strcmp. Returning early leaves m_generation alone, so kept resolutions stay valid.
    Entry& entry = m_aliases[index];
    // The same text again (the "my" alias of every turn) needs no pooling.
    if (entry.targetHash == targetHash && entry.targetName && target &&
        (entry.targetName == target || std::strcmp(entry.targetName, target) == 0)) {
      return;
    }
    entry.targetHash = targetHash;
    entry.targetName = pooledTarget ? pooledTarget : m_ptrLogicCore->PoolString(target);
    // Only this counter moves: the set of alias names is unchanged, so a name that was no alias is
    // still none.
    ++m_generation;
    return;
  }
  XQ_ASSERT(m_numAliases < MAX_ALIASES);
  // Should the assert return, this stops the memmove below from writing past the last slot.
  if (m_numAliases >= MAX_ALIASES) return;
  std::memmove(&m_aliases[index + 1], &m_aliases[index], (m_numAliases - index) * sizeof(Entry));
  m_aliases[index] =
      Entry{aliasHash, targetHash, pooledTarget ? pooledTarget : m_ptrLogicCore->PoolString(target)};
  ++m_numAliases;
  ++m_membershipGeneration;
  ++m_generation;
}

bool XQAliasManager::RemoveAlias(const char* alias) {
  bool found = false;
  const std::uint32_t index = Search(XQHashStr::Hash(alias), found);
  if (!found) return false;
  // Closes the gap: removing index 2 of 5 moves 5 - 2 - 1 = 2 entries down, and the vacated slot 4
  // is then cleared.
  std::memmove(&m_aliases[index], &m_aliases[index + 1], (m_numAliases - index - 1) * sizeof(Entry));
  --m_numAliases;
  m_aliases[m_numAliases] = Entry{0, 0, nullptr};
  ++m_membershipGeneration;
  ++m_generation;
  return true;
}

void XQAliasManager::RemoveAllAliases() {
  for (Entry& entry : m_aliases) entry = Entry{0, 0, nullptr};
  m_numAliases = 0;
  ++m_membershipGeneration;
  ++m_generation;
}

// Follows links until a name is no alias. Without a single link `outName` stays as the caller
// preset it, and that is the only difference between ResolveObjectName and ResolveName.
bool XQAliasManager::Resolve(const char* name, std::uint32_t key, const char*& outName,
                             std::uint32_t& outHash) const {
  outHash = key;
  bool result = false;
  std::int64_t previous = -1;
  for (int links = 0; links < kMaxAliasDepth;) {
    bool found = false;
    const std::uint32_t index = Search(key, found);
    // An alias that points at itself finds the same index twice and ends here as resolved. A cycle
    // of two names alternates between two indexes, so it runs on to the depth limit instead.
    if (!found || static_cast<std::int64_t>(index) == previous) return result;
    previous = index;
    outName = m_aliases[index].targetName;
    key = m_aliases[index].targetHash;
    outHash = key;
    result = true;
    ++links;
  }
  // Reached after the fourth link without another search, so four links are reported even when the
  // last target is no alias.
  XQFatalError(__FILE__, __LINE__, "Aliases nested too deeply looking up '%s' (maximum depth is %d)", name,
               kMaxAliasDepth);
  return false;
}

bool XQAliasManager::ResolveObjectName(const char* name, const char*& outName) const {
  outName = name;
  std::uint32_t hash = 0;
  return Resolve(name, XQHashStr::Hash(name), outName, hash);
}

bool XQAliasManager::ResolveName(const char* name, const char*& outName) const {
  outName = nullptr;
  std::uint32_t hash = 0;
  return Resolve(name, XQHashStr::Hash(name), outName, hash);
}

bool XQAliasManager::ResolveObjectNameHashed(const char* name, std::uint32_t nameHash, const char*& outName,
                                             std::uint32_t& outHash) const {
  outName = name;
  return Resolve(name, nameHash, outName, outHash);
}
