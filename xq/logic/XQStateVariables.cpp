/*
 * Holds named variables in a fixed table of scopes, each scope owning one data store, and finds,
 * reads, writes, saves and restores them by object and variable name. A scope is built by
 * OpenScope, AddDataStore and CloseScope in that order, and CloseScope refreshes the running sums
 * behind absolute variable ids. Lookups hash both names, try a small cache first and then search
 * the scopes from the highest slot down. Writes go through SetValue, which reports certain changes
 * as events. Saving and restoring work in two steps, the header first and then the scope contents,
 * linked by a shared list of saved scopes.
 */
#include "xq/logic/XQStateVariables.h"

#include <cstring>
#include <string>

#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

// The core is shared by a static pointer, so one instance may exist at a time: the constructor
// asserts that this is null and the destructor sets it back to null.
XQLogicCore* XQStateVariables::ms_ptrLogicCore = nullptr;

using XQuint32 = std::uint32_t;
using XQint32 = std::int32_t;

namespace {
// Signed copy of the table size, so that loops can count down past 0 and slots can be compared
// with -1, which stands for no scope.
constexpr std::int32_t kMaxScopes = static_cast<std::int32_t>(XQ_STATEVARS_MAX_SCOPES);
constexpr std::int64_t kPinnedAge = XQStateVariables::kCachePinnedAge;

// The slot of a key in the table of cache hints.
inline std::uint32_t HintSlot(std::uint32_t objectHash, std::uint32_t variableHash) {
  // The multiplications wrap at 32 bits and the shift applies to the final product, so the slot is
  // its top eight bits, a number from 0 to 255. Multiplying only the object hash before the XOR
  // makes a swapped pair of names mix differently.
  return ((objectHash * 0x9E3779B1u) ^ variableHash) * 0x85EBCA6Bu >> 24;
}
}  // namespace

namespace {
// Each instance counts its cache generations from its own base, far from every
// other's, so a cache entry kept under earlier state variables (the core
// replaces them at every restart) never matches later ones.
std::uint64_t g_nextCacheGenerationBase = 0;
}  // namespace

XQStateVariables::XQStateVariables(XQLogicCore* ptrLogicCore) {
  // The first instance counts from 2^40, the second from 2^41 and the third from 3 * 2^40, so the
  // ranges would overlap only after 2^40 insertions and clears in one instance.
  g_nextCacheGenerationBase += std::uint64_t{1} << 40;
  m_cacheGeneration = g_nextCacheGenerationBase;
  XQ_ASSERT(!ms_ptrLogicCore);
  XQ_ASSERT(ptrLogicCore);
  // An earlier instance has to be destroyed before this point, because its destructor would
  // otherwise clear the pointer stored here.
  ms_ptrLogicCore = ptrLogicCore;
}

XQStateVariables::~XQStateVariables() {
  ms_ptrLogicCore = nullptr;
}

XQLogicCore* XQStateVariables::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}

// ---- Scopes

void XQStateVariables::OpenScope(const char* name, const char* saveName) {
  const char* nameHashed = name;
  XQ_ASSERT(nameHashed);
  if (!nameHashed) return;
  // clang-format off
  XQ_ASSERT(strlen( nameHashed ) > 0);
  // clang-format on
  XQ_ASSERT(m_currentlyOpenIndex == -1);
  // Takes the lowest free slot, where a name hash of 0 marks a slot as free. The loop runs to the
  // end even after finding one, so that the report below can give the number of used slots.
  std::int32_t slot = -1;
  std::int32_t used = 0;
  for (std::int32_t i = 0; i < kMaxScopes; ++i) {
    if (m_scopes[i].nameHashed == 0) {
      if (slot < 0) slot = i;
    } else {
      ++used;
    }
  }
  if (slot < 0) {
    XQFatalError(__FILE__, __LINE__, "Run out of scopes adding '%s' (used %d slots)", name, used);
    return;
  }
  // Scopes are identified by hash alone, so two names with the same hash count as the same scope.
  if (FindScopeIndex(name) >= 0) {
    XQFatalError(__FILE__, __LINE__, "Cannot open scope '%s' because it already exists", name);
    return;
  }
  // Names are kept below 64 characters with their terminator.
  const char* scopeNameString = name;
  // clang-format off
  XQ_ASSERT(strlen( scopeNameString ) < XQ_STRLEN_MEDIUM);
  // clang-format on
  ScopeRecord& record = m_scopes[slot];
  record.nameHashed = XQHashStr::Hash(name);
  std::strncpy(record.nameForSaveGame, name, XQ_STRLEN_MEDIUM - 1);
  record.nameForSaveGame[XQ_STRLEN_MEDIUM - 1] = '\0';
  // The second name only decides, by being null or not, whether the scope is saved. The name that
  // goes into the saved game is the first one.
  record.needsSaving = saveName ? 1 : 0;
  // From here until CloseScope this slot receives the data store. Callers that must know whether
  // opening succeeded test this index, since the method returns nothing.
  m_currentlyOpenIndex = slot;
}

// Takes ownership of the store and destroys one the open scope already held. Ownership passes only
// when a scope is open, so the caller still owns the store if this returns early.
void XQStateVariables::AddDataStore(XQNamedDataStore* ptrDataStore) {
  XQ_ASSERT(ptrDataStore);
  XQ_ASSERT(m_currentlyOpenIndex >= 0);
  if (!ptrDataStore || m_currentlyOpenIndex < 0) return;
  m_scopes[m_currentlyOpenIndex].store.reset(ptrDataStore);
}

