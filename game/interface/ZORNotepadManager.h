#pragma once
// The player's notepads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// One notepad: its entries (ids, in the order added) and the entries it
/// shows of other, external notepads, grouped by the external notepad's name.
class ZORNotepad {
 public:
  /// The entries of one external notepad.
  struct External {
    std::string name;
    std::vector<std::uint32_t> entries;
  };

  explicit ZORNotepad(std::string name) : m_name(std::move(name)) {}

  const char* GetName() const { return m_name.c_str(); }
  const std::vector<std::uint32_t>& GetEntries() const { return m_entries; }
  const std::vector<External>& GetExternalNotepads() const { return m_externals; }

  /// Adds the entry id; one already there is not added again.
  void AddEntry(std::uint32_t id);
  /// Adds the id to the entries of the external notepad of that name (made
  /// at the end when new); one already there is not added again.
  void AddExternalEntry(const std::string& externalName, std::uint32_t id);

 private:
  std::string m_name;
  std::vector<std::uint32_t> m_entries;
  std::vector<External> m_externals;
};

/// The notepads of the game, in the order they were made. Owned by the game
/// logic. Main thread only.
class ZORNotepadManager {
 public:
  ZORNotepadManager();
  ~ZORNotepadManager();
  ZORNotepadManager(const ZORNotepadManager&) = delete;
  ZORNotepadManager& operator=(const ZORNotepadManager&) = delete;

  ZORNotepad& AddNotepad(const std::string& name);
  std::uint32_t GetNumNotepads() const { return static_cast<std::uint32_t>(m_notepads.size()); }
  /// Null for an index past the notepads.
  ZORNotepad* GetNotepad(std::uint32_t i) const;
  /// The first notepad of exactly that name, or null.
  ZORNotepad* FindNotepad(const char* name) const;
  /// Writes the entries of the notepad `notepadScriptName` back into the
  /// state variables of the notepad object `notepadObjectName` (the second
  /// for a refresh). Both names are asserted given and not empty; a notepad
  /// the manager does not hold is fatal ("Cannot find Notepad '%s' writing
  /// back entries").
  void WriteBackEntries(const char* notepadScriptName, const char* notepadObjectName);
  void WriteBackEntriesForRefresh(const char* notepadScriptName, const char* notepadObjectName);

  /// The player's notepad (null: none).
  ZORNotepad* GetCurrentNotepad() const { return m_current; }
  void SetCurrentNotepad(ZORNotepad* notepad) { m_current = notepad; }

 private:
  ZORNotepad* m_current = nullptr;
  std::vector<std::unique_ptr<ZORNotepad>> m_notepads;
};
