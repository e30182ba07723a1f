#pragma once
// The scripts' persistent memory: typed values addressed as object.variable,
// grouped in scopes.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xq/logic/XQEventGenerator.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

class XQLogicCore;
class XQStream;

/// Most scopes at one time.
inline constexpr std::uint32_t XQ_STATEVARS_MAX_SCOPES = 20;
/// Entries of the name lookup cache.
inline constexpr std::uint32_t XQ_STATEVARS_CACHE_SIZE = 64;

/// Up to 20 scopes, each one named-data store (blocks are objects, values are
/// variables). Lookups by name search the scopes from slot 19 down (or only the
/// scope set by `SearchOnlyScope`) behind a 64-entry cache keyed by the two
/// name hashes. A value's absolute id is the number of values in the used
/// scopes below its slot plus its index in its store; the event generator
/// knows variables by it. Owned by the logic core; one at a time.
///
/// Cache ages: every cache lookup ages every entry by one; a hit makes its
/// entry's age 0 (-100 while pinning). A new entry takes the first empty one,
/// else replaces the oldest (lowest-numbered among equals) when its age is at
/// least 0; otherwise nothing is cached.
class XQStateVariables {
 public:
  /// One entry of the lookup cache.
  struct CacheEntry {
    std::uint32_t objectHash;  ///< 0: empty entry
    std::uint32_t variableHash;
    std::int64_t stamp;  ///< age = lookup count - stamp
    std::int32_t scopeIndex;
    std::int32_t valueIndex;
    XQNamedDataValue* value;
    const char* objectName;
    const char* variableName;
  };

  /// Asserts "!ms_ptrLogicCore" and "ptrLogicCore".
  explicit XQStateVariables(XQLogicCore* ptrLogicCore);
  /// Deletes every scope's store.
  ~XQStateVariables();
  XQStateVariables(const XQStateVariables&) = delete;
  XQStateVariables& operator=(const XQStateVariables&) = delete;

  // Scopes.
  /// Starts filling a new scope in the lowest free slot; `saveName` (the name
  /// itself, or null) marks a scope that goes into saved games.
  void OpenScope(const char* name, const char* saveName);
  /// The open scope takes ownership of the store.
  void AddDataStore(XQNamedDataStore* ptrDataStore);
  void CloseScope();
  /// Deletes the scope and clears the cache; a missing scope is ignored.
  void RemoveScope(const char* name);
  /// How many scopes were removed so far: a value record looked up before
  /// the last removal may have been freed with its scope.
  std::uint64_t GetNumScopeRemovals() const { return m_numScopeRemovals; }
  bool ScopeExists(const char* name) const { return FindScopeIndex(name) >= 0; }
  std::int32_t FindScopeIndex(const char* name) const;
  XQNamedDataStore* GetScopeDataStore(const char* name) const;
  const char* GetBlockNameByIndex(const char* scopeName, std::int32_t index) const;
  /// Lookups by name search this scope alone until -1 is written back
  /// (`SetOnlyScopeIndex`).
  void SearchOnlyScope(const char* name);
  void SetOnlyScopeIndex(std::int32_t index) { m_onlyScopeIndex = index; }
  std::uint32_t GetTotalNumVariables() const;
  /// The value count of the object's block in the highest scope that has it; -1 when none.
  std::int32_t FindObjectBlock(const char* objectName) const;

  // Lookups.
  /// The main lookup: fills the cache; on failure the count is -1 and the type 0.
  bool FindVariable(const char* objectName, const char* variableName, std::int32_t& numElements,
                    std::int32_t& type, CacheEntry** outEntry);
  /// As `FindVariable` for names whose hashes (not 0) the caller already knows.
  bool FindVariableHashed(const char* objectName, const char* variableName, std::uint32_t objectHash,
                          std::uint32_t variableHash, std::int32_t& numElements, std::int32_t& type,
                          CacheEntry** outEntry);
  /// Cache, then every scope from slot 19 down; never fills the cache.
  XQNamedDataValue* GetVariable(const char* objectName, const char* variableName, std::int32_t type);
  /// True when the single variable of that type is there, as the getter of
  /// its type and a `SetValue` without an index find it: no fatal report
  /// comes of reading it, nor of storing a value of its type (a string
  /// variable is only read). Never fills the cache.
  bool HasSingleVariable(const char* objectName, const char* variableName, std::int32_t type);
  std::int32_t GetAbsoluteVariableId(const char* objectName, const char* variableName, std::int32_t type);
  bool GetVariableByAbsoluteId(std::int32_t absVarId, const char*& objectName,
                               const char*& variableName) const;

