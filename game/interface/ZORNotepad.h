#pragma once
// One player character's notepad of clues.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xq/util/XQStrLen.h"

class ZORLogic;

/// A notepad: the entries the scripts discover, each a text index with a
/// copy of its localized text, and up to ten external notepads (notes that
/// belong to another source) with entries of their own. How many entries a
/// notepad takes is the number of variables of its text object
/// "notepad_text_" + name (0 when there is no such object), fixed when the
/// notepad (or the external record) is made. The script paths report a
/// broken limit as fatal; the restore paths refuse it quietly, so that a
/// saved game made from other notepad data is refused instead of ending the
/// program. Main thread only.
class ZORNotepad {
 public:
  /// The most external notepads one notepad keeps.
  static constexpr std::int32_t kMaxExternalNotepads = 10;

  /// Asserts the name ("notepadName"), not empty ("strlen( notepadName ) >
  /// 0") and shorter than 64 ("strlen( notepadName ) < XQ_STRLEN_MEDIUM");
  /// a longer name keeps its first 63 characters.
  ZORNotepad(ZORLogic* logic, const char* name);
  ~ZORNotepad();
  ZORNotepad(const ZORNotepad&) = delete;
  ZORNotepad& operator=(const ZORNotepad&) = delete;

  const char* GetName() const { return m_name.c_str(); }
  /// "notepad_text_" + name.
  const char* GetTextObjectName() const { return m_textObjectName.c_str(); }

  /// Adds the entry once (a non-zero index already there adds nothing);
  /// asserts "textIndex >= 0" and "m_numEntries < m_maxEntries".
  void AddEntry(std::int32_t textIndex);
  /// AddEntry with the index of the integer variable textObject.tag.
  void DiscoverEntry(const char* tag);
  /// Adds the entry once to the external notepad of that name, which takes
  /// the first free record when new; a negative index adds nothing; an
  /// eleventh name is fatal ("Too many external notepads used, maximum is 10
  /// trying to add Notepad, %s"); asserts "pNotepad->m_numEntries <
  /// pNotepad->m_maxEntries".
  void AddExternalEntry(std::int32_t textIndex, const char* externalName);
  /// AddExternalEntry with the index of "notepad_text_" + external name.tag.
  void DiscoverExternalEntry(const char* tag, const char* externalName);

  /// The restore's AddEntry: false, changing nothing, for a negative index
  /// or an entry past the maximum; true when the entry is there.
  bool RestoreEntry(std::int32_t textIndex);
  /// The restore's AddExternalEntry: false, changing nothing, for a negative
  /// index, an entry past the maximum or an eleventh external notepad.
  bool RestoreExternalEntry(std::int32_t textIndex, const char* externalName);

  std::int32_t GetNumEntries() const { return m_own.m_numEntries; }
  std::int32_t GetMaxEntries() const { return m_own.m_maxEntries; }
  /// The entry's text index; asserts the index, 0 outside.
  std::int32_t GetEntryTextIndex(std::int32_t i) const;
  /// The entry's text; null when it has none or outside.
  const char16_t* GetEntryText(std::int32_t i) const;

  /// The external records in use before the first free one (0 to 10).
  std::int32_t CountExternalNotepads() const;
  /// Of the external notepad i ("i<GetNumExternalNotepads()"): its name,
  /// its entries in use and their text indices.
  const char* GetExternalName(std::int32_t i) const;
  std::int32_t GetExternalNumEntries(std::int32_t i) const;
  std::int32_t GetExternalMaxEntries(std::int32_t i) const;
  std::int32_t GetExternalEntryTextIndex(std::int32_t i, std::int32_t entry) const;

  /// The entries' texts in order, joined by two line feeds.
  void BuildText(std::u16string& out) const;
  /// As BuildText for the external notepad of that name; false (and out
  /// empty) when there is none.
  bool BuildExternalText(std::u16string& out, const char* externalName) const;

 private:
  struct Entry {
    std::int32_t textIndex = 0;
    std::optional<std::u16string> text;
  };
  struct Entries {
    std::vector<Entry> entries;  // m_maxEntries records
    std::int32_t m_maxEntries = 0;
    std::int32_t m_numEntries = 0;
  };
  struct External : Entries {
    std::string name;  // empty: free
  };
  enum class Added { kAdded, kPresent, kFull };

  // Adds to a record after the index check: the text looked up anew.
  static Added Add(Entries& record, std::int32_t textIndex);
  // The record of that name, or a fresh one in the first free record; null
  // when all ten are in use.
  External* ExternalFor(const char* externalName);
  const External* FindExternal(const char* externalName) const;
  static void Join(const Entries& record, std::u16string& out);
  // Asserts "i<GetNumExternalNotepads()".
  bool IsExternalIndex(std::int32_t i) const;
  // The number of variables of the object; 0 when there is none.
  static std::int32_t VariableCount(const char* objectName);
  // The text index of object.tag from the notepad data.
  static std::int32_t TextIndexOf(const char* objectName, const char* tag);

  static ZORLogic* ms_ptrLogicModule;

  std::string m_name;
  std::string m_textObjectName;
  Entries m_own;
  std::array<External, kMaxExternalNotepads> m_externals;
};
