#pragma once
// The logic core that plays chapters: the event manager, the scene processes
// and the logic step that decides which scripts run.

#include <cstdint>
#include <memory>
#include <string>

#include "xq/logic/XQLogicCore.h"
#include "xq/util/XQStrLen.h"

class XQSaveGameChunkHeader;
class XQSaveGameChunkWriter;
class XQSceneManager;

/// Compulsory processes of a chapter core: "executive", "event_manager" and
/// the eight scene processes.
inline constexpr std::uint32_t XQ_LFC_NUM_COMPULSORY_PROCESSES = 10;
/// The id of the event-manager process.
inline constexpr std::uint32_t PROC_EVENT_MANAGER = 1;
/// The id of the first scene process.
inline constexpr std::uint32_t PROC_FIRST_SCENE_MANAGER = 2;
/// Bytes of the event-manager buffer at construction.
inline constexpr std::uint32_t XQ_EVENT_MANAGER_SCRIPT_SIZE = 4096;
/// Saved code positions of the event manager and the scenes carry the offset
/// in their low 20 bits: no script, event-manager script or stored scene may
/// reach 1 MiB, and scene k's tokens ((k + 2) << 20) must stay below the
/// token that marks a saved text (0xFFFFFFFF).
inline constexpr std::uint32_t XQ_CODE_TOKEN_OFFSET_LIMIT = 1u << 20;
inline constexpr std::uint32_t XQ_MAX_STORED_SCENES = 4093;

/// Chapter start modes: any value but undefined; 1 checks the global flag
/// presets, 2 applies them.
inline constexpr std::int32_t XQ_CHAPTER_MODE_UNDEFINED = 0;
/// Global flag presets.
inline constexpr std::int32_t XQ_GLOBAL_FALSE = 0;
inline constexpr std::int32_t XQ_GLOBAL_TRUE = 1;
inline constexpr std::int32_t XQ_GLOBAL_UNKNOWN = static_cast<std::int32_t>(0x80000000u);

/// The scope of the animation definitions, and the animation flags.
inline constexpr const char* LM_SCOPENAME_ANIM_DEFINITIONS = "anim_defs";
inline constexpr std::int32_t XQ_ANIM_FLAGS_ON_DEMAND = 0;
inline constexpr std::int32_t XQ_ANIM_FLAGS_CACHE = 1;
inline constexpr std::int32_t XQ_ANIM_FLAGS_CACHE_LOCK = 2;
inline constexpr std::int32_t XQ_ANIM_FLAGS_CACHE_ONCE = 3;

/// The two texts joined (the callers join an animation file name and an
/// extension). Null texts count as empty.
std::string XQJoinStrings(const char* first, const char* second);

/// The logic core of the chapter level. Besides the executive it runs the
/// chapter's event-manager script (compulsory process 1) and eight scene
/// processes (2..9, "scene_manager_1".."scene_manager_8", bound to the scene
/// manager's entries); game processes have the ids from 10 on.
///
/// One logic step (`Update`): the pending command script, the change gate
/// with the script events, every running game object's per-frame work, then
/// either the event manager or every game process (they alternate: the event
/// manager runs in a step of its own once every game process has had a turn
/// since its last run, never in two steps in a row), and every step the scene
/// processes and the scene manager.
///
/// Saved code positions: inside the event-manager script 0x100000 | offset,
/// inside stored scene k ((k + 2) << 20) | offset, anything else the plain
/// core's. Chapter names become data file names: only plain names of at most
/// 63 characters are taken. Every violated rule is fatal through
/// `XQFatalError`; when the reporter returns, the unsafe step is skipped.
class XQLogicForChaptersCore : public XQLogicCore {
 public:
  /// The event-manager buffer of 4096 bytes, a scene manager and the scene
  /// process names.
  explicit XQLogicForChaptersCore(XQLogic* ptrLogicModule);
  /// Frees the event-manager buffer and the scene manager, then the base.
  ~XQLogicForChaptersCore() override;

  /// Recreates the scene manager and the event-manager buffer (at its current
  /// size), clears the turn fields, then the base's reset. The chapter name
  /// stays.
  void Reset() override;
  /// One logic step (see the class).
  void Update() override;
  /// Ten compulsory processes; the scene processes are bound to the scene
  /// entries; the event generator has a record for each.
  void InitCompulsoryRunList() override;
  /// The base's readiness and the event manager is `RS_RUNNING`.
  bool IsReady() const override;

  /// The base's save of the section name, then "header"."chapter_name"
  /// (asserts "chapterName").
  void SaveSectionName() override { SaveChapterName(); }
  /// The base's restore (pushes the section name), then reads
  /// "header"."chapter_name" (asserts "ptrRecord" and "chapterName") and
  /// pushes it. A name that is not a plain name below 64 characters is
  /// refused ("Invalid chapter name '%s'") and not pushed.
  void RestoreSectionName() override { RestoreChapterName(); }
  void SaveChapterName();
  void RestoreChapterName();
  /// The base's check, and a "header"."chapter_name" that `RestoreChapterName`
  /// takes: a single string, a plain name below 64 characters.
  bool IsRestorableHeader(XQNamedDataStore& header) const override;

  /// First 10, last n + 9 for n game processes.
  void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const override;

