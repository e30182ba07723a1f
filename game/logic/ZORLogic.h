#pragma once
// The game logic.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/common/QyArray.h"
#include "engine/core/QyNodePtr.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/logic/XQLogicForChaptersForSets.h"
#include "xq/maths/XQVector3.h"

class XQSaveGameImage;
class ZORActorAgile;
class ZORActorAgilePlayer;
class ZORAIBirdHandler;
class ZORAIPartnerLogicWatcher;
class ZORButtonMap;
class ZORCityMap;
class ZORHackingPuzzle;
class ZORHistoryMaker;
class ZORInputController;
class ZORInputPolicy;
class ZORInteractMapBase;
class ZORInventory;
class ZORInventoryManager;
class ZORInventoryUI;
class ZORLogicCore;
class ZORLogicObjectActorPlayer;
class ZORManuscript;
class ZORNotepad;
class ZORNotepadManager;
class ZORPDA;
class ZORPointInteractMap;
class ZORSpeechLine;
class ZORSpeechMenu;
class ZORSpeechUI;

namespace Gui {
class Gui;
}  // namespace Gui

/// The game-wide default floor surface type: the surface actors use for a
/// floor without its own; saved in the save header.
extern std::int32_t g_defaultFloorSurfaceType;

/// Start actions run when the logic begins a step in its waiting state.
enum ZORStartAction : std::int32_t {
  ZOR_START_ACTION_NONE = 0,
  ZOR_START_ACTION_MEMORY_SAVE = 1,
  ZOR_START_ACTION_CHANGE_SET = 2,
  ZOR_START_ACTION_MEMORY_RESTORE = 3,
};

/// The game's logic module over the game's object manager, the one object
/// through which the application drives the game's logic. The application
/// runs it in sub-steps (`Run`) and acts on its result code when it answers
/// false: pause, focus loss, end of the game or the start of a chapter. Each
/// running step runs the player's mode (the player-mode state machine) and
/// then the script processes. It owns the game's interface objects and AI
/// helpers, writes and reads the game's keys of the save header, answers
/// whether the game may be saved, keeps the scripts' memory save and pauses
/// the engine's sounds for the pause menu. Main thread only.
class ZORLogic : public XQLogicForChaptersForSets {
 public:
  /// Result codes of `Run`.
  enum ErrorCode : std::int32_t {
    ERROR_UNDEFINED = 0,
    ERROR_PAUSE_REQUESTED = 1,
    ERROR_FOCUS_LOST = 2,
    ERROR_END_GAME = 3,
    ERROR_START_CHAPTER = 4,
    NUM_ERROR_CODES = 5,
  };
  /// Steps `Run` lets pass before it reports an error.
  static constexpr std::uint32_t kErrorCountdownSteps = 5;

  /// Makes the owned objects in their order: inventory manager, notepad
  /// manager, speech menu, city map, speech line, button map, PDA,
  /// manuscript, inventory UI, speech UI, hacking puzzle, point interact
  /// map; selects the button map; then the partner watcher, the bird handler
  /// and the history maker.
  explicit ZORLogic(XQObjectManagerForSets* ptrObjectManager);
  /// Frees the memory save, the common UI components and the owned objects.
  ~ZORLogic() override;

  /// Makes the game's logic core when none is set (`CreateCore`), then the
  /// chapter-and-set module's `Init` (which asserts "m_ptrCore").
  void Init() override;
  /// A new game: the per-game objects are made afresh and the logic waits.
  void Restart() override;
  /// One sub-step of `dt` seconds; `isFirstSubStep` for the first of a
  /// frame. False when the application must act on the result code.
  virtual bool Run(float dt, bool isFirstSubStep);
  /// The result code; asserts "( m_errorCode >= ERROR_UNDEFINED ) && (
  /// m_errorCode < NUM_ERROR_CODES )".
  std::int32_t GetErrorCode() const;