void XQStateVariables::CloseScope() {
  XQ_ASSERT(m_currentlyOpenIndex >= 0);
  m_currentlyOpenIndex = -1;
  // The store is filled in by now, so its variable count can enter the sums. Absolute ids are not
  // valid for the scope before this step.
  RecomputeSums();
}

// Gives each used scope the number of variables in the slots before it, which is its first
// absolute id. With stores of 10, 5 and 7 variables in slots 0, 1 and 2, the sums become 0, 10 and
// 15. A scope without a store gets a sum but adds nothing to later ones.
void XQStateVariables::RecomputeSums() {
  std::uint32_t sum = 0;
  for (ScopeRecord& record : m_scopes) {
    if (record.nameHashed == 0) continue;
    record.sumNumVarsBeforeHere = sum;
    if (record.store) sum += record.store->GetNumValues();
  }
}

// Frees the slot and destroys its store. Absolute ids of scopes in higher slots drop by the number
// of variables removed, so ids obtained earlier must not be kept across this call. An unknown name
// is ignored.
void XQStateVariables::RemoveScope(const char* name) {
  const std::int32_t slot = FindScopeIndex(name);
  if (slot < 0) return;
  m_scopes[slot] = ScopeRecord{};
  ++m_numScopeRemovals;
  // Both indexes may point at the freed slot, which OpenScope can hand to a different scope later.
  if (m_currentlyOpenIndex == slot) m_currentlyOpenIndex = -1;
  if (m_onlyScopeIndex == slot) m_onlyScopeIndex = -1;
  RecomputeSums();
  // Cache entries hold pointers to values inside the destroyed store, so the cache must not
  // outlive it.
  ClearLookupCache();
}

std::int32_t XQStateVariables::FindScopeIndex(const char* name) const {
  const std::uint32_t hash = XQHashStr::Hash(name);
  // Free slots carry hash 0, so searching for 0 would return an empty slot as if it were a scope.
  if (hash == 0) return -1;
  for (std::int32_t i = 0; i < kMaxScopes; ++i) {
    if (m_scopes[i].nameHashed == hash) return i;
  }
  return -1;
}

// Returns a borrowed pointer, as the scope keeps ownership. Null means either an unknown name or a
// scope that has no store yet.
XQNamedDataStore* XQStateVariables::GetScopeDataStore(const char* name) const {
  const std::int32_t slot = FindScopeIndex(name);
  return slot >= 0 ? m_scopes[slot].store.get() : nullptr;
}

const char* XQStateVariables::GetBlockNameByIndex(const char* scopeName, std::int32_t index) const {
  XQNamedDataStore* store = GetScopeDataStore(scopeName);
  if (!store) {
    XQFatalError(__FILE__, __LINE__, "Failed to find scope '%s' getting block name by index", scopeName);
    return nullptr;
  }
  return store->GetBlockName(index);
}

void XQStateVariables::SearchOnlyScope(const char* name) {
  const std::int32_t scopeIndex = FindScopeIndex(name);
  XQ_ASSERT(scopeIndex >= 0);
  // An unknown name leaves -1 here, which the searches read as no restriction.
  m_onlyScopeIndex = scopeIndex;
}

std::uint32_t XQStateVariables::GetTotalNumVariables() const {
  std::uint32_t total = 0;
  for (const ScopeRecord& record : m_scopes) {
    if (record.nameHashed != 0 && record.store) total += record.store->GetNumValues();
  }
  return total;
}

std::int32_t XQStateVariables::FindObjectBlock(const char* objectName) const {
  // Goes from the highest slot down, as the variable searches do, so an object in a higher slot
  // hides one of the same name in a lower slot. A negative result from a store moves the search
  // on; the first other result is returned unchanged.
  for (std::int32_t i = kMaxScopes - 1; i >= 0; --i) {
    XQNamedDataStore* store = m_scopes[i].store.get();
    if (!store) continue;
    const std::int32_t count = store->BeginBlock(objectName);
    if (count >= 0) return count;
  }
  return -1;
}

// ---- Cache

XQStateVariables::CacheEntry* XQStateVariables::LookupCache(std::uint32_t objectHash,
                                                            std::uint32_t variableHash) {
  // With the cache switched off, lookups neither count nor touch the stamps, and callers fall
  // through to a scope search.
  if (!m_lookupCacheEnabled) return nullptr;
  ++m_lookupCount;
  // The lookup count serves as a clock, and an entry's age is the count minus its stamp. An
  // ordinary stamp gives age 0, a pinned one gives age kPinnedAge. Each hit stamps the entry
  // again, so a pinned entry used after pinning ends gets an ordinary age.
  const std::int64_t stamp = m_pinNewCacheEntries ? m_lookupCount - kPinnedAge : m_lookupCount;
  // A key is inserted only after a miss, so it is held at most once: the
  // first match is the only one, and the hinted entry, when it matches, is it.
  // Empty entries (object hash 0) are never taken from a hint.
  std::uint8_t& hint = m_cacheHints[HintSlot(objectHash, variableHash)];
  // The remainder keeps the access inside the table whatever number the hint holds. Different keys
  // can share a hint slot, so the guess counts only after both hashes match.
  CacheEntry& guess = m_lookupCache[hint % XQ_STATEVARS_CACHE_SIZE];
  if (objectHash != 0 && guess.objectHash == objectHash && guess.variableHash == variableHash) {
    guess.stamp = stamp;
    return &guess;
  }
  for (std::uint32_t i = 0; i < XQ_STATEVARS_CACHE_SIZE; ++i) {
    CacheEntry& entry = m_lookupCache[i];
    if (entry.objectHash == objectHash && entry.variableHash == variableHash) {
      entry.stamp = stamp;
      // Records where the scan found the key, so the next lookup of the same names can skip the
      // scan unless another key has overwritten the hint.
      hint = static_cast<std::uint8_t>(i);
      return &entry;
    }
  }
  return nullptr;
}