  bool IsCodePointer(const void* bytes) const override;
  std::uint32_t CodePointerToToken(const void* bytes) const override;
  /// Null for a token whose scene does not exist, whose offset lies outside
  /// its code or whose text does not end inside that code.
  const char* TokenToCodePointer(std::uint32_t token) const override;

  /// Parks the event manager when it runs, loads the section through the
  /// base and, when the section changed, the scene list, the section
  /// variables, the object list and the script list.
  void LoadSection(const char* sectionName) override;
  /// A chapter-level logic object with its typed part.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  /// The change gate: while the event manager is parked and there are game
  /// processes, once every running game object is ready for the change, the
  /// next frame step is clamped and the event manager resumes and runs at
  /// once with the scene processes. Then the base's script-event update.
  void UpdateScriptEvents() override { CheckReadyForNewChapterOrSet(); }
  void CheckReadyForNewChapterOrSet();

  /// Carries out a requested chapter, section or set change, taking the set,
  /// chapter and section names from the forced parameters in that order;
  /// the game's core supplies it.
  virtual void ChangeChapterOrSet(std::int32_t mode) = 0;
  /// Asks for that change once the names are pushed; the game's core
  /// supplies it.
  virtual void RequestChapterOrSetChange(std::int32_t mode) = 0;
  /// Starts a chapter (see the implementation's steps). Asserts
  /// "chapterName", "strlen( chapterName ) > 0" and "mode !=
  /// XQ_CHAPTER_MODE_UNDEFINED"; a name that is not a plain name is refused
  /// ("Invalid chapter name '%s'") before any file is opened.
  virtual void StartChapter(const char* chapterName, std::int32_t mode);

  /// The scene manager's save record of the running scenes.
  void SaveSceneEntries(unsigned char* record, XQSaveGameChunkWriter& chunk) const;
  bool LoadSceneEntries(const unsigned char* record, std::size_t size, const XQSaveGameChunkHeader& chunk);

  /// The file of the object's animation with that tag (ignoring case), or
  /// null when the object has no "animation_tags"; with `outNewFlags` the
  /// new flags at the same index.
  const char* FindAnimationFileForTag(const XQLogicObject* object, const char* tag,
                                      std::int32_t* outNewFlags = nullptr);
  /// Brings the animation manager's cache in line with the animation
  /// definitions of the current game objects.
  void UpdateAnimationCache();

  /// Runs the event manager once when it runs, with the state variables'
  /// cache pinning on.
  void RunEventManagerNow();
  /// Each running scene process once, in id order; then the scene manager's update.
  void RunSceneProcesses();
  /// Asserts the event manager is `RS_RUNNING`; sets `RS_RUNNABLE`.
  void PauseEventManager();
  /// Asserts the event manager is `RS_RUNNABLE`; sets `RS_RUNNING`.
  void ResumeEventManager();

  XQSceneManager* GetSceneManager() const { return m_ptrSceneManager.get(); }
  const char* GetChapterName() const { return m_chapterName; }
  bool IsNewChapter() const { return m_isNewChapter != 0; }
  const char* GetSceneProcessName(std::uint32_t i) const { return m_sceneProcessNames[i]; }
  const unsigned char* GetEventManagerScript() const { return m_eventManagerScript.get(); }
  std::uint32_t GetEventManagerScriptLength() const { return m_eventManagerScriptLength; }
  std::uint32_t GetEventManagerScriptAllocationSize() const { return m_eventManagerScriptAllocationSize; }
  std::uint32_t GetProcessesRunSinceEventManager() const { return m_processesRunSinceEventManager; }
  bool IsEventManagerTurn() const { return m_eventManagerTurn != 0; }

 protected:
  /// At most 1 MiB less one byte: saved positions keep 20 bits of offset.
  bool CheckScriptArraySize(std::uint64_t size) override;

  void LoadEventManagerScript(const char* chapterName);
  void LoadGlobalFlags(const char* chapterName, const char* blockName, bool checkOnly);
  void LoadSceneList();

 private:
  XQProcess& EventManager() const { return m_compulsoryRunList[PROC_EVENT_MANAGER].process; }
  bool HasEventManager() const { return m_compulsoryRunList && m_numCompulsorySlots > PROC_EVENT_MANAGER; }
  std::int32_t EventManagerStatus() const {
    return HasEventManager() ? EventManager().GetStatus() : RS_INITIAL;
  }

  char m_chapterName[XQ_STRLEN_MEDIUM] = {};
  std::int32_t m_isNewChapter = 0;
  std::unique_ptr<unsigned char[]> m_eventManagerScript;
  // The loaded script's translation, dropped before the buffer is rewritten or freed.
  std::shared_ptr<XQScriptTranslation> m_eventManagerTranslation;
  void DropEventManagerTranslation();
  std::uint32_t m_eventManagerScriptAllocationSize = XQ_EVENT_MANAGER_SCRIPT_SIZE;
  std::uint32_t m_eventManagerScriptLength = 0;
  std::unique_ptr<XQSceneManager> m_ptrSceneManager;
  char m_sceneProcessNames[8][XQ_STRLEN_MEDIUM] = {};
  std::uint32_t m_processesRunSinceEventManager = 0;
  std::int32_t m_eventManagerTurn = 0;
  std::int32_t m_eventManagerRanLastStep = 0;
};
