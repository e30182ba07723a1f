#pragma once
// Short names that stand for other names: "my", "section", "player" and the
// scripts' own aliases.

#include <cstdint>

class XQLogicCore;

/// Most aliases at one time.
inline constexpr std::uint32_t MAX_ALIASES = 128;

/// A table of aliases, sorted by the case-insensitive hash of the alias name
/// (ascending, unsigned, no duplicates); an alias is known by its hash alone.
/// Targets are kept as texts of the logic core's string pool, so a target may
/// come from a text that changes or goes away later (a mutable string, the
/// command buffer). Resolution allocates nothing and compares no text.
class XQAliasManager {
 public:
  /// No aliases. Targets are pooled in `ptrLogicCore` (asserted "ptrLogicCore").
  explicit XQAliasManager(XQLogicCore* ptrLogicCore);
  XQAliasManager(const XQAliasManager&) = delete;
  XQAliasManager& operator=(const XQAliasManager&) = delete;

  /// Adds the alias or points the existing one at the new target. A 129th
  /// alias fails "m_numAliases < MAX_ALIASES".
  void SetAlias(const char* alias, const char* target);
  /// As `SetAlias` for a target that is already a text of the core's string
  /// pool (as `XQLogicCore::PoolString` gave it), with its hash: nothing is
  /// hashed or pooled.
  void SetPooledAlias(const char* alias, const char* pooledTarget, std::uint32_t targetHash);
  /// True when the alias existed and was removed.
  bool RemoveAlias(const char* alias);
  /// Removes every alias.
  void RemoveAllAliases();
  /// True when the name was an alias; `outName` is the final target, or the
  /// name itself when it is no alias. More than three links report
  /// "Aliases nested too deeply looking up '%s' (maximum depth is %d)" and give
  /// false with the fourth target in `outName`.
  bool ResolveObjectName(const char* name, const char*& outName) const;
  /// As `ResolveObjectName`, but `outName` is null when the name is no alias.
  bool ResolveName(const char* name, const char*& outName) const;
  /// As `ResolveObjectName` for a name whose hash the caller already knows
  /// (`nameHash`, not 0); `outHash` is the hash of `outName`, so neither name
  /// needs hashing again.
  bool ResolveObjectNameHashed(const char* name, std::uint32_t nameHash, const char*& outName,
                               std::uint32_t& outHash) const;

  std::uint32_t GetNumAliases() const { return m_numAliases; }
  /// Changes whenever an alias is added or removed: while it stays the same,
  /// a name that was no alias is still none.
  std::uint64_t GetMembershipGeneration() const { return m_membershipGeneration; }
  /// Changes whenever an alias is added, removed or pointed elsewhere: while
  /// it stays the same, every name resolves as before.
  std::uint64_t GetGeneration() const { return m_generation; }

 private:
  struct Entry {
    std::uint32_t aliasHash;
    std::uint32_t targetHash;
    const char* targetName;
  };

  // Adds or repoints the alias; `pooledTarget` is a text of the pool (or null).
  void Set(const char* alias, const char* target, std::uint32_t targetHash, const char* pooledTarget);
  // The index of the key, or the insertion index with `found` false.
  std::uint32_t Search(std::uint32_t key, bool& found) const;
  bool Resolve(const char* name, std::uint32_t key, const char*& outName, std::uint32_t& outHash) const;

  XQLogicCore* m_ptrLogicCore;
  Entry m_aliases[MAX_ALIASES];
  std::uint32_t m_numAliases = 0;
  std::uint64_t m_membershipGeneration = 1;
  std::uint64_t m_generation = 1;
};