// Adds a key that LookupCache has just missed; adding one that is already held would break the
// rule that a key appears once. Returns null when the cache is off or no entry may be replaced,
// and the caller then has to use the value it found itself.
XQStateVariables::CacheEntry* XQStateVariables::InsertCache(std::uint32_t objectHash,
                                                            std::uint32_t variableHash,
                                                            const char* objectName, const char* variableName,
                                                            std::int32_t scope, std::int32_t index,
                                                            XQNamedDataValue* value) {
  if (!m_lookupCacheEnabled) return nullptr;
  CacheEntry* target = nullptr;
  std::int64_t stamp = m_pinNewCacheEntries ? m_lookupCount - kPinnedAge : m_lookupCount;
  for (CacheEntry& entry : m_lookupCache) {
    // Object hash 0 marks an empty entry, and empty entries are used up before any is replaced.
    if (entry.objectHash == 0) {
      target = &entry;
      break;
    }
  }
  if (!target) {
    // The oldest entry (smallest stamp), the lowest-numbered among equals, if its age is at least 0.
    for (CacheEntry& entry : m_lookupCache) {
      if (!target || entry.stamp < target->stamp) target = &entry;
    }
    // At count 500 with a smallest stamp of 120, the age is 380 and the entry is replaced. If the
    // smallest stamp were 900, the age would be -400, and as all other stamps are at least as
    // large, nothing can be replaced.
    if (m_lookupCount - target->stamp < 0) return nullptr;
    // An entry that displaces another gets an ordinary stamp even while pinning is on, so pinning
    // only takes effect for insertions into empty entries.
    stamp = m_lookupCount;
  }
  *target = CacheEntry{objectHash, variableHash, stamp, scope, index, value, objectName, variableName};
  // Entries are reused in place, so a pointer to one may now describe another variable. The
  // changed generation lets a holder of such a pointer notice.
  ++m_cacheGeneration;
  m_cacheHints[HintSlot(objectHash, variableHash)] = static_cast<std::uint8_t>(target - m_lookupCache);
  return target;
}

void XQStateVariables::ClearLookupCache() {
  // The hints may stay as they are: a stale hint leads to an empty entry or to one whose key is
  // compared before use.
  for (CacheEntry& entry : m_lookupCache) entry = CacheEntry{};
  // Clearing also ends pinning and switches the cache back on, so a caller that wants either
  // setting otherwise must set it again afterwards.
  m_pinNewCacheEntries = 0;
  m_lookupCacheEnabled = 1;
  ++m_cacheGeneration;
}

// ---- Lookups

bool XQStateVariables::CheckNames(const char* objectName, const char* variableName) const {
  // Empty names fail the same assertions as a length test would, without
  // measuring the whole name on every lookup.
  XQ_ASSERT(objectName);
  if (!objectName) return false;
  if (objectName[0] == '\0')
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen( objectName ) > 0");
  XQ_ASSERT(variableName);
  if (!variableName) return false;
  if (variableName[0] == '\0')
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen( variableName ) > 0");
  return objectName[0] != '\0' && variableName[0] != '\0';
}

bool XQStateVariables::SearchScopes(const char* o, const char* v, std::int32_t type, bool honourOnly,
                                    std::int32_t& scope, std::int32_t& index, XQNamedDataValue*& value) {
  // The highest slot is searched first, so a variable in a higher slot hides one of the same names
  // in a lower slot.
  std::int32_t first = kMaxScopes - 1;
  std::int32_t last = 0;
  // Setting both ends to the same slot makes the loop below run exactly once.
  if (honourOnly && m_onlyScopeIndex >= 0 && m_onlyScopeIndex < kMaxScopes) first = last = m_onlyScopeIndex;
  for (std::int32_t i = first; i >= last; --i) {
    ScopeRecord& record = m_scopes[i];
    if (!record.store) {
      // A named scope may lack a store only between OpenScope and AddDataStore.
      XQ_ASSERT(record.nameHashed == 0 || i == m_currentlyOpenIndex);
      continue;
    }
    const std::int32_t found = record.store->GetVarIndexByName(o, v, type);
    if (found < 0) continue;
    XQNamedDataValue* record_value = record.store->GetVarByIndex(static_cast<std::uint32_t>(found));
    if (!record_value) continue;
    // The three results are written only on success, so callers keep their own starting values
    // after a failed search.
    scope = i;
    index = found;
    value = record_value;
    return true;
  }
  return false;
}