  // Chapters and the end of the game.
  /// Requests the start of a chapter: result code 4 at the end of the step.
  virtual void StartChapter(const char* section, const char* chapter, const char* set);
  /// `Restart`, then the requested names go to the core as forced
  /// parameters and the next `Run` changes set.
  virtual void BeginRequestedChapter();
  /// The game is over: result code 3 at the end of this step.
  virtual void EndGame();
  bool WasGameCompleted() const { return m_gameWasCompleted != 0; }
  void SetGameCompleted(bool completed) { m_gameWasCompleted = completed ? 1 : 0; }
  /// The flag of the special save after completion, cleared by the read.
  bool TakeSpecialCompletedSaveFlag();
  void SetSpecialCompletedSave(bool special) { m_isSpecialCompletedSave = special ? 1 : 0; }

  // Saving.
  /// Whether the game may be saved now.
  virtual bool IsSaveAllowed();
  /// "PLACEHOLDER (%02d:%02d:%02d)" of the time played.
  void MakeDefaultSaveName();
  const char* GetSaveName() const { return m_saveName; }
  void WriteSaveHeader() override;
  void ReadSaveHeader() override;
  bool IsRestorableSaveHeader(XQNamedDataStore& header) override;
  void SetSaveEnabled(bool enabled) { m_isSaveEnabled = enabled ? 1 : 0; }
  bool IsSaveEnabled() const { return m_isSaveEnabled != 0; }
  void SetSubtitlesEnabled(bool enabled) { m_subtitlesEnabled = enabled ? 1 : 0; }
  bool AreSubtitlesEnabled() const { return m_subtitlesEnabled != 0; }
  /// The scripts' own subtitle switch, kept apart from the player's setting.
  void SetSubtitlesForced(bool forced) { m_subtitlesForced = forced ? 1 : 0; }
  bool AreSubtitlesForced() const { return m_subtitlesForced != 0; }
  /// Whether subtitles are shown: either switch is on.
  bool AreSubtitlesShown() const { return m_subtitlesEnabled != 0 || m_subtitlesForced != 0; }
  /// The subtitle line-number setting: the subtitle's prefix shows the
  /// line's number (and its speaker).
  void SetSubtitleLineNumbersShown(bool shown) { m_subtitleLineNumbers = shown ? 1 : 0; }
  bool AreSubtitleLineNumbersShown() const { return m_subtitleLineNumbers != 0; }
  /// The next step writes a memory save.
  void RequestMemorySave();
  /// The next step restores the memory save (borrowed, not copied).
  void RequestMemoryRestore();
  bool HasMemorySave() const { return m_ptrMemorySave != nullptr; }
  /// Clears the core's safe locator and frees the memory save.
  void DiscardMemorySave();
  /// The memory save: a save body the logic keeps in memory (owned), or null.
  XQSaveGameImage* GetMemorySave() const { return m_ptrMemorySave.get(); }
  /// Replaces the memory save; the previous one is freed (a pending restore
  /// of it then has no save).
  void SetMemorySave(std::unique_ptr<XQSaveGameImage> memorySave);
  /// Writes the running game into a new memory save. The memory save held
  /// before is freed first, so the new one never carries it inside itself.
  void WriteMemorySave();
  /// Restores a saved game: true when it was restored and the logic runs.
  /// On failure the loading screen is stopped and the logic is left
  /// restarted, waiting.
  virtual bool RestoreGame(const XQSaveGameImage* image, const char* fileName, bool fromMemory);
  std::int32_t GetRestoreResult() const { return m_restoreResult; }
  /// The time played, in seconds.
  double GetPlayTime() const { return m_playTime; }
  void SetPlayTime(double seconds) { m_playTime = static_cast<float>(seconds); }

  // Input and pause.
  /// Player input off (the game-input flag of the input policy clear) or on.
  void DisablePlayerInput();
  void EnablePlayerInput();
  /// Off when `disabled`, else on.
  void DisablePlayerInput(bool disabled);
  bool IsPlayerInputDisabled() const { return m_playerInputDisabled != 0; }
  /// The pause menu opens: pauses every engine sound node that is playing
  /// (the audio manager's active nodes, then those started this frame) and
  /// keeps them, by counted references, to resume. A node paused already
  /// still counts as playing: it is kept too, and resumed with the others.
  void PauseAudioNodes();
  /// The pause menu closes: resumes the kept nodes in order and forgets them.
  void ResumeAudioNodes();
  /// Forgets the kept nodes without resuming them (main menu, quit, set change).
  void ForgetPausedAudioNodes() { m_pausedAudioNodes.Clear(); }
  std::uint32_t GetNumPausedAudioNodes() const { return m_pausedAudioNodes.GetCount(); }
  /// Sets the close request when the current inventory is open.
  void RequestCloseInventory();
  void RequestOpenInventory() { m_openInventoryRequest = 1; }

