#pragma once
// The game's logic core.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/util/XQUnicodeTextArray.h"

class XQSaveGame;
class XQSaveGameChunkHeader;
class ZORBoxPuzzleManager;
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

  // Paths. SECTION is the current section, or "global" when `fromSection`
  // is 0; LANG the folder of the platform's language. Every name is
  // asserted given and not empty; a name that is not plain (a separator,
  // "..", a drive, absolute) builds no path: the answer is empty. A path of
  // 1024 characters or more is the assertion "numBytesFormatted <
  // XQ_STRLEN_XLARGE" and empty.
  /// "data/SECTION/graphics/sets/SET/".
  std::string ConstructPathToModelData(const char* setName) override;
  /// "data/SECTION/graphics/sets/SET/textures/".
  std::string ConstructPathToModelTextureData(const char* setName) override;
  /// "data/SECTION/graphics/sets/SET/SET.set".
  std::string ConstructURLSetData(const char* setName) override;
  /// "data/SECTION/graphics/objects/OBJECT/textures/".
  std::string ConstructPathToObjectTextureData(const char* objectName, std::int32_t fromSection) override;
  /// "data/SECTION/graphics/objects/OBJECT/OBJECT.qpc".
  std::string ConstructURLObjectData(const char* objectName, std::int32_t fromSection) override;
  /// "data/SECTION/graphics/objects/OBJECT/OBJECT_c0.qpc".
  std::string ConstructURLCollisionObjectData(const char* objectName, std::int32_t fromSection) override;
  /// "data/SECTION/graphics/objects/OBJECT/OBJECT_s0.qpc".
  std::string ConstructURLShadowObjectData(const char* objectName, std::int32_t fromSection);
  /// "data/SECTION/graphics/animations/OBJECT/ANIMATIONSET/".
  std::string ConstructPathToAnimationData(const char* objectName, const char* animationSet,
                                           std::int32_t fromSection);
  /// "data/lipsync/LANG/ID.JOVLIP".
  static std::string ConstructPathToLipSyncData(std::int32_t id);
  /// "data/streams/LANG/ID".
  static std::string ConstructPathToStreamData(std::int32_t id);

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

  // Chapters, players and partners.
  /// The framework's chapter start; when it began a new chapter, the
  /// chapter's player and partner are found (`FindPlayerAndPartner`).
  void StartChapter(const char* chapterName, std::int32_t mode) override;
  /// The player and partner among the objects parked for the new chapter,
  /// by type (0x1f000b, 0xf000a) and their non-empty "alias_name"; an object
  /// without one is never taken. Each such object's alias is set to its
  /// name. The allowed aliases of the player (and their inventories and
  /// notepads) and of the partner are built on their first start in the
  /// section. A second player or partner is fatal, and so is a chapter
  /// without a player ("Failed to find a player starting Chapter '%s'").
  void FindPlayerAndPartner(const char* chapterName);
  /// The player: aliases "player" = alias and "player_object_name" = object
  /// name, its process, its graphics object as the application's player
  /// object, and the inventory and notepad named `alias` as the current ones.
  /// An object not in the run list is fatal ("Object '%s' not found in
  /// run-list setting player").
  void SetPlayer(const char* alias, const char* objectName);
  /// The partner, as the player; no alias (null or empty) means none: the
  /// aliases "partner" and "partner_object_name" go and the process is -1.
  void SetPartner(const char* newPartnerName, const char* newPartnerObject);
  /// The object's "allowed_alias_names" into `list` (the old list goes): a
  /// string array of at least one element that holds `alias`, else fatal.
  /// The number of names.
  std::int32_t BuildAllowedAliasNames(const char* alias, const char* objectName,
                                      std::vector<std::string>& list);
  /// The sets core's section load; both allowed-alias lists are emptied;
  /// the global "notepad_data" into the scope "notepad" when it does not
  /// exist; the section's translatable text; the section's "mood_data"
  /// into a new scope "mood".
  void LoadSection(const char* sectionName) override;
  /// The sets core's activation and placing of the set's objects; then a
  /// player-type object with a model must be among the game objects
  /// ("No player activated in Set '%s'"), and the application's object
  /// manager is updated once (no time) at the player's place, so the objects
  /// around the player are active at once.
  void LoadModelsAndPositionObjects(const char* setName) override;
  /// The in-memory save goes, and the application enters its load state
  /// with `argument`.
  void LoadGame(std::int32_t argument);
  /// Every game object of type 25 has its notepad part write its entries
  /// back for a refresh.
  void RefreshNotepads();
  const std::vector<std::string>& GetPlayerAllowedAliases() const { return m_playerAllowedAliases; }
  const std::vector<std::string>& GetPartnerAllowedAliases() const { return m_partnerAllowedAliases; }

  /// The safe locator: "LOCT_" + name, or empty; a name too long for 256
  /// characters with its prefix is refused.
  void SetSafeLocator(const char* safeLocatorName, bool movePartner);
  const char* GetSafeLocatorName() const { return m_safeLocatorName.c_str(); }
  bool IsSafeLocatorMovingPartner() const { return m_safeLocatorMovesPartner; }

  /// Stops every cue of the platform's music and speech cue systems at once
  /// (and drops their scheduled ones).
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

  /// Opens a logic file: "logic|" + path (the logic data root), else,
  /// unless the application was started with
  /// "-neverUseDataRootForLogicFiles", the path itself. Null when neither
  /// opens; the caller owns the file.
  static XQFile* OpenLogicFile(const char* path);

  /// Opens the text table of a section (null: the global data) in the
  /// platform's language: "data/SECTION/logic/LANGUAGE/text.txt", else
  /// "data/global/logic/LANGUAGE/sections_text.txt", LANGUAGE being the
  /// language's upper-case name ("ENGLISH" .. "ITALIAN"). The caller owns
  /// the open file; null when neither opens or the section is not a plain
  /// name.
  virtual XQFile* OpenSectionTextFile(const char* sectionName);
  /// The path of a section's text table called `fileName` (empty when the
  /// section is not a plain name).
  static std::string SectionTextPath(const char* sectionName, const char* fileName);
  /// Reads the current section's text table (no file: the assertion
  /// "false"; one that does not load: fatal "Failed to load real
  /// translatable text file '%s'" with "text"), then, when the scope
  /// "text_lookup" does not exist, the global data file "text_lookup" into
  /// it.
  void LoadTranslatableText();
  /// `LoadTranslatableText` when a section is set (after a language change).
  void ReloadTranslatableText();
  /// The global text table the application loaded (not owned; may be null).
  void SetGlobalText(const XQUnicodeTextArray* globalText) { m_ptrGlobalText = globalText; }
  XQUnicodeTextArray& GetSectionText() { return m_sectionText; }
  /// The global text's entry when it has one, else the section text's, else
  /// the section text's empty text for the number.
  const char16_t* FindText(std::int32_t index);

  /// Every logic object of the game is a `ZORLogicObject` with its typed part.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  /// The game's logic object with that id; null when the id has none (the
  /// id is asserted in range as `GetLogicObjectById` does).
  ZORLogicObject* GetZORLogicObjectByID(std::uint32_t id);
  /// The logic object of game process `id` (0 first); asserts "id <
  /// m_numGameProcs" (compared unsigned) and answers null then.
  XQLogicObject* GetGameProcessLob(std::uint32_t id);

  /// Whether every game object of sync group `groupId` is ready: false when
  /// one of them has a boolean "seq_sync_ready" that is false; otherwise
  /// their "seq_sync_ready" become false and the answer is true. Asserts
  /// "grpId != 0".
  bool IsSyncGroupReady(std::int32_t groupId);

  // Chapter and set changes.
  using XQLogicForChaptersForSetsCore::ChangeSet;
  /// The chapter, section and set switch of `mode`; 2 is the switch run
  /// after the logic module's restore of a saved game.
  void ChangeSet(std::int32_t mode) { ChangeChapterOrSet(mode); }
  /// Carries the game to the section, chapter and set on the forced
  /// parameters (taken set first; each asserted given and not empty), under
  /// the loading screen (drawing nothing else): mode 1 discards the
  /// in-memory save; the box puzzles are stored before and applied after the
  /// set's change; a set other than the loaded one clears the set state
  /// first; the cut-scenes, paused sounds and music go; the section, chapter
  /// and set are loaded (a new section leaves the set instead); a new chapter
  /// or set fires its event; the birds take their nearest interesting
  /// positions; the objects in the set restart, killed ones are parked;
  /// during a restore the saved poses, puzzles and volume flags come back and
  /// the fade-in is requested; otherwise a fresh start at a start place
  /// disables that place's node. Saving is enabled again.
  void ChangeChapterOrSet(std::int32_t mode) override;
  /// Hands the mode to the application's load state, which calls
  /// `ChangeSet` with it.
  void RequestChapterOrSetChange(std::int32_t mode) override;
  /// The node a fresh start at this place disables ("QY_LEVEL_bailbonds:0"
  /// for "newyork" / "c1_start" / "newyork_set1", "QY_LEVEL_MPC:0" for
  /// "ny_meat_packing" / "c1_meat_packing_start" / "ny_meat_packing_set1",
  /// ignoring case); null for any other place.
  static const char* FindStartPlaceNode(const char* section, const char* chapter, const char* set);
  /// Every game object whose boolean "is_killed" is true is parked.
  void ParkKilledObjects();

  // Saved games.
  /// The identifier of the core's chunk: "LOGICCOR".
  static const char* GetSaveId() { return "LOGICCOR"; }
  /// The chunk's version and record size.
  static constexpr std::uint32_t kSaveVersion = 1;
  static constexpr std::uint32_t kSaveRecordSize = 980;
  /// Adds the core's chunk (version 1, 980 bytes): the scripts' digest at 0,
  /// the running scenes' record at 16.
  virtual void WriteSaveChunk(XQSaveGame& save);
  /// Reads the chunk back: 0; 3 for another version; 2 for another size,
  /// another scripts' digest or scene entries the scene manager refuses.
  virtual std::int32_t ReadSaveChunk(const XQSaveGameChunkHeader& chunk);
  /// Plays the music of a saved game again: the music system's record of
  /// its current cue (`XQAudioMusicSystem::kMusicStateSize` bytes: the cue
  /// name's hash, its type, then the 40 evaluator records) becomes a music
  /// request for `PlayMusic`. False for another size and when `PlayMusic`
  /// refuses the request (an evaluator type or layer the music cannot take,
  /// an exhausted pool, a target that is gone).
  virtual bool RestoreMusic(const unsigned char* record, std::uint32_t size);

  /// The sets core's header keys, then the game's in block "header":
  /// "memory_save_safe_locator", "object_names" and "override_poses" (only
  /// when an object holds an override pose; every such object is saved),
  /// "num_box_puzzles", "box_puzzle_names", "box_puzzle_enabled_flags",
  /// "box_puzzle_frozen_flags", "box_puzzle_states" (one digit per cell),
  /// "game_was_completed", "is_special_game_completed_save".
  void SaveSet();
  /// The sets core's restore, then the safe locator (a stored name of 256
  /// characters or more is the assertion "strlen( recordString ) <
  /// XQ_STRLEN_LARGE" and nothing is copied) and the completion flags.
  void RestoreSet();
  /// The chapters core's check, then the game's keys as their restore
  /// reads them: the safe locator a single string shorter than 256
  /// characters; the completion flags, when given, single booleans; the
  /// puzzles' count (always written) and arrays, and the override-pose
  /// arrays, as `RestoreBoxPuzzles` and `RestoreOverridePoses` check them. A saved game that fails is refused
  /// before anything is reported or changed.
  bool IsRestorableHeader(XQNamedDataStore& header) const override;
  /// The game's part of that check alone (the safe locator, the completion
  /// flags, the puzzle and override-pose arrays).
  static bool IsRestorableGameHeader(XQNamedDataStore& header);
  void SaveSectionName() override { SaveSet(); }
  void RestoreSectionName() override { RestoreSet(); }
  /// The game's own keys of `SaveSet` and `RestoreSet`, after the sets
  /// core's.
  void SaveGameHeaderKeys(XQNamedDataStore& header);
  void RestoreGameHeaderKeys(XQNamedDataStore& header);
  /// The saved puzzles' flags and states into the object manager's
  /// puzzles. Every array is checked before a puzzle changes: its type,
  /// exactly "num_box_puzzles" elements, states shorter than 1024
  /// characters of the digits "0".."8"; else an assertion naming the key.
  /// Then the saved puzzles are checked against the set's: a name that no
  /// puzzle has, a state of another number of cells or with more boxes
  /// than the puzzle's box objects refuses the whole restore of the puzzles
  /// (a debug line names the fault; no puzzle changes): false, and
  /// `TakeBoxPuzzleRefusal` answers true once.
  bool RestoreBoxPuzzles();
  /// Whether a restore of the puzzles or of the override poses was refused
  /// since the last call.
  bool TakeBoxPuzzleRefusal() { return std::exchange(m_boxPuzzlesRefused, false); }
  /// The saved override poses onto their actors; "object_names" and
  /// "override_poses" must be string arrays of one count. A name that no
  /// logic object of the set has, or one of an object that is no actor,
  /// refuses the whole restore of the poses (a debug line names it; no pose
  /// changes) and `TakeBoxPuzzleRefusal` answers true once.
  void RestoreOverridePoses();
  /// Box puzzles across set changes: each logic object of type 32 keeps its
  /// puzzle's cells in "box_state" (store) and gives them back (apply, when
  /// the state holds a "1"). A state that does not fit its puzzle is the
  /// game's own fault and reported. While a saved game is restored the
  /// states are the save's: the store writes nothing over them, and the
  /// apply checks every one first (name and state given, digits "0".."8",
  /// the puzzle's number of cells, no more boxes than it has): one that
  /// fails is refused as the header's puzzles are (a debug line, no puzzle
  /// changes, `TakeBoxPuzzleRefusal` answers true). A restored state whose
  /// puzzle is in another set is checked when that set is entered: one of
  /// another number of cells is dropped with a debug line, and the puzzle
  /// keeps the set's layout.
  void StoreBoxPuzzleStates();
  void ApplyBoxPuzzleStates();
  /// The box puzzles of the set's object manager; null when none.
  virtual ZORBoxPuzzleManager* GetBoxPuzzleManager();
  /// The override pose an object's actor holds (null or empty: none), and
  /// giving one to it.
  virtual const char* GetOverridePose(XQLogicObject& lob);
  virtual void UseOverridePose(XQLogicObject& lob, const char* pose);

  /// Before an in-memory save: the typed parts store their state, then,
  /// with a safe locator set, the player (and, when asked, the partner 0.5
  /// higher) takes the locator's place in its state variables; the player
  /// and partner are asserted only then. A locator missing from the set is
  /// fatal "Unable to find safe locator '%s' for the player doing save".
  void UpdateTypedObjects() override;
  /// Whether that step can find the safe locator: none is set, or a set is
  /// loaded and holds a location tag of its name. A restored save is
  /// refused when it cannot, or its next save would end the game.
  bool IsSafeLocatorInTheSet() const;

  /// One music request: a tag's hash, the cue's start parameter, and four
  /// layers of ten gain-evaluator descriptors (first word: the type, -1 for
  /// an empty slot).
  struct MusicRequest {
    std::uint32_t tagHash = 0;
    std::int32_t startParameter = 0;
    std::int32_t descriptors[4][10][9] = {};
  };
  /// Plays the music of the request's tag from the scope "music"
  /// ("music_tags", "music_filenames", "music_num_layers", each read only
  /// inside itself, else an assertion naming it). True when no tag matches
  /// or the music plays; false for a descriptor the gain evaluators cannot
  /// take (a type above 3, none left in its pool, a layer the cue lacks, a
  /// record the evaluator refuses: that evaluator is given back).
  virtual bool PlayMusic(const MusicRequest& request);
  /// The tag, file and layer count of the last music played.
  const std::string& GetPlayingMusicTag() const { return m_playingMusicTag; }
  const std::string& GetPlayingMusicFile() const { return m_playingMusicFile; }
  std::int32_t GetPlayingMusicLayers() const { return m_playingMusicLayers; }

 protected:
  /// The framework's change to the set's data (step of `ChangeChapterOrSet`).
  virtual void ChangeSetData(const char* setName) { XQLogicForChaptersForSetsCore::ChangeSet(setName); }
  /// Clears the enabled bit of the first runtime node whose name (after its
  /// last '|', '\' or '/') is `nodeName`.
  virtual void DisableNamedNode(const char* nodeName);

  // The game-side steps of `ChangeChapterOrSet`, in their order there.
  /// The window manager drops everything recorded for drawing: the loading
  /// screen is all that draws until the change ends.
  virtual void FlushRendering();
  /// Every positioned game object's model leaves the scene.
  virtual void ReleaseModelInstances();
  /// The engine's current camera leaves its area.
  virtual void DetachCameraArea();
  /// The current interact map forgets its selection and hot spots, the
  /// cursor pick its last hit; the city map and the manuscript are reset.
  virtual void ResetInteractMapAndScreens();
  /// On a change of set: every walking character's route is given up (it
  /// was planned over the old set's floor).
  virtual void CancelRoutes();
  /// The PDA and the player script event are reset.
  virtual void ResetPdaAndPlayerEvent();
  /// Every bird (type 0x70021) parked for the new chapter or set takes the
  /// interesting position nearest to it as its current one.
  virtual void SnapBirdsToInterestingPositions();
  /// The application's fade goes to black at once.
  virtual void FadeToBlack();
  /// The current inventory is enabled; the current interact map and the
  /// player script event are reset.
  virtual void ResumeInterface();
  /// The music, speech and effects systems fade to full at once.
  virtual void FadeInCueSystems();
  /// Every positioned game object active in the set takes its own placement
  /// again, so its models follow it.
  virtual void RefreshObjectPlacements();
  /// The player routes at walking speed.
  virtual void SetPlayerWalking();
  /// The application ignores input for half a second.
  virtual void LockInputAfterChange();

 private:
  // Calls `visit` with the logic object of each game object id in turn,
  // null for an id without one.
  template <typename Visit>
  void ForEachGameObject(Visit&& visit) {
    std::int32_t first = 0;
    std::int32_t last = -1;
    GetGameObjectIdRange(first, last);
    for (std::int32_t id = first; id <= last; ++id) visit(GetLogicObjectById(static_cast<std::uint32_t>(id)));
  }
  // A name of a path constructor: missing or empty is asserted with the
  // texts given; false then and when the name is not plain.
  static bool CheckPathName(const char* name, const char* given, const char* notEmpty);
  // SECTION for `fromSection`; null when that is not a plain name.
  const char* PathSection(std::int32_t fromSection) const;
  // Why the type-32 objects' restored states cannot go onto the set's
  // puzzles, as a debug line; empty when they can.
  // The first restored box state that does not fit (empty when all fit);
  // `unchecked` gets the objects whose puzzle is in another set.
  std::string RestoredBoxStateFault(std::vector<std::string>& unchecked);

  const XQUnicodeTextArray* m_ptrGlobalText = nullptr;
  XQUnicodeTextArray m_sectionText;
  std::string m_playingMusicTag;
  std::string m_playingMusicFile;
  std::int32_t m_playingMusicLayers = 0;
  bool m_hasPlayerScriptEvent = false;
  std::int32_t m_playerProcessId = -1;
  std::int32_t m_partnerProcessId = -1;
  // Copies of the names: the state variables they come from may change.
  std::vector<std::string> m_playerAllowedAliases;
  std::vector<std::string> m_partnerAllowedAliases;
  std::string m_safeLocatorName;
  bool m_safeLocatorMovesPartner = false;
  bool m_boxPuzzlesRefused = false;
  // Box objects whose restored state names a puzzle of another set: their
  // cell count is checked when that set is entered, and a state that does
  // not fit is the save's fault, not the game's.
  std::vector<std::string> m_uncheckedBoxStates;
};