bool XQStateVariables::FindVariable(const char* objectName, const char* variableName,
                                    std::int32_t& numElements, std::int32_t& type, CacheEntry** outEntry) {
  // The results are set before the names are checked, so a caller sees defined values on failure
  // too.
  numElements = XQNDS_NOT_AN_ARRAY;
  type = XQ_NDT_NO_TYPE_SET;
  if (outEntry) *outEntry = nullptr;
  if (!CheckNames(objectName, variableName)) return false;
  const std::uint32_t objectHash = XQHashStr::Hash(objectName);
  const std::uint32_t variableHash = XQHashStr::Hash(variableName);
  return FindVariableHashed(objectName, variableName, objectHash, variableHash, numElements, type, outEntry);
}

// Works with hashes the caller already has, which must belong to the two names given: the cache
// goes by the hashes, while the scope search goes by the names.
bool XQStateVariables::FindVariableHashed(const char* objectName, const char* variableName,
                                          std::uint32_t objectHash, std::uint32_t variableHash,
                                          std::int32_t& numElements, std::int32_t& type,
                                          CacheEntry** outEntry) {
  numElements = XQNDS_NOT_AN_ARRAY;
  type = XQ_NDT_NO_TYPE_SET;
  if (outEntry) *outEntry = nullptr;
  if (!CheckNames(objectName, variableName)) return false;
  CacheEntry* entry = LookupCache(objectHash, variableHash);
  if (!entry) {
    std::int32_t scope = -1;
    std::int32_t index = -1;
    XQNamedDataValue* value = nullptr;
    // No particular type is asked for, as the type is one of the results. This search respects the
    // scope chosen with SearchOnlyScope.
    if (!SearchScopes(objectName, variableName, XQ_NDT_NO_TYPE_SET, true, scope, index, value)) return false;
    entry = InsertCache(objectHash, variableHash, objectName, variableName, scope, index, value);
    // The variable exists but the cache did not take it. The call still succeeds while the
    // returned entry stays null, so callers must not treat a null entry as not found.
    if (!entry) {
      numElements = value->GetNumElements();
      type = value->GetType();
      return true;
    }
  }
  numElements = entry->value->GetNumElements();
  type = entry->value->GetType();
  if (outEntry) *outEntry = entry;
  return true;
}

XQNamedDataValue* XQStateVariables::GetVariable(const char* objectName, const char* variableName,
                                                std::int32_t type) {
  if (!CheckNames(objectName, variableName)) return nullptr;
  if (CacheEntry* entry = LookupCache(XQHashStr::Hash(objectName), XQHashStr::Hash(variableName))) {
    return entry->value;
  }
  std::int32_t scope = -1;
  std::int32_t index = -1;
  XQNamedDataValue* value = nullptr;
  // Unlike FindCaching, this searches all scopes even when SearchOnlyScope is in force, and it
  // does not add what it finds to the cache.
  return SearchScopes(objectName, variableName, type, false, scope, index, value) ? value : nullptr;
}

bool XQStateVariables::HasSingleVariable(const char* objectName, const char* variableName,
                                         std::int32_t type) {
  // Tested here first because CheckNames would report bad names as errors, while this method just
  // answers no.
  if (!objectName || !objectName[0] || !variableName || !variableName[0]) return false;
  // A lookup of one type that meets a variable of another is a fatal report.
  const XQNamedDataValue* value = GetVariable(objectName, variableName, XQ_NDT_NO_TYPE_SET);
  return value && value->GetType() == type && value->GetNumElements() == XQNDS_NOT_AN_ARRAY;
}

// Returns the scope's sum plus the index inside its store, or -1 if the variable is not found.
// Index 3 in a scope whose sum is 15 gives id 18. GetVariableByAbsoluteId does the reverse.
std::int32_t XQStateVariables::GetAbsoluteVariableId(const char* objectName, const char* variableName,
                                                     std::int32_t type) {
  if (!CheckNames(objectName, variableName)) return -1;
  if (CacheEntry* entry = LookupCache(XQHashStr::Hash(objectName), XQHashStr::Hash(variableName))) {
    return static_cast<std::int32_t>(m_scopes[entry->scopeIndex].sumNumVarsBeforeHere) + entry->valueIndex;
  }
  std::int32_t scope = -1;
  std::int32_t index = -1;
  XQNamedDataValue* value = nullptr;
  if (!SearchScopes(objectName, variableName, type, false, scope, index, value)) return -1;
  return static_cast<std::int32_t>(m_scopes[scope].sumNumVarsBeforeHere) + index;
}

bool XQStateVariables::GetVariableByAbsoluteId(std::int32_t absVarId, const char*& objectName,
                                               const char*& variableName) const {
  XQ_ASSERT(absVarId >= 0);
  if (absVarId < 0) return false;
  const ScopeRecord* sr = nullptr;
  for (const ScopeRecord& record : m_scopes) {
    // Sums never fall from one slot to the next, so the last scope whose sum does not exceed the
    // id is the one that can hold it. With sums 0, 10 and 15, id 12 selects the second scope and
    // becomes index 2.
    if (record.nameHashed != 0 && record.store && record.sumNumVarsBeforeHere <= std::uint32_t(absVarId)) {
      sr = &record;
    }
  }
  if (!sr) return false;
  const std::uint32_t idx = std::uint32_t(absVarId) - sr->sumNumVarsBeforeHere;
  // Catches ids past the last variable: if the scope with sum 15 holds 7 variables, id 22 becomes
  // index 7 and is refused.
  if (idx >= sr->store->GetNumValues()) return false;
  const char* blockName = nullptr;
  XQNamedDataValue* ndv = sr->store->GetVarByIndex(idx, blockName);
  XQ_ASSERT(ndv);
  if (!ndv) return false;
  const std::int32_t back = sr->store->GetVarIndexByName(blockName, ndv->GetName(), XQ_NDT_NO_TYPE_SET);
  XQ_ASSERT(sr->sumNumVarsBeforeHere + idx == XQuint32(absVarId));
  (void)back;
  objectName = blockName;
  variableName = ndv->GetName();
  return true;
}