  /// A successful restore asks the application for a fade in.
  bool IsFadeInRequested() const { return m_restoredFadePending != 0; }
  void RequestFadeIn() { m_restoredFadePending = 1; }
  void ClearFadeInRequest() { m_restoredFadePending = 0; }
  /// The `isFirstSubStep` of the last `Run`.
  bool IsFirstSubStep() const { return m_isFirstSubStep != 0; }

  // The player-mode state machine.
  /// One player-logic step.
  virtual void RunPlayerLogic(float dt);
  /// Changes the player's mode.
  void SetPlayerLogicMode(std::int32_t newMode);
  /// The player's mode (undefined without a player).
  std::int32_t GetPlayerLogicMode();
  /// The pause key and the window's focus: true when either asks to stop.
  bool CheckPauseAndFocus();
  /// Whether the player's mode allows saving now (only while the scripts
  /// allow saving).
  void UpdateSaveAllowed(std::int32_t playerLogicMode);
  bool IsSaveAllowedByMode() const { return m_saveAllowedByMode != 0; }
  /// The interact map of `m_controlScheme` becomes the current one.
  void SelectInteractMap();
  void UsePointInteractMap();
  std::int32_t GetControlScheme() const { return m_controlScheme; }

  /// Accessors of the owned objects and set pointers; each asserts its member.
  ZORLogicCore* GetZORCore() const;
  ZORPDA* GetPDA() const;
  ZORHackingPuzzle* GetHackingPuzzle() const;
  ZORHackingPuzzle* GetHackerPuzzle() const { return GetHackingPuzzle(); }
  /// Replaces the hacking puzzle (the application's, built over its GUI).
  void SetHackingPuzzle(std::unique_ptr<ZORHackingPuzzle> puzzle);
  ZORInteractMapBase* GetInteractMap() const;
  /// The current interact map, or null before one is chosen.
  ZORInteractMapBase* FindInteractMap() const { return m_pCurrentInteractMap; }
  ZORPointInteractMap* GetPointInteractMap() const;
  ZORButtonMap* GetButtonMap() const;
  ZORSpeechLine* GetSpeechLine() const;
  /// The interface's views (the speech line, the inventory view and the
  /// speech view) are made anew on the layers of `gui` (null: none). The
  /// logic starts on the application's GUI root when there is one.
  void SetInterfaceGui(Gui::Gui* gui);
  ZORSpeechMenu* GetSpeechMenu() const;
  ZORInventoryUI* GetInvUI() const;
  ZORSpeechUI* GetSpeechUI() const;
  ZORManuscript* GetManuscript() const;
  ZORCityMap* GetCityMap() const;
  ZORInventoryManager* GetInventoryManager() const;
  ZORNotepadManager* GetNotepadManager() const;
  ZORAIPartnerLogicWatcher* GetPartnerLogicWatcher() const;
  ZORAIBirdHandler* GetBirdHandler() const;
  ZORHistoryMaker* GetHistoryMaker() const;
  ZORInventory* GetCurrentInventory() const;
  ZORNotepad* GetCurrentNotepad() const;

  /// The game's input controller; "inputController" asserted when set.
  void SetInputController(ZORInputController* inputController);
  ZORInputController* GetInputController() const;
  /// The input controller without the assertion (null: none yet).
  ZORInputController* FindInputController() const { return m_ptrInputController; }
  /// The filter of the logic's collision queries; "aCallback" asserted.
  void SetCollisionReportCallback(XQCollisionReportCallback aCallback);
  XQCollisionReportCallback GetCollisionReportCallback() const {
    return m_visibleGeometryIntersectionCallback;
  }
  /// The filter of the sight test's line of sight: the same callback.
  XQCollisionReportCallback GetVisibleGeometryIntersectionCallback() const {
    return m_visibleGeometryIntersectionCallback;
  }

