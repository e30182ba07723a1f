#pragma once
// The game's logic core.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/logic/XQLogicForChaptersForSetsCore.h"

class XQSaveGame;
class XQSaveGameChunkHeader;
class ZORLogicObject;
class ZORLogicObjectActorPlayer;

/// The game's logic core: it finds the game's logic data files. Data paths
/// are "data/SECTION/logic/NAMEEXTENSION" and, for translated text,
/// "data/SECTION/logic/LANG/NAMEEXTENSION", where SECTION is the current
/// section or "global" for global data and LANG the folder of the platform's
/// language. A missing file is fatal. It plays chapters in sets; the change
/// itself and its request are the game's own still to come.
class ZORLogicCore : public XQLogicForChaptersForSetsCore {
 public:
  /// No player or partner, no safe locator; the option to always force the
  /// characters' fallback model follows the application's
  /// "-alwaysForceHollisModel".
  explicit ZORLogicCore(XQLogic* ptrLogicModule);

  /// The object model file of an object:
  /// "data/SECTION/graphics/objects/OBJECT/OBJECT.qpc", SECTION the current
  /// section when `fromSection` is not 0, else "global"; empty when a name
  /// is not plain.
  std::string ConstructURLObjectData(const char* objectName, std::int32_t fromSection) override;

  /// Whether a game logic object has added the player script event to this
  /// core's script event manager (once per core).
  bool HasPlayerScriptEvent() const { return m_hasPlayerScriptEvent; }
  void SetHasPlayerScriptEvent() { m_hasPlayerScriptEvent = true; }

  /// Gives the named objects a new sync group: one above the largest
  /// "seq_sync_grp_id" of the game processes' objects. Null names are
  /// skipped.
  virtual void MakeSyncGroup(const char* const* objectNames, std::int32_t count);

  /// The process ids of the player's and the partner's logic objects; -1
  /// when none.
  std::int32_t GetPlayerProcessId() const { return m_playerProcessId; }
  std::int32_t GetPartnerProcessId() const { return m_partnerProcessId; }
  void SetPlayerProcessId(std::int32_t id) { m_playerProcessId = id; }
  void SetPartnerProcessId(std::int32_t id) { m_partnerProcessId = id; }
  /// The player's typed part (the object of the player's process when it
  /// is the player's type); null when none.
  virtual ZORLogicObjectActorPlayer* GetPlayerActor();

  /// The safe locator: "LOCT_" + name, or empty; a name too long for 256
  /// characters with its prefix is refused.
  void SetSafeLocator(const char* safeLocatorName, bool movePartner);
  const char* GetSafeLocatorName() const { return m_safeLocatorName.c_str(); }
  bool IsSafeLocatorMovingPartner() const { return m_safeLocatorMovesPartner; }

  /// Stops the cues of the music and speech cue systems.
  virtual void ResetMusicAndSpeech();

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
  bool m_hasPlayerScriptEvent = false;
  std::int32_t m_playerProcessId = -1;
  std::int32_t m_partnerProcessId = -1;
  std::string m_safeLocatorName;
  bool m_safeLocatorMovesPartner = false;
};