// Used by the integer and boolean getters. A variable found by search is put in the cache; the
// result of InsertCache can be ignored, because the value is valid whether or not it was stored.
XQNamedDataValue* XQStateVariables::FindCaching(const char* o, const char* v, std::int32_t type) {
  if (!CheckNames(o, v)) return nullptr;
  const std::uint32_t objectHash = XQHashStr::Hash(o);
  const std::uint32_t variableHash = XQHashStr::Hash(v);
  if (CacheEntry* entry = LookupCache(objectHash, variableHash)) return entry->value;
  std::int32_t scope = -1;
  std::int32_t index = -1;
  XQNamedDataValue* value = nullptr;
  if (!SearchScopes(o, v, type, true, scope, index, value)) return nullptr;
  InsertCache(objectHash, variableHash, o, v, scope, index, value);
  return value;
}

// Used by the float, string, vector and array getters. It profits from entries that others have
// cached but adds none, so these reads never push out an entry. No index is needed without an
// entry, so the store is asked for the value directly.
XQNamedDataValue* XQStateVariables::FindNotCaching(const char* o, const char* v, std::int32_t type) {
  if (!CheckNames(o, v)) return nullptr;
  if (CacheEntry* entry = LookupCache(XQHashStr::Hash(o), XQHashStr::Hash(v))) return entry->value;
  std::int32_t first = kMaxScopes - 1;
  std::int32_t last = 0;
  if (m_onlyScopeIndex >= 0 && m_onlyScopeIndex < kMaxScopes) first = last = m_onlyScopeIndex;
  for (std::int32_t i = first; i >= last; --i) {
    if (!m_scopes[i].store) continue;
    if (XQNamedDataValue* value = m_scopes[i].store->GetVar(o, v, type)) return value;
  }
  return nullptr;
}

std::int32_t XQStateVariables::GetInteger(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindCaching(o, v, XQ_NDT_INTEGER);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "Integer variable '%s.%s' not found in any scope", o, v);
    return 0;
  }
  return value->GetInteger(index);
}

// Leaves the output untouched and reports nothing when the variable is missing. Null or empty
// names are still reported by CheckNames.
bool XQStateVariables::TryGetInteger(std::int32_t& out, const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindCaching(o, v, XQ_NDT_INTEGER);
  if (!value) return false;
  out = value->GetInteger(index);
  return true;
}

std::int32_t XQStateVariables::GetIntegerOr(const char* o, const char* v, std::int32_t index,
                                            std::int32_t fallback) {
  std::int32_t out = fallback;
  return TryGetInteger(out, o, v, index) ? out : fallback;
}

float XQStateVariables::GetFloat(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_FLOAT);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "Float variable '%s.%s' not found in any scope", o, v);
    return 0.0f;
  }
  return value->GetFloat(index);
}

bool XQStateVariables::TryGetFloat(float& out, const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_FLOAT);
  if (!value) return false;
  out = value->GetFloat(index);
  return true;
}

float XQStateVariables::GetFloatOr(const char* o, const char* v, std::int32_t index, float fallback) {
  float out = fallback;
  return TryGetFloat(out, o, v, index) ? out : fallback;
}

bool XQStateVariables::GetBoolean(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindCaching(o, v, XQ_NDT_BOOLEAN);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "Boolean variable '%s.%s' not found in any scope", o, v);
    return false;
  }
  // The value is held as a number, and anything other than 0 reads as true.
  return value->GetBoolean(index) != 0;
}

bool XQStateVariables::TryGetBoolean(bool& out, const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindCaching(o, v, XQ_NDT_BOOLEAN);
  if (!value) return false;
  out = value->GetBoolean(index) != 0;
  return true;
}

const char* XQStateVariables::GetString(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_STRING);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "String variable '%s.%s' not found in any scope", o, v);
    return nullptr;
  }
  return value->GetString(index);
}

const char* XQStateVariables::GetMutableString(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_MUTABLE_STRING);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "Mutable string variable '%s.%s' not found in any scope", o, v);
    return nullptr;
  }
  return value->GetString(index);
}

const float* XQStateVariables::GetVector3(const char* o, const char* v, std::int32_t index) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_VECTOR3);
  if (!value) {
    XQFatalError(__FILE__, __LINE__, "Vector-3 variable '%s.%s' not found in any scope", o, v);
    return nullptr;
  }
  return value->GetVector3(index);
}

const std::int32_t* XQStateVariables::GetIntegerArray(const char* o, const char* v) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_INTEGER);
  // A cache hit is returned whatever type was asked for, so the type is checked again before a raw
  // pointer is handed out. A single value gives null as well, so callers can rely on getting an
  // array.
  return value && value->GetType() == XQ_NDT_INTEGER && value->GetNumElements() != XQNDS_NOT_AN_ARRAY
             ? value->GetIntegerArray()
             : nullptr;
}