  /// The requested chapter start.
  const std::string& GetRequestedSection() const { return m_sectionName; }
  const std::string& GetRequestedChapter() const { return m_chapterName; }
  const std::string& GetRequestedSet() const { return m_setName; }
  std::int32_t GetLogicState() const { return m_logicState; }
  std::int32_t GetPendingStartAction() const { return m_pendingStartAction; }
  std::uint32_t GetErrorCountdown() const { return m_errorCountdown; }
  bool IsLeaveRequested() const { return m_leaveRequested != 0; }
  const char* GetPlayerName() const { return m_playerName; }
  /// The player's route modifier (asserted 0..3; another changes nothing).
  void SetPlayerRouteSpeed(std::int32_t routeModifier);
  /// The player's body, for the game's script functions (null: none).
  ZORActorAgilePlayer* GetPlayerCharacter() { return GetPlayerBody(); }
  /// The player's body walks from now on (nothing without a body).
  void WalkPlayer();

 protected:
  // The core's set change shows and stops the loading screen.
  friend class ZORLogicCore;
  // The point map asks for the input policy, the player's body and the
  // reset of the player's movement as the logic's own steps do.
  friend class ZORPointInteractMap;

  /// The game's logic core for `Init`, owned by the logic module.
  virtual XQLogicCore* CreateCore();

  // What the logic asks of the application; without a running application
  // each does nothing (or answers that there is none).
  /// The application's input policy (null: none).
  virtual ZORInputPolicy* GetInputPolicy() const;
  /// Whether the application is in its in-game state.
  virtual bool IsInGame() const;
  /// The application draws the next frame at once.
  virtual void RequestOneFrameRender();
  /// The scene root's save thumbnail captures the next frame.
  virtual void RequestThumbnailCapture();
  /// The loading screen's thread starts or stops (stopping a stopped one
  /// does nothing).
  virtual void StartLoadingScreen();
  virtual void StopLoadingScreen();
  /// The application-level steps of `Restart`: the camera manager without
  /// camera, forgetting the player object, the logo movies, the cut-scene
  /// bars and the front end's sub-screens.
  virtual void ResetCameraManager();
  virtual void ForgetPlayerObject();
  virtual void ResetFrontEndScreens();
  /// Stops every cue of the platform audio system's music and speech cue
  /// systems at once.
  virtual void StopAllCues();
  /// The whole game into a new save image, and back.
  virtual std::unique_ptr<XQSaveGameImage> WriteGame();
  virtual std::int32_t RestoreWholeGame(const XQSaveGameImage& image, bool fromMemory);
  /// The master gains of the music, speech and effects systems.
  virtual float GetGain(std::int32_t system) const;
  virtual void SetGain(std::int32_t system, float gain);
  /// The player's body (null without one).
  virtual ZORActorAgilePlayer* GetPlayerBody();
  /// Whether the partner's body is busy; asserts "ptrPartner" and
  /// "ptrGraphicsObject".
  virtual bool IsPartnerBusy();

  // The mode handlers and their helpers.
  void RunPlayerLogicModeFreeRoaming(float dt);
  void RunPlayerLogicModeIndisposed(float dt);
  void RunPlayerLogicModeInScene(float dt);
  void RunPlayerLogicModeStatic(float dt);
  void RunPlayerLogicModeInventory(float dt);
  void RunPlayerLogicModeHeavyProp(float dt);
  void RunPlayerLogicModeSpeechMenu(float dt);
  void RunPlayerLogicModeScreen(float dt, std::int32_t mode);
  void ProcessAction(std::int32_t action, std::int32_t& command);
  void UpdateMouseMovement(float dt);
  bool IsSceneRunning();
  bool CheckStaticMode();
  void ZeroMoveInputs();
  void ResetPlayerActorState();
  void ResetPlayerEventWhenDue();
  void UpdateSpeechLine(float dt, bool skip = false);
  void OpenInventoryFrom(float dt, bool zeroAgain);
  bool IsPlayerBusy();
  void ClearPlayerMoveRequest();
  void SetInput(std::uint32_t input, float value);
  bool IsInputActive(std::uint32_t input, bool consume);
  std::int32_t GetPlayerRouteSpeed();
  void SetPlayerRun();
  void SetPlayerCreep();
  void SetPlayerWalk();
  void SpeedUpPlayer();
  void SlowDownPlayer();
  ZORLogicObjectActorPlayer* GetPlayerPart();
  /// The partner watcher, the bird handler and the history maker, made
  /// afresh (each old one going first).
  void MakeAIObjects();
  void RunPendingStartAction();
  void ClearRestoreRequest();

