#pragma once
// The game logic.

#include <cstdint>
#include <memory>
#include <string>

#include "xq/collision/XQCollisionReport.h"
#include "xq/logic/XQLogicForChaptersForSets.h"

class ZORCityMap;
class ZORHackingPuzzle;
class ZORInteractMapBase;
class XQSaveGameImage;
class ZORInventoryManager;
class ZORInventoryUI;
class ZORNotepadManager;
class ZORManuscript;
class ZORPointInteractMap;
class ZORSpeechLine;
class ZORSpeechUI;
class ZORInputControllerPC;
class ZORLogicCore;
class ZORPDA;

/// The game's logic module over the game's object manager. The application
/// runs it in sub-steps (`Run`) and acts on its result code when it answers
/// false. So far it holds what the application asks of it: the result code,
/// the requested chapter start, the input controller and the flags the
/// application reads; the game's scripts run in it once its core can
/// change chapters and sets. Main thread only.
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

  /// Makes the PDA and the hacking puzzle.
  explicit ZORLogic(XQObjectManagerForSets* ptrObjectManager);
  ~ZORLogic() override;

  /// Makes the game's logic core when none is set (`CreateCore`), then the
  /// chapter-and-set module's `Init` (which asserts "m_ptrCore").
  void Init() override;
  /// Runs one sub-step of `subStep` seconds; `first` is true for the first
  /// sub-step of a frame. False when the application must act on the result
  /// code. The stand-in keeps `first` and answers true.
  virtual bool Run(float subStep, bool first);
  /// The result code; asserts "( m_errorCode >= ERROR_UNDEFINED ) && (
  /// m_errorCode < NUM_ERROR_CODES )".
  std::int32_t GetErrorCode() const;
  /// Requests the start of a chapter; `BeginRequestedChapter` carries it out.
  virtual void StartChapter(const char* section, const char* chapter, const char* set);
  /// Begins the chapter requested last.
  virtual void BeginRequestedChapter();

  /// The game's logic core; asserts "m_ptrCore".
  ZORLogicCore* GetZORCore() const;

  void SetInputController(ZORInputControllerPC* controller) { m_pInputController = controller; }
  ZORInputControllerPC* GetInputController() const { return m_pInputController; }
  /// Player input is off while the PDA or a cut scene has the screen.
  bool IsPlayerInputDisabled() const { return m_bPlayerInputDisabled; }
  void DisablePlayerInput(bool disabled) { m_bPlayerInputDisabled = disabled; }
  /// The logic asks the application to fade the screen in.
  bool IsFadeInRequested() const { return m_bFadeInRequested; }
  void RequestFadeIn() { m_bFadeInRequested = true; }
  void ClearFadeInRequest() { m_bFadeInRequested = false; }
  /// The PDA and the hacking puzzle (owned); each asserts its member.
  ZORPDA* GetPDA() const;
  ZORHackingPuzzle* GetHackingPuzzle() const;
  /// The interface screens the logic owns; each asserts its member. The
  /// current interact map is the one the control scheme uses ("the point
  /// interact map" so far).
  ZORInteractMapBase* GetInteractMap() const;
  ZORPointInteractMap* GetPointInteractMap() const;
  ZORSpeechLine* GetSpeechLine() const;
  ZORInventoryUI* GetInvUI() const;
  ZORSpeechUI* GetSpeechUI() const;
  ZORManuscript* GetManuscript() const;
  ZORCityMap* GetCityMap() const;
  /// The callback of the logic's collision queries (null: none).
  void SetCollisionReportCallback(XQCollisionReportCallback callback) {
    m_collisionReportCallback = callback;
  }
  XQCollisionReportCallback GetCollisionReportCallback() const { return m_collisionReportCallback; }
  /// The `first` argument of the last `Run`.
  bool IsFirstSubStep() const { return m_bFirstSubStep; }

  /// The inventories and the notepads (owned); each asserts its member.
  ZORInventoryManager* GetInventoryManager() const;
  ZORNotepadManager* GetNotepadManager() const;

  /// The memory save: a save body the logic keeps in memory (owned), or null.
  XQSaveGameImage* GetMemorySave() const { return m_ptrMemorySave.get(); }
  /// Replaces the memory save; the previous one is freed.
  void SetMemorySave(std::unique_ptr<XQSaveGameImage> memorySave);
  /// Writes the running game into a new memory save (`ZORWriteSaveGame`).
  /// The memory save held before is freed first, so the new one never
  /// carries it inside itself.
  void WriteMemorySave();
  /// The time played, in seconds.
  double GetPlayTime() const { return m_playTime; }
  void SetPlayTime(double seconds) { m_playTime = seconds; }

  /// The requested chapter start.
  const std::string& GetRequestedSection() const { return m_requestedSection; }
  const std::string& GetRequestedChapter() const { return m_requestedChapter; }
  const std::string& GetRequestedSet() const { return m_requestedSet; }

 protected:
  /// The game's logic core for `Init`, owned by the logic module; null
  /// while the game's core cannot change chapters and sets.
  virtual XQLogicCore* CreateCore() { return nullptr; }

  std::int32_t m_errorCode = ERROR_UNDEFINED;
  bool m_bFirstSubStep = false;
  std::unique_ptr<ZORPDA> m_pPDA;
  std::unique_ptr<ZORHackingPuzzle> m_pHackingPuzzle;
  std::unique_ptr<ZORPointInteractMap> m_ptrPointInteractMap;
  ZORInteractMapBase* m_pCurrentInteractMap = nullptr;
  std::unique_ptr<ZORSpeechLine> m_ptrSpeechLine;
  std::unique_ptr<ZORInventoryUI> m_ptrInvUI;
  std::unique_ptr<ZORSpeechUI> m_ptrSpeechUI;
  std::unique_ptr<ZORManuscript> m_ptrManuscript;
  std::unique_ptr<ZORCityMap> m_ptrCityMap;
  std::unique_ptr<ZORInventoryManager> m_ptrInventoryManager;
  std::unique_ptr<ZORNotepadManager> m_ptrNotepadManager;
  std::unique_ptr<XQSaveGameImage> m_ptrMemorySave;
  double m_playTime = 0.0;

 private:
  ZORInputControllerPC* m_pInputController = nullptr;
  bool m_bPlayerInputDisabled = false;
  bool m_bFadeInRequested = false;
  XQCollisionReportCallback m_collisionReportCallback = nullptr;
  std::string m_requestedSection;
  std::string m_requestedChapter;
  std::string m_requestedSet;
};