const float* XQStateVariables::GetFloatArray(const char* o, const char* v) {
  XQNamedDataValue* value = FindNotCaching(o, v, XQ_NDT_FLOAT);
  return value && value->GetType() == XQ_NDT_FLOAT && value->GetNumElements() != XQNDS_NOT_AN_ARRAY
             ? value->GetFloatArray()
             : nullptr;
}

// ---- Writing

void XQStateVariables::SetValue(const char* objectName, const char* variableName, std::int32_t type,
                                const void* value, std::int32_t index, CacheEntry* hint, bool reportMissing) {
  if (!CheckNames(objectName, variableName)) return;
  std::int32_t scope = -1;
  std::int32_t valueIndex = -1;
  XQNamedDataValue* ptrVarRec = nullptr;
  if (hint) {
    scope = hint->scopeIndex;
    valueIndex = hint->valueIndex;
    ptrVarRec = hint->value;
    // With a hint, the variable's own type replaces the caller's, so the value pointer must refer
    // to data of that type. The hint must also still be current, because neither lookup nor name
    // comparison is done.
    type = ptrVarRec->GetType();
  } else {
    const std::uint32_t objectHash = XQHashStr::Hash(objectName);
    const std::uint32_t variableHash = XQHashStr::Hash(variableName);
    if (CacheEntry* entry = LookupCache(objectHash, variableHash)) {
      scope = entry->scopeIndex;
      valueIndex = entry->valueIndex;
      ptrVarRec = entry->value;
    } else {
      // Writing ignores the SearchOnlyScope restriction. The requested type takes part in the
      // search.
      if (!SearchScopes(objectName, variableName, type, false, scope, valueIndex, ptrVarRec)) {
        if (reportMissing) {
          XQFatalError(__FILE__, __LINE__, "Variable '%s.%s' not found in any scope", objectName,
                       variableName);
        }
        return;
      }
      InsertCache(objectHash, variableHash, objectName, variableName, scope, valueIndex, ptrVarRec);
    }
  }
  const std::int32_t numElements = ptrVarRec->GetNumElements();
  // The unsigned comparison also catches negative indexes: -1 becomes 4294967295, which is beyond
  // any array. For a variable that is not an array the index is not checked here.
  if (numElements != XQNDS_NOT_AN_ARRAY && std::uint32_t(index) >= std::uint32_t(numElements)) {
    XQFatalError(__FILE__, __LINE__,
                 "Accessing variable '%s.%s' array index %d is out of range (%d elements)", objectName,
                 variableName, index, numElements);
    // Nothing is stored outside the array.
    return;
  }
  XQ_ASSERT(ptrVarRec->GetType() == type);
  // Stops a write through a cached entry whose type differs from the requested one, since the
  // bytes would be read as the wrong type below.
  if (ptrVarRec->GetType() != type) return;
  bool changed = false;
  switch (type) {
    case XQ_NDT_INTEGER: {
      std::int32_t newValue;
      // Copying the bytes avoids any demand on the alignment or declared type of the caller's
      // data.
      std::memcpy(&newValue, value, 4);
      // The comparison has to come before the store, which overwrites the old value.
      changed = ptrVarRec->GetInteger(index) != newValue;
      ptrVarRec->SetInteger(newValue, index);
      break;
    }
    case XQ_NDT_BOOLEAN: {
      std::int32_t newValue;
      std::memcpy(&newValue, value, 4);
      changed = ptrVarRec->GetBoolean(index) != newValue;
      ptrVarRec->SetBoolean(newValue, index);
      break;
    }
    case XQ_NDT_FLOAT: {
      float newValue;
      std::memcpy(&newValue, value, 4);
      // Only a fall from above 0 to 0 or below counts as a change (a timer running out).
      changed = ptrVarRec->GetFloat(index) > 0.0f && newValue <= 0.0f;
      ptrVarRec->SetFloat(newValue, index);
      break;
    }
    case XQ_NDT_VECTOR3:
      // Vectors and mutable strings leave the changed flag false, so writing them raises no event.
      ptrVarRec->SetVector3(static_cast<const float*>(value), index);
      break;
    case XQ_NDT_MUTABLE_STRING:
      // The value copies the new text before it frees the old one, so a text
      // may be assigned its own characters.
      ptrVarRec->SetMutableString(static_cast<const char*>(value), index);
      break;
    case XQ_NDT_STRING:
      XQFatalError(__FILE__, __LINE__, "Can't assign \"%s\" at runtime to string variable \"%s.%s\"",
                   static_cast<const char*>(value), objectName, variableName);
      return;
    default:
      XQFatalError(__FILE__, __LINE__, "Bad type %d setting variable '%s.%s'", type, objectName,
                   variableName);
      return;
  }
  // While events are suppressed the new value is still stored, but its change is not reported
  // later from here.
  if (changed && m_suppressChangeEvents == 0) ReportChange(scope, valueIndex);
}

void XQStateVariables::ReportChangeThroughCore(std::int32_t absVarId) {
  GetLogicCore()->GetEventGenerator()->VariableChanged(absVarId);
}