  std::unique_ptr<ZORInventoryManager> m_ptrInventoryManager;
  std::unique_ptr<ZORNotepadManager> m_ptrNotepadManager;
  std::unique_ptr<ZORSpeechMenu> m_ptrSpeechMenu;
  std::unique_ptr<ZORCityMap> m_ptrCityMap;
  std::unique_ptr<ZORSpeechLine> m_ptrSpeechLine;
  Gui::Gui* m_pInterfaceGui = nullptr;
  std::unique_ptr<ZORButtonMap> m_ptrButtonMap;
  std::unique_ptr<ZORPDA> m_pPDA;
  std::unique_ptr<ZORManuscript> m_ptrManuscript;
  std::unique_ptr<ZORInventoryUI> m_ptrInvUI;
  std::unique_ptr<ZORSpeechUI> m_ptrSpeechUI;
  std::unique_ptr<ZORHackingPuzzle> m_pHackingPuzzle;
  std::unique_ptr<ZORPointInteractMap> m_ptrPointInteractMap;
  std::unique_ptr<ZORAIPartnerLogicWatcher> m_ptrPartnerLogicWatcher;
  std::unique_ptr<ZORAIBirdHandler> m_ptrBirdHandler;
  std::unique_ptr<ZORHistoryMaker> m_ptrHistoryMaker;

  std::int32_t m_logicState = 0;
  std::int32_t m_errorCode = ERROR_UNDEFINED;
  std::uint32_t m_errorCountdown = 0;
  std::int32_t m_leaveRequested = 0;
  std::int32_t m_pendingStartAction = ZOR_START_ACTION_NONE;
  std::int32_t m_gameWasCompleted = 0;
  std::int32_t m_isSpecialCompletedSave = 0;
  std::int32_t m_restoredFadePending = 0;
  float m_nextRefreshTime = 0.0f;
  float m_nextPlayerEventResetTime = 0.0f;
  float m_playTime = 0.0f;
  ZORInputController* m_ptrInputController = nullptr;
  ZORInteractMapBase* m_pCurrentInteractMap = nullptr;
  XQCollisionReportCallback m_visibleGeometryIntersectionCallback = nullptr;
  const char* m_playerName = nullptr;
  std::int32_t m_subtitlesEnabled = 0;
  std::int32_t m_subtitlesForced = 0;
  std::int32_t m_subtitleLineNumbers = 0;
  std::int32_t m_saveAllowedByMode = 0;
  std::int32_t m_isSaveEnabled = 1;
  std::int32_t m_interactQuiet = 1;
  const XQSaveGameImage* m_restoreImage = nullptr;
  std::string m_restoreFileName;
  std::int32_t m_ownsRestoreImage = 0;
  std::int32_t m_restoreFromMemory = 0;
  std::unique_ptr<XQSaveGameImage> m_ptrMemorySave;
  std::int32_t m_openInventoryRequest = 0;
  std::int32_t m_closeInventoryRequest = 0;
  std::int32_t m_lastRunKey = 0;
  std::int32_t m_lastCreepKey = 0;
  std::int32_t m_controlScheme = 1;
  std::string m_sectionName;
  std::string m_chapterName;
  std::string m_setName;
  char m_saveName[256] = {};
  std::int32_t m_moveTargetValid = 0;
  XQVector3 m_moveTarget{0.0f, 0.0f, 0.0f};
  std::int32_t m_leftButtonHeld = 0;
  float m_holdTimer = 0.0f;
  std::int32_t m_followAtOnce = 0;
  std::int32_t m_isFirstSubStep = 1;
  std::int32_t m_playerInputDisabled = 0;
  std::int32_t m_restoreResult = 0;
  QyArray<QyNodePtr> m_pausedAudioNodes{16};
};