  std::int32_t GetInteger(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  bool TryGetInteger(std::int32_t& out, const char* o, const char* v,
                     std::int32_t index = XQNDS_NOT_AN_ARRAY);
  std::int32_t GetIntegerOr(const char* o, const char* v, std::int32_t index, std::int32_t fallback);
  float GetFloat(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  bool TryGetFloat(float& out, const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  float GetFloatOr(const char* o, const char* v, std::int32_t index, float fallback);
  bool GetBoolean(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  bool TryGetBoolean(bool& out, const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  const char* GetString(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  /// The mutable string's text; null after "Mutable string variable '%s.%s'
  /// not found in any scope". Cache as `GetString`.
  const char* GetMutableString(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  const float* GetVector3(const char* o, const char* v, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  const std::int32_t* GetIntegerArray(const char* o, const char* v);
  const float* GetFloatArray(const char* o, const char* v);

  // Writing.
  /// Stores the value (4 bytes for integer, float, boolean; 3 floats for a
  /// vector; a text for a mutable string) and tells the event generator of a
  /// change. With a cache entry as hint the type argument is not used.
  void SetValue(const char* objectName, const char* variableName, std::int32_t type, const void* value,
                std::int32_t index, CacheEntry* hint, bool reportMissing);
  /// `SetValue` with a cache entry as hint, for an entry whose value is a
  /// single integer, float or boolean of that type keeping its 32 bits at
  /// `at` (`GetSingleNumberBits`), and whose names are not empty (the caller
  /// checked all of it): stores the new bits; true when the change is to be
  /// reported, which the caller then does with `ReportSingleNumberChange`
  /// before anything else changes a variable.
  bool StoreSingleNumber(std::int32_t type, void* at, std::uint32_t bits) const {
    std::uint32_t old;
    std::memcpy(&old, at, 4);
    std::memcpy(at, &bits, 4);
    bool changed;
    if (type == XQ_NDT_FLOAT) {
      // Only a fall from above 0 to 0 or below counts as a change (a timer running out).
      float before, after;
      std::memcpy(&before, &old, 4);
      std::memcpy(&after, &bits, 4);
      changed = before > 0.0f && after <= 0.0f;
    } else {
      changed = old != bits;
    }
    return changed && m_suppressChangeEvents == 0 && (!m_events || m_events->HasRegistrations());
  }
  void ReportSingleNumberChange(const CacheEntry& entry) { ReportChange(entry.scopeIndex, entry.valueIndex); }
  /// The event generator tells the variables of itself while it exists;
  /// without one, changes are reported through the logic core.
  void SetEventGenerator(XQEventGenerator* events) { m_events = events; }
  void SignalObjectEvent(const char* objectName);
  void ClearObjectEvent(const char* objectName);

  // Cache control.
  void ClearLookupCache();
  void SetPinNewCacheEntries(std::int32_t pin) { m_pinNewCacheEntries = pin; }
  void SetLookupCacheEnabled(std::int32_t enabled) {
    m_lookupCacheEnabled = enabled;
    ++m_cacheGeneration;
  }
  /// Changes whenever an entry is put, replaced or cleared or the cache is
  /// switched: while it stays the same, a key found in an entry is still held
  /// by that entry (and by no other), so a caller may keep the entry.
  std::uint64_t GetCacheGeneration() const { return m_cacheGeneration; }
  /// A lookup of the key the entry holds, when the caller knows it holds it
  /// (same generation): ages every entry and renews this one exactly as the
  /// search would.
  void RenewCacheEntry(CacheEntry& entry) {
    ++m_lookupCount;
    entry.stamp = m_pinNewCacheEntries ? m_lookupCount - kCachePinnedAge : m_lookupCount;
  }
  /// For a caller making many lookups of kept entries in a row (the script
  /// machine): the lookup count, which the caller counts on itself, renewing
  /// each entry it looks up as `RenewCacheEntry` would (stamp: the count plus
  /// `GetCacheStampOffset`), and gives back with `EndLookups` before anything
  /// else looks up.
  std::int64_t BeginLookups() const { return m_lookupCount; }
  /// What a renewed entry's stamp adds to the lookup count: nonzero while new
  /// entries are pinned.
  std::int64_t GetCacheStampOffset() const { return m_pinNewCacheEntries ? -kCachePinnedAge : 0; }
  void EndLookups(std::int64_t lookupCount) { m_lookupCount = lookupCount; }
  /// Age given to entries made or hit while pinning.
  static constexpr std::int64_t kCachePinnedAge = -100;
  void SetSuppressChangeEvents(std::int32_t suppress) { m_suppressChangeEvents = suppress; }
  std::int32_t GetSuppressChangeEvents() const { return m_suppressChangeEvents; }
  /// The entry's age, for tests and measurements.
  std::int64_t GetCacheAge(std::uint32_t entry) const { return m_lookupCount - m_lookupCache[entry].stamp; }
  const CacheEntry& GetCacheEntry(std::uint32_t entry) const { return m_lookupCache[entry]; }

  // Saving.
  /// Writes "header"."scope_names" and "header"."scope_num_blocks".
  void SaveScopeHeader(XQNamedDataStore& header);
  void SaveScopes(XQStream& stream);
  /// Reads the saved scope names and block counts back; false (and no saved
  /// scope) when the arrays are missing, differ in length, name more than 20
  /// scopes or too long a name, or hold a negative count.
  bool RestoreScopeHeader(XQNamedDataStore& header);
  /// Reads each saved scope (its saved number of blocks; none for a count of
  /// 0) and opens it under its name; false when a scope could not be opened.
  bool RestoreScopes(XQStream& stream);

  /// The scopes of a saved game, read and checked but not yet open.
  struct SavedScopes {
    std::vector<std::string> names;
    std::vector<std::int32_t> numBlocks;
    std::vector<std::unique_ptr<XQNamedDataStore>> stores;
  };
  /// For a saved game that may be damaged: reads the scope list of the header
  /// and then each scope from the stream, with the checks of
  /// `RestoreScopeHeader` and the named-data store's checked reading, and
  /// checks that every scope can be opened (free slots, no name open already).
  /// Changes nothing here; false when anything is wrong, with the reader's
  /// error in `error` when it was the reader that refused.
  bool ReadSavedScopes(XQNamedDataStore& header, XQStream& stream, SavedScopes& scopes,
                       XQNamedDataStore::ReadError& error);
  /// Opens the scopes `ReadSavedScopes` read, taking their stores, and keeps
  /// their list as the saved scopes.
  void AddSavedScopes(SavedScopes& scopes);

  /// The owning logic core. Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();

 private:
  struct ScopeRecord {
    std::uint32_t nameHashed = 0;
    char nameForSaveGame[XQ_STRLEN_MEDIUM] = {};
    std::unique_ptr<XQNamedDataStore> store;
    std::uint32_t sumNumVarsBeforeHere = 0;
    std::int32_t needsSaving = 0;
  };

  void RecomputeSums();
  // Tells the event generator that the value changed.
  void ReportChange(std::int32_t scope, std::int32_t valueIndex) {
    if (m_events && !m_events->HasRegistrations()) return;
    const auto id = static_cast<std::int32_t>(m_scopes[scope].sumNumVarsBeforeHere) + valueIndex;
    if (m_events) {
      m_events->VariableChanged(id);
    } else {
      ReportChangeThroughCore(id);
    }
  }
  void ReportChangeThroughCore(std::int32_t absVarId);
  CacheEntry* LookupCache(std::uint32_t objectHash, std::uint32_t variableHash);
  CacheEntry* InsertCache(std::uint32_t objectHash, std::uint32_t variableHash, const char* objectName,
                          const char* variableName, std::int32_t scope, std::int32_t index,
                          XQNamedDataValue* value);
  // Searches the scopes (only one when `honourOnly` and it is set) for the
  // value with that type (0: any). True with its slot, index and record.
  bool SearchScopes(const char* o, const char* v, std::int32_t type, bool honourOnly, std::int32_t& scope,
                    std::int32_t& index, XQNamedDataValue*& value);
  // Cache, then a typed search that fills the cache.
  XQNamedDataValue* FindCaching(const char* o, const char* v, std::int32_t type);
  // Cache, then the stores' typed lookups; the cache is not filled.
  XQNamedDataValue* FindNotCaching(const char* o, const char* v, std::int32_t type);
  bool CheckNames(const char* o, const char* v) const;

  static XQLogicCore* ms_ptrLogicCore;

  ScopeRecord m_scopes[XQ_STATEVARS_MAX_SCOPES];
  std::int32_t m_currentlyOpenIndex = -1;
  std::int32_t m_onlyScopeIndex = -1;
  std::int32_t m_suppressChangeEvents = 0;
  char m_savedScopeNames[XQ_STATEVARS_MAX_SCOPES][XQ_STRLEN_MEDIUM] = {};
  std::int32_t m_savedScopeNumBlocks[XQ_STATEVARS_MAX_SCOPES] = {};
  std::uint32_t m_numSavedScopes = 0;
  std::int32_t m_pinNewCacheEntries = 0;
  std::int32_t m_lookupCacheEnabled = 1;
  CacheEntry m_lookupCache[XQ_STATEVARS_CACHE_SIZE] = {};
  // Cache lookups so far; ages are measured against it.
  std::int64_t m_lookupCount = 0;
  // Where a key was last found or put, by a small hash of the key: a guess
  // tried before the search of every entry. A key is held at most once, so
  // an entry holding the key is the one the search would find.
  std::uint8_t m_cacheHints[256] = {};
  std::uint64_t m_cacheGeneration = 1;
  std::uint64_t m_numScopeRemovals = 0;
  XQEventGenerator* m_events = nullptr;
};