void XQStateVariables::SignalObjectEvent(const char* objectName) {
  // The event generator works with numeric ids, so the name is translated first, and a negative id
  // means that no logic object has this name.
  const std::int32_t processID = GetLogicCore()->FindLogicObjectIdByName(objectName);
  XQ_ASSERT(processID >= 0);
  if (processID < 0) return;
  GetLogicCore()->GetEventGenerator()->SetObjectEvent(static_cast<std::uint32_t>(processID));
}

void XQStateVariables::ClearObjectEvent(const char* objectName) {
  const std::int32_t processID = GetLogicCore()->FindLogicObjectIdByName(objectName);
  XQ_ASSERT(processID >= 0);
  if (processID < 0) return;
  GetLogicCore()->GetEventGenerator()->ClearObjectEvent(static_cast<std::uint32_t>(processID));
}

// ---- Saving

void XQStateVariables::SaveScopeHeader(XQNamedDataStore& header) {
  // The list is rebuilt from scratch in slot order. SaveScopes walks the slots in the same order,
  // so the n-th name in the header belongs to the n-th scope written.
  m_numSavedScopes = 0;
  for (const ScopeRecord& record : m_scopes) {
    if (record.nameHashed == 0 || !record.needsSaving) continue;
    // clang-format off
    XQ_ASSERT(strlen( record.nameForSaveGame ) < XQ_STRLEN_MEDIUM);
    // clang-format on
    std::memcpy(m_savedScopeNames[m_numSavedScopes], record.nameForSaveGame, XQ_STRLEN_MEDIUM);
    m_savedScopeNumBlocks[m_numSavedScopes] =
        record.store ? static_cast<std::int32_t>(record.store->GetNumBlocks()) : 0;
    ++m_numSavedScopes;
  }
  header.NewArrayValue("header", "scope_names", XQ_NDT_STRING, m_numSavedScopes);
  // Names and block counts are two parallel arrays tied together by position, and the restoring
  // methods require them to have equal lengths.
  for (std::uint32_t i = 0; i < m_numSavedScopes; ++i) {
    header.NewArrayElement(XQ_NDT_STRING, i, m_savedScopeNames[i]);
  }
  header.EndArrayValue();
  header.NewArrayValue("header", "scope_num_blocks", XQ_NDT_INTEGER, m_numSavedScopes);
  for (std::uint32_t i = 0; i < m_numSavedScopes; ++i) {
    header.NewArrayElement(XQ_NDT_INTEGER, i, &m_savedScopeNumBlocks[i]);
  }
  header.EndArrayValue();
}

void XQStateVariables::SaveScopes(XQStream& stream) {
  std::uint32_t written = 0;
  for (const ScopeRecord& record : m_scopes) {
    if (record.nameHashed == 0 || !record.needsSaving || !record.store) continue;
    record.store->TextWrite(stream);
    ++written;
  }
  // SaveScopeHeader must have run first, with no change to the scopes in between, as its count is
  // the one expected here. The header also lists scopes without a store, so every scope marked for
  // saving needs its store before a save.
  if (written != m_numSavedScopes) {
    XQFatalError(__FILE__, __LINE__, "Should have written %d savegame scopes but wrote %d",
                 static_cast<int>(m_numSavedScopes), static_cast<int>(written));
  }
}

bool XQStateVariables::RestoreScopeHeader(XQNamedDataStore& header) {
  // The count stays 0 until every check has passed, so after a failure RestoreScopes finds nothing
  // to read.
  m_numSavedScopes = 0;
  XQNamedDataValue* ptrScopeNames = header.GetVar("header", "scope_names", XQ_NDT_STRING);
  XQNamedDataValue* ptrScopeNumBlocks = header.GetVar("header", "scope_num_blocks", XQ_NDT_INTEGER);
  XQ_ASSERT(ptrScopeNames);
  XQ_ASSERT(ptrScopeNumBlocks);
  if (!ptrScopeNames || !ptrScopeNumBlocks) return false;
  const std::int32_t count = ptrScopeNames->GetNumElements();
  XQ_ASSERT(ptrScopeNames->GetNumElements() == ptrScopeNumBlocks->GetNumElements());
  // A saved game holds at most one name per scope slot.
  XQ_ASSERT(ptrScopeNames->GetNumElements() <= XQint32(XQ_STATEVARS_MAX_SCOPES));
  if (count != ptrScopeNumBlocks->GetNumElements() || count < 0 || count > kMaxScopes) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = ptrScopeNames->GetString(i);
    if (!name) return false;
    // clang-format off
    XQ_ASSERT(strlen( name ) < XQ_STRLEN_MEDIUM);
    // clang-format on
    if (std::strlen(name) >= XQ_STRLEN_MEDIUM) return false;
    // A negative block count would let the scope's reader take every block
    // that follows in the saved game.
    if (ptrScopeNumBlocks->GetInteger(i) < 0) return false;
  }
  // Copying waits until the first loop has accepted all entries. The length test there is what
  // makes each name fit its fixed buffer.
  for (std::int32_t i = 0; i < count; ++i) {
    std::strcpy(m_savedScopeNames[i], ptrScopeNames->GetString(i));
    m_savedScopeNumBlocks[i] = ptrScopeNumBlocks->GetInteger(i);
  }
  m_numSavedScopes = static_cast<std::uint32_t>(count);
  return true;
}

