#pragma once
// The game's logic core.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/logic/XQLogicForChaptersForSetsCore.h"

class XQSaveGame;
class XQSaveGameChunkHeader;
class ZORLogicObject;

/// The game's logic core: it finds the game's logic data files. Data paths
/// are "data/SECTION/logic/NAMEEXTENSION" and, for translated text,
/// "data/SECTION/logic/LANG/NAMEEXTENSION", where SECTION is the current
/// section or "global" for global data and LANG the folder of the platform's
/// language. A missing file is fatal. It plays chapters in sets; the change
/// itself and its request are the game's own still to come.
class ZORLogicCore : public XQLogicForChaptersForSetsCore {
 public:
  explicit ZORLogicCore(XQLogic* ptrLogicModule) : XQLogicForChaptersForSetsCore(ptrLogicModule) {}

  /// Fatal "GetLogicDataFile: file \"%s\" not found.\n" when it cannot be opened.
  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  /// Asserts "sectionName"; fatal "GetLogicDataTranslatedFile: file \"%s\" not
  /// found.\n" when it cannot be opened.
  XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                     const char* extension) override;

  /// The path of a logic data file (empty after a failed assertion).
  std::string LogicDataPath(const char* fileName, bool isSectionData, const char* extension) const;
  /// The path of a translated logic data file (empty after a failed assertion).
  std::string LogicDataTranslatedPath(const char* fileName, bool isSectionData, const char* extension) const;

  /// Opens the text table of a section (null: the global data) in the
  /// platform's language: "data/SECTION/logic/LANGUAGE/text.txt", or
  /// "sections_text.txt" in the same folder when that file does not exist,
  /// LANGUAGE being the language's upper-case name ("ENGLISH" .. "ITALIAN").
  /// The caller owns the open file; null when it cannot be opened or the
  /// section is not a plain name.
  virtual XQFile* LoadSectionText(const char* sectionName);
  /// The path of a section's text table called `fileName` (empty when the
  /// section is not a plain name).
  static std::string SectionTextPath(const char* sectionName, const char* fileName);

  /// Every logic object of the game is a `ZORLogicObject` with its typed part.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  /// The game's logic object with that id; null when the id has none (the
  /// id is asserted in range as `GetLogicObjectById` does).
  ZORLogicObject* GetZORLogicObjectByID(std::uint32_t id);

  // Saved games.
  using XQLogicForChaptersForSetsCore::ChangeSet;
  /// The chapter, section and set switch of `mode`; 2 is the switch run
  /// after the logic module's restore of a saved game.
  void ChangeSet(std::int32_t mode) { ChangeChapterOrSet(mode); }
  /// The identifier of the core's chunk: "LOGICCOR".
  static const char* GetSaveId() { return "LOGICCOR"; }
  /// Adds the core's chunk to the save: the running scenes
  /// (`SaveSceneEntries`).
  virtual void WriteSaveChunk(XQSaveGame& save);
  /// Reads the chunk back: 0, or 2 for a record of another size or one the
  /// scene manager refuses.
  virtual std::int32_t ReadSaveChunk(const XQSaveGameChunkHeader& chunk);
  /// Takes the music of a saved game (`XQAudioMusicSystem::kMusicStateSize`
  /// bytes): true when accepted. The record is kept until the game's music
  /// plays it.
  virtual bool RestoreMusic(const unsigned char* record, std::uint32_t size);
  /// The record taken last (empty when none).
  const std::vector<unsigned char>& GetRestoredMusic() const { return m_restoredMusic; }

 private:
  std::vector<unsigned char> m_restoredMusic;
};
