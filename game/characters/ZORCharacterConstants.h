#pragma once
// The characters' constants: speeds, cycle distances and viseme weights,
// read from the character constants file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QyAttribute;
class QyFile;

/// One character's constants, in the record's field order.
struct ZORCharacterConstantsEntry {
  std::string m_name = "default";
  float m_aaa = 1.0f;
  float m_eee = 1.0f;
  float m_ooo = 1.0f;
  float m_fvl = 1.0f;
  float m_mbp = 1.0f;
  float m_lll = 1.0f;
  float m_shh = 1.0f;
  float m_topSpeedCreeping = 1.48f;
  float m_topSpeedWalking = 0.93002325f;
  float m_topSpeedRunning = 3.4441376f;
  float m_shimmyCycleDistance = 0.5f;
  float m_sidestepCycleDistance = 0.3f;
  float m_ladderCycleDistance = 1.0f;
  float m_railingCycleDistance = 0.7f;

  /// Copies the fourteen values (not the name) of `other`.
  void CopyValues(const ZORCharacterConstantsEntry& other);
};

/// The list of character constants: the default entry named "default" and
/// the entries read from the character constants file, which live until the
/// program ends (actors keep pointers to them).
///
/// The file is an XML document: every child of the root element is one
/// character named by its element; under it an "AnimSpeeds" element holds
/// the speed and distance keys and a "VisemeWeights" element the seven
/// viseme keys, each key an element whose text is a decimal number. A
/// character named "default" changes the default entry; any other starts as
/// a copy of the default as it stands and refreshes an entry of the same
/// name (letter case ignored). A missing group or key, or a text that is not
/// a finite decimal number, leaves the value as it was; a top speed must be
/// above 0 (the animators divide by it). Nothing here is fatal. Main thread
/// only.
class ZORCharacterConstants {
 public:
  /// The data file's name, opened through the engine's file access.
  static constexpr const char* kFileName = "Data\\CharacterConstants.xml";

  ZORCharacterConstants() = default;
  ZORCharacterConstants(const ZORCharacterConstants&) = delete;
  ZORCharacterConstants& operator=(const ZORCharacterConstants&) = delete;

  /// The game's one list.
  static ZORCharacterConstants& Instance();

  /// Loads the file on first use; then the first entry in file order whose
  /// name occurs in `modelName` (letter case ignored), else the default.
  /// Never null.
  const ZORCharacterConstantsEntry* Find(const char* modelName);

  /// Opens the file through the file manager and reads it
  /// (`LoadFromFile`); when it cannot be opened, posts "Failed to open
  /// character constants file" and leaves everything as it is. True when
  /// the document was read.
  bool Load();
  /// Reads the document in `file` (kept by the caller): the entries when
  /// it parses, then posts "Reloaded constants file (now %u times)" with
  /// the load counter before it grows. True when the document parsed.
  bool LoadFromFile(QyFile* file);

  ZORCharacterConstantsEntry& GetDefault() { return m_default; }
  std::size_t GetNumEntries() const { return m_entries.size(); }
  const ZORCharacterConstantsEntry& GetEntry(std::size_t index) const { return *m_entries[index]; }
  bool IsLoaded() const { return m_loaded; }
  std::uint32_t GetLoadCount() const { return m_loadCount; }
  /// Empties the list (at program exit).
  void Clear() { m_entries.clear(); }

 private:
  // Reads every character element below the document's root.
  void ReadEntries(QyAttribute& root);
  // The default entry for "default", else the entry of that name (case
  // ignored), else a new entry at the end of the list.
  ZORCharacterConstantsEntry& FindEntryForLoad(const char* name);

  ZORCharacterConstantsEntry m_default;
  std::vector<std::unique_ptr<ZORCharacterConstantsEntry>> m_entries;
  bool m_loaded = false;
  std::uint32_t m_loadCount = 0;
};