// Reads a whole saved game into the caller's object without changing the scopes in use, so a
// failure leaves them as they were. The stream may have advanced by then and the result may be
// partly filled, so it is meant for AddSavedScopes only after a true return. Refusals that come
// from the header leave the error argument unset.
bool XQStateVariables::ReadSavedScopes(XQNamedDataStore& header, XQStream& stream, SavedScopes& scopes,
                                       XQNamedDataStore::ReadError& error) {
  scopes = SavedScopes{};
  // Any type is asked for, so a damaged header's other type is refused here, not reported.
  XQNamedDataValue* names = header.GetVar("header", "scope_names", XQ_NDT_NO_TYPE_SET);
  XQNamedDataValue* numBlocks = header.GetVar("header", "scope_num_blocks", XQ_NDT_NO_TYPE_SET);
  if (!names || !numBlocks || names->GetType() != XQ_NDT_STRING || numBlocks->GetType() != XQ_NDT_INTEGER)
    return false;
  const std::int32_t count = names->GetNumElements();
  if (count != numBlocks->GetNumElements() || count < 0 || count > kMaxScopes) return false;
  std::int32_t freeSlots = 0;
  for (const ScopeRecord& record : m_scopes) freeSlots += record.nameHashed == 0 ? 1 : 0;
  // Checked in advance because AddSavedScopes needs one free slot per scope and cannot open a
  // scope while another is open.
  if (count > freeSlots || m_currentlyOpenIndex != -1) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* name = names->GetString(i);
    const std::int32_t blocks = numBlocks->GetInteger(i);
    if (!name || !name[0] || std::strlen(name) >= XQ_STRLEN_MEDIUM || blocks < 0) return false;
    // A hash of 0 would make the slot look free, and the two tests after this one keep hashes
    // unique among existing and incoming scopes.
    if (XQHashStr::Hash(name) == 0) return false;
    if (FindScopeIndex(name) >= 0) return false;
    for (const std::string& earlier : scopes.names) {
      if (XQHashStr::Hash(earlier.c_str()) == XQHashStr::Hash(name)) return false;
    }
    scopes.names.emplace_back(name);
    scopes.numBlocks.push_back(blocks);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    auto store = std::make_unique<XQNamedDataStore>();
    // A scope saved without blocks wrote nothing: it is not read at all.
    if (scopes.numBlocks[static_cast<std::size_t>(i)] > 0) {
      // The limit marks where this scope ends in the shared stream. With a saved count of 4,
      // reading stops after four blocks, and the next scope starts at the fifth.
      store->SetBlockLimit(static_cast<std::uint32_t>(scopes.numBlocks[static_cast<std::size_t>(i)]));
      if (!store->TextReadChecked(stream, error)) return false;
      // A scope that ends before its saved number of blocks is cut short.
      if (store->GetNumBlocks() != static_cast<std::uint32_t>(scopes.numBlocks[static_cast<std::size_t>(i)]))
        return false;
    }
    scopes.stores.push_back(std::move(store));
  }
  return true;
}

void XQStateVariables::AddSavedScopes(SavedScopes& scopes) {
  m_numSavedScopes = 0;
  for (std::size_t i = 0; i < scopes.names.size() && i < XQ_STATEVARS_MAX_SCOPES; ++i) {
    const char* name = scopes.names[i].c_str();
    // The extra byte is the terminator. ReadSavedScopes accepts only names shorter than the
    // buffer, so name and terminator fit.
    std::memcpy(m_savedScopeNames[i], name, scopes.names[i].size() + 1);
    m_savedScopeNumBlocks[i] = scopes.numBlocks[i];
    ++m_numSavedScopes;
    OpenScope(name, name);
    // If opening failed, the store has not been released yet and stays owned by the caller's
    // object.
    if (m_currentlyOpenIndex < 0) break;
    AddDataStore(scopes.stores[i].release());
    CloseScope();
  }
  // New scopes can hide variables that were cached from lower slots, so old hits could otherwise
  // name the wrong scope.
  ClearLookupCache();
}

// Needs RestoreScopeHeader to have filled in the list of names and block counts. Scopes are added
// one at a time as they are read, so those restored before a failure remain in place.
bool XQStateVariables::RestoreScopes(XQStream& stream) {
  bool restored = true;
  for (std::uint32_t i = 0; i < m_numSavedScopes; ++i) {
    auto ptrOneScope = std::make_unique<XQNamedDataStore>();
    XQ_ASSERT(ptrOneScope);
    const std::int32_t numBlocks = m_savedScopeNumBlocks[i];
    if (numBlocks < 0) {
      restored = false;
      break;
    }
    // A scope saved without blocks wrote nothing; the store's reader takes a
    // limit of 0 as "no limit", so it is not asked to read at all.
    if (numBlocks > 0) {
      ptrOneScope->SetBlockLimit(static_cast<std::uint32_t>(numBlocks));
      ptrOneScope->TextRead(stream);
    }
    OpenScope(m_savedScopeNames[i], m_savedScopeNames[i]);
    // Opening can fail when the table is full or the name is already in use. The store is still
    // held by the local pointer then and is freed on leaving the loop.
    if (m_currentlyOpenIndex < 0) {
      restored = false;
      break;
    }
    AddDataStore(ptrOneScope.release());
    CloseScope();
  }
  ClearLookupCache();
  return restored;
}
