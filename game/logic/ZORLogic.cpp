#include "game/logic/ZORLogic.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/common/QyFloatToInt.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORLoadingThread.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/camera/ZORCameraManager.h"
#include "game/characters/ZORAIBirdHandler.h"
#include "game/characters/ZORAIPartnerLogicWatcher.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORHistoryMaker.h"
#include "game/characters/ZORRouterActor.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/frontend/ZORManuscript.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORButtonMap.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicHelpers.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/saves/ZORSaveGame.h"
#include "gui/Gui.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQStrLen.h"

std::int32_t g_defaultFloorSurfaceType = 0;

namespace {

using ZORLogicHelpers::kHeaderBlock;

// The systems whose master gains the header keeps.
enum GainSystem : std::int32_t { kMusic = 0, kSpeech = 1, kEffects = 2 };

using ZORLogicHelpers::ReportAssert;

template <class T>
T* Asserted(const std::unique_ptr<T>& member, const char* name) {
  if (!member) ReportAssert(__FILE__, __LINE__, name);
  return member.get();
}

// The record of a header key, of that type; null (reported) when missing.
XQNamedDataValue* HeaderRecord(XQNamedDataStore& header, const char* key, std::int32_t type) {
  XQNamedDataValue* ptrRecord = header.GetVar(kHeaderBlock, key, type);
  // The store reports a key of another type; it is no record of this key.
  if (ptrRecord && (ptrRecord->GetType() != type || ptrRecord->GetNumElements() != XQNDS_NOT_AN_ARRAY)) {
    ptrRecord = nullptr;
  }
  XQ_ASSERT(ptrRecord);
  return ptrRecord;
}

// The record of a header key when it is there with that type and no array;
// null otherwise, without a report (type 0 asks the store for any type).
XQNamedDataValue* QuietHeaderRecord(XQNamedDataStore& header, const char* key, std::int32_t type) {
  XQNamedDataValue* record = header.GetVar(kHeaderBlock, key, XQ_NDT_NO_TYPE_SET);
  if (!record || record->GetType() != type || record->GetNumElements() != XQNDS_NOT_AN_ARRAY) return nullptr;
  return record;
}

// The application's logo manager; none without the application.
const ZORLogoManager* LogoManager() {
  const ZORApplication* app = ZORApplication::Find();
  return app ? app->FindLogoManager() : nullptr;
}

// The application's GUI root, which the interface's views use; none when
// the logic runs without the application.
Gui::Gui* ApplicationGui() {
  ZORApplication* application = ZORApplication::Find();
  return application ? application->GetGui() : nullptr;
}

// The model screens play on their own layers of the application's screen
// file; a screen without them (a test's minimal screen) keeps inert ones.
std::unique_ptr<ZORCityMap> MakeCityMap(ZORLogic* logic) {
  Gui::Gui* gui = ApplicationGui();
  return std::make_unique<ZORCityMap>(logic, gui && gui->FindLayer("CITYMAP_Layer") ? gui : nullptr);
}

// The PDA likewise: its layers, model and signals only on a screen that has
// its root layer.
std::unique_ptr<ZORPDA> MakePda(ZORLogic* logic) {
  Gui::Gui* gui = ApplicationGui();
  return std::make_unique<ZORPDA>(logic, gui && gui->FindLayer(ZORPDA::kRootLayer) ? gui : nullptr);
}

std::unique_ptr<ZORManuscript> MakeManuscript(ZORLogic* logic) {
  Gui::Gui* gui = ApplicationGui();
  return std::make_unique<ZORManuscript>(logic, gui && gui->FindLayer("MANU_Root_Layer") ? gui : nullptr);
}

}  // namespace

ZORLogic::ZORLogic(XQObjectManagerForSets* ptrObjectManager)
    : XQLogicForChaptersForSets(ptrObjectManager),
      m_ptrInventoryManager(std::make_unique<ZORInventoryManager>(this)),
      m_ptrNotepadManager(std::make_unique<ZORNotepadManager>(this)),
      m_ptrSpeechMenu(std::make_unique<ZORSpeechMenu>()),
      m_ptrCityMap(MakeCityMap(this)),
      m_ptrSpeechLine(std::make_unique<ZORSpeechLine>(this, ApplicationGui())),
      m_ptrButtonMap(std::make_unique<ZORButtonMap>()),
      m_pPDA(MakePda(this)),
      m_ptrManuscript(MakeManuscript(this)),
      m_ptrInvUI(std::make_unique<ZORInventoryUI>()),
      m_ptrSpeechUI(std::make_unique<ZORSpeechUI>()),
      m_pHackingPuzzle(std::make_unique<ZORHackingPuzzle>()),
      m_ptrPointInteractMap(std::make_unique<ZORPointInteractMap>()) {
  m_pInterfaceGui = ApplicationGui();
  m_ptrInvUI->Init(m_pInterfaceGui, this);
  m_ptrSpeechUI->Init(m_pInterfaceGui, this);
  m_controlScheme = 1;
  SelectInteractMap();
  MakeAIObjects();
}

void ZORLogic::MakeAIObjects() {
  // An AI object going forgets the logic module the others share: the old
  // ones go before the new ones come.
  m_ptrPartnerLogicWatcher.reset();
  m_ptrPartnerLogicWatcher = std::make_unique<ZORAIPartnerLogicWatcher>(this);
  m_ptrBirdHandler.reset();
  m_ptrBirdHandler = std::make_unique<ZORAIBirdHandler>(this);
  m_ptrHistoryMaker.reset();
  m_ptrHistoryMaker = std::make_unique<ZORHistoryMaker>(this);
}

ZORLogic::~ZORLogic() {
  m_ptrMemorySave.reset();
  m_restoreImage = nullptr;
  // The interface's shared icons go with the logic whose interface used them.
  if (ZORCommonUIComponents::IsLoaded()) ZORCommonUIComponents::Destroy();
  m_ptrInventoryManager.reset();
  m_ptrNotepadManager.reset();
  m_ptrSpeechMenu.reset();
  m_ptrSpeechLine.reset();
  m_ptrCityMap.reset();
  m_pCurrentInteractMap = nullptr;
  m_ptrButtonMap.reset();
  m_ptrPointInteractMap.reset();
  m_pPDA.reset();
  m_ptrManuscript.reset();
  m_ptrInvUI.reset();
  m_ptrSpeechUI.reset();
  m_pHackingPuzzle.reset();
  m_ptrPartnerLogicWatcher.reset();
  m_ptrBirdHandler.reset();
  m_ptrHistoryMaker.reset();
  m_pausedAudioNodes.Clear();
}

void ZORLogic::SetInterfaceGui(Gui::Gui* gui) {
  m_pInterfaceGui = gui;
  m_ptrSpeechLine.reset();
  m_ptrSpeechLine = std::make_unique<ZORSpeechLine>(this, gui);
  m_ptrInvUI->Init(gui, this);
  m_ptrSpeechUI->Init(gui, this);
}

XQLogicCore* ZORLogic::CreateCore() {
  return new ZORLogicCore(this);
}

void ZORLogic::Init() {
  if (!m_ptrCore) {
    m_ptrCore = CreateCore();
    XQ_ASSERT(m_ptrCore);
  }
  XQLogicForChaptersForSets::Init();
}

void ZORLogic::Restart() {
  m_pausedAudioNodes.Clear();
  GetPDA()->Reset();
  ResetCameraManager();
  StopAllCues();
  GetZORCore()->ResetMusicAndSpeech();
  XQLogicForChaptersForSets::Restart();
  ForgetPlayerObject();
  // One manager at a time: the old ones go first.
  m_ptrInventoryManager.reset();
  m_ptrInventoryManager = std::make_unique<ZORInventoryManager>(this);
  m_ptrNotepadManager.reset();
  m_ptrNotepadManager = std::make_unique<ZORNotepadManager>(this);
  m_ptrSpeechMenu.reset();
  m_ptrSpeechMenu = std::make_unique<ZORSpeechMenu>();
  // The button map may be the current map: it is chosen again below.
  m_pCurrentInteractMap = nullptr;
  m_ptrButtonMap = std::make_unique<ZORButtonMap>();
  ResetFrontEndScreens();
  GetPDA()->ResetState();
  GetHackingPuzzle()->Reset();
  GetManuscript()->Reset();
  GetInvUI()->Reset();
  GetPointInteractMap()->Reset();
  SelectInteractMap();
  m_ptrSpeechLine.reset();
  m_ptrSpeechLine = std::make_unique<ZORSpeechLine>(this, m_pInterfaceGui);
  m_ptrSpeechLine->ConnectLinks();
  // One city map at a time: its GUI value goes with it.
  m_ptrCityMap.reset();
  m_ptrCityMap = MakeCityMap(this);
  m_ptrCityMap->Reset();
  MakeAIObjects();
  GetCore()->ClearForcedParameters();
  m_playerName = nullptr;
  m_logicState = 0;
  m_playerInputDisabled = 0;
  m_leaveRequested = 0;
}

bool ZORLogic::Run(float dt, bool isFirstSubStep) {
  m_isFirstSubStep = isFirstSubStep ? 1 : 0;
  bool result = true;
  PollCommands();
  AdvanceClock(&dt);
  m_playTime += dt;
  switch (m_logicState) {
    case 0:
      if (m_pendingStartAction != ZOR_START_ACTION_NONE || GetCore()->HasPendingCommandScript()) {
        RunPendingStartAction();
        m_leaveRequested = 0;
        m_logicState = 1;
      }
      break;
    case 1:
      if (m_errorCountdown > 0) {
        if (m_ptrInputController) m_ptrInputController->ClearInputs();
        RequestOneFrameRender();
        if (XQPlatform* platform = XQPlatform::GetPlatform()) platform->SetClampNextFrame();
        ClearPlayerMoveRequest();
        if (--m_errorCountdown == 0) {
          result = false;
          ZORPlayerScriptEvent::Instance().Reset(0);
        }
      }
      RunPlayerLogic(dt);
      break;
    default:
      ReportAssert(__FILE__, __LINE__, "false");
      break;
  }
  XQLogicForChaptersForSets::Update(nullptr);
  if (m_leaveRequested != 0) {
    m_errorCountdown = 0;
    return false;
  }
  return result;
}

void ZORLogic::RunPendingStartAction() {
  switch (m_pendingStartAction) {
    case ZOR_START_ACTION_NONE:
      break;
    case ZOR_START_ACTION_MEMORY_SAVE:
      WriteMemorySave();
      break;
    case ZOR_START_ACTION_CHANGE_SET:
      GetZORCore()->ChangeSet(2);
      break;
    case ZOR_START_ACTION_MEMORY_RESTORE: {
      const XQSaveGameImage* image = m_restoreImage;
      const std::string fileName = m_restoreFileName;
      const bool fromMemory = m_restoreFromMemory != 0;
      const bool owned = m_ownsRestoreImage != 0;
      RestoreGame(image, fileName.c_str(), fromMemory);
      if (owned) delete image;
      ClearRestoreRequest();
      break;
    }
    default:
      ReportAssert(__FILE__, __LINE__, "false");
      break;
  }
}

void ZORLogic::ClearRestoreRequest() {
  m_restoreImage = nullptr;
  m_restoreFileName.clear();
  m_ownsRestoreImage = 0;
  m_restoreFromMemory = 0;
}

std::int32_t ZORLogic::GetErrorCode() const {
  if (!((m_errorCode >= ERROR_UNDEFINED) && (m_errorCode < NUM_ERROR_CODES))) {
    ReportAssert(__FILE__, __LINE__,
                 "( m_errorCode >= ERROR_UNDEFINED ) && ( m_errorCode < NUM_ERROR_CODES )");
  }
  return m_errorCode;
}

// --- Chapters and the end of the game -----------------------------------------------------------

void ZORLogic::StartChapter(const char* section, const char* chapter, const char* set) {
  m_sectionName = section ? section : "";
  m_chapterName = chapter ? chapter : "";
  m_setName = set ? set : "";
  m_errorCode = ERROR_START_CHAPTER;
  m_leaveRequested = 1;
}

void ZORLogic::BeginRequestedChapter() {
  Restart();
  XQLogicCore* core = GetCore();
  core->PushForcedFunctionParameter(m_sectionName.c_str());
  core->PushForcedFunctionParameter(m_chapterName.c_str());
  core->PushForcedFunctionParameter(m_setName.c_str());
  m_pendingStartAction = ZOR_START_ACTION_CHANGE_SET;
  m_logicState = 0;
  m_sectionName.clear();
  m_chapterName.clear();
  m_setName.clear();
}

void ZORLogic::EndGame() {
  m_errorCountdown = kErrorCountdownSteps;
  m_errorCode = ERROR_END_GAME;
  RequestThumbnailCapture();
  m_leaveRequested = 1;
  m_gameWasCompleted = 1;
  m_isSpecialCompletedSave = 1;
}

bool ZORLogic::TakeSpecialCompletedSaveFlag() {
  const bool flag = m_isSpecialCompletedSave != 0;
  m_isSpecialCompletedSave = 0;
  return flag;
}

// --- Saving -------------------------------------------------------------------------------------

bool ZORLogic::IsSaveAllowed() {
  if (m_saveAllowedByMode == 0 || m_isSaveEnabled == 0 || m_interactQuiet == 0) return false;
  if (m_errorCountdown != 0) return false;
  // No full-screen movie of the logo manager may run (the logos, or a
  // script's movie in game).
  if (const ZORLogoManager* logos = LogoManager(); logos && !logos->IsFinished()) return false;
  if (GetPDA()->IsOpen() || GetManuscript()->IsActive() || GetCityMap()->IsActive()) return false;
  if (!IsInGame()) return true;
  if (GetZORCore()->GetPartnerProcessId() >= 0 && IsPartnerBusy()) return false;
  return true;
}

bool ZORLogic::IsPartnerBusy() {
  const std::int32_t id = GetZORCore()->GetPartnerProcessId();
  auto* ptrPartner =
      dynamic_cast<ZORLogicObject*>(GetCore()->GetLogicObjectById(static_cast<std::uint32_t>(id)));
  XQ_ASSERT(ptrPartner);
  if (!ptrPartner) return false;
  const auto* ptrGraphicsObject = ptrPartner->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)
                                      ? dynamic_cast<const ZORActor*>(ptrPartner->GetGraphicsObject())
                                      : nullptr;
  XQ_ASSERT(ptrGraphicsObject);
  return ptrGraphicsObject && ptrGraphicsObject->IsBusy();
}

void ZORLogic::MakeDefaultSaveName() {
  // The time played, whole seconds; any float (NaN too) converts without
  // leaving the integers' range.
  const std::int32_t total = QyFloatToInt(m_playTime);
  const std::int32_t t = total < 0 ? 0 : total;
  const std::int32_t hours = t / 3600;
  const std::int32_t rest = t - hours * 3600;
  const std::int32_t minutes = rest / 60;
  const std::int32_t seconds = rest - minutes * 60;
  std::snprintf(m_saveName, sizeof m_saveName, "PLACEHOLDER (%02d:%02d:%02d)", hours, minutes, seconds);
}

void ZORLogic::WriteSaveHeader() {
  MakeDefaultSaveName();
  XQNamedDataStore* header = GetSaveRestoreHeader();
  if (!header) return;
  const std::int32_t subtitles = m_subtitlesEnabled;
  const float gainMusic = GetGain(kMusic);
  const float gainSpeech = GetGain(kSpeech);
  const float gainSfx = GetGain(kEffects);
  const std::int32_t floorType = g_defaultFloorSurfaceType;
  const std::int32_t saveEnabled = m_isSaveEnabled;
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  // The running application's renderer (none in tools and tests).
  if (ZORApplication::Find()) XQPlatform::GetPlatform()->GetRenderer()->GetScreenCentre(centreX, centreY);
  header->NewSingleValue(kHeaderBlock, "save_game_full_name", XQ_NDT_STRING, m_saveName);
  header->NewSingleValue(kHeaderBlock, "save_game_time", XQ_NDT_FLOAT, &m_playTime);
  header->NewSingleValue(kHeaderBlock, "subtitles_enabled", XQ_NDT_BOOLEAN, &subtitles);
  header->NewSingleValue(kHeaderBlock, "audio_gain_music", XQ_NDT_FLOAT, &gainMusic);
  header->NewSingleValue(kHeaderBlock, "audio_gain_speech", XQ_NDT_FLOAT, &gainSpeech);
  header->NewSingleValue(kHeaderBlock, "audio_gain_sfx", XQ_NDT_FLOAT, &gainSfx);
  header->NewSingleValue(kHeaderBlock, "default_floor_surface_type", XQ_NDT_INTEGER, &floorType);
  header->NewSingleValue(kHeaderBlock, "is_save_enabled", XQ_NDT_BOOLEAN, &saveEnabled);
  header->NewSingleValue(kHeaderBlock, "screen_centre_x", XQ_NDT_INTEGER, &centreX);
  header->NewSingleValue(kHeaderBlock, "screen_centre_y", XQ_NDT_INTEGER, &centreY);
}

void ZORLogic::ReadSaveHeader() {
  XQNamedDataStore* header = GetSaveRestoreHeader();
  if (!header) return;
  // Every key is read and checked before anything is applied, so a header
  // that fails a check changes nothing.
  XQNamedDataValue* name = HeaderRecord(*header, "save_game_full_name", XQ_NDT_STRING);
  if (!name) return;
  const char* text = name->GetString();
  XQ_ASSERT(text);
  if (!text) return;
  if (!(std::strlen(text) < XQ_STRLEN_LARGE)) {
    ReportAssert(__FILE__, __LINE__, "strlen( ptrRecord->GetString() ) < XQ_STRLEN_LARGE");
    return;
  }
  XQNamedDataValue* time = HeaderRecord(*header, "save_game_time", XQ_NDT_FLOAT);
  XQNamedDataValue* subtitles = time ? HeaderRecord(*header, "subtitles_enabled", XQ_NDT_BOOLEAN) : nullptr;
  if (!subtitles) return;
  float gains[3] = {};
  const char* gainKeys[3] = {"audio_gain_music", "audio_gain_speech", "audio_gain_sfx"};
  for (int i = 0; i < 3; ++i) {
    XQNamedDataValue* gain = HeaderRecord(*header, gainKeys[i], XQ_NDT_FLOAT);
    if (!gain) return;
    gains[i] = gain->GetFloat();
    // NaN fails the check as well.
    if (!((gains[i] >= 0.0f) && (gains[i] <= 1.0f))) {
      ReportAssert(__FILE__, __LINE__, "( gain >= 0.0f ) && ( gain <= 1.0f )");
      return;
    }
  }
  XQNamedDataValue* floorType = HeaderRecord(*header, "default_floor_surface_type", XQ_NDT_INTEGER);
  XQNamedDataValue* saveEnabled =
      floorType ? HeaderRecord(*header, "is_save_enabled", XQ_NDT_BOOLEAN) : nullptr;
  XQNamedDataValue* centreX =
      saveEnabled ? HeaderRecord(*header, "screen_centre_x", XQ_NDT_INTEGER) : nullptr;
  XQNamedDataValue* centreY = centreX ? HeaderRecord(*header, "screen_centre_y", XQ_NDT_INTEGER) : nullptr;
  if (!centreY) return;

  std::snprintf(m_saveName, sizeof m_saveName, "%s", text);
  m_playTime = time->GetFloat();
  m_subtitlesEnabled = subtitles->GetBoolean() != 0 ? 1 : 0;
  SetGain(kMusic, gains[0]);
  SetGain(kSpeech, gains[1]);
  SetGain(kEffects, gains[2]);
  g_defaultFloorSurfaceType = floorType->GetInteger();
  m_isSaveEnabled = saveEnabled->GetBoolean() != 0 ? 1 : 0;
  // The renderer over the engine keeps no centre of its own to set.
}

bool ZORLogic::IsRestorableSaveHeader(XQNamedDataStore& header) {
  // The same checks as ReadSaveHeader's assertions, in its order.
  XQNamedDataValue* name = QuietHeaderRecord(header, "save_game_full_name", XQ_NDT_STRING);
  if (!name || !name->GetString() || !(std::strlen(name->GetString()) < XQ_STRLEN_LARGE)) return false;
  if (!QuietHeaderRecord(header, "save_game_time", XQ_NDT_FLOAT)) return false;
  if (!QuietHeaderRecord(header, "subtitles_enabled", XQ_NDT_BOOLEAN)) return false;
  for (const char* key : {"audio_gain_music", "audio_gain_speech", "audio_gain_sfx"}) {
    XQNamedDataValue* gain = QuietHeaderRecord(header, key, XQ_NDT_FLOAT);
    // NaN fails the range test too.
    if (!gain || !((gain->GetFloat() >= 0.0f) && (gain->GetFloat() <= 1.0f))) return false;
  }
  return QuietHeaderRecord(header, "default_floor_surface_type", XQ_NDT_INTEGER) &&
         QuietHeaderRecord(header, "is_save_enabled", XQ_NDT_BOOLEAN) &&
         QuietHeaderRecord(header, "screen_centre_x", XQ_NDT_INTEGER) &&
         QuietHeaderRecord(header, "screen_centre_y", XQ_NDT_INTEGER);
}

void ZORLogic::RequestMemorySave() {
  m_pendingStartAction = ZOR_START_ACTION_MEMORY_SAVE;
  m_logicState = 0;
}

void ZORLogic::RequestMemoryRestore() {
  m_restoreImage = m_ptrMemorySave.get();
  m_restoreFileName.clear();
  m_ownsRestoreImage = 0;
  m_restoreFromMemory = 1;
  m_pendingStartAction = ZOR_START_ACTION_MEMORY_RESTORE;
  m_logicState = 0;
}

void ZORLogic::DiscardMemorySave() {
  GetZORCore()->SetSafeLocator("", false);
  SetMemorySave(nullptr);
}

void ZORLogic::SetMemorySave(std::unique_ptr<XQSaveGameImage> memorySave) {
  // A pending restore that borrows the held save would read it after it
  // is freed: it meets no save instead.
  if (m_restoreImage && m_restoreImage == m_ptrMemorySave.get() && m_ownsRestoreImage == 0) {
    m_restoreImage = nullptr;
  }
  m_ptrMemorySave = std::move(memorySave);
}

void ZORLogic::WriteMemorySave() {
  // A memory save written while one is held would carry the held one as its
  // "MEMSAVE_" chunk, nesting deeper with every write.
  SetMemorySave(nullptr);
  m_ptrMemorySave = WriteGame();
}

std::unique_ptr<XQSaveGameImage> ZORLogic::WriteGame() {
  return ZORWriteSaveGame(*this);
}

std::int32_t ZORLogic::RestoreWholeGame(const XQSaveGameImage& image, bool fromMemory) {
  return ZORRestoreSaveGame(image, *this, fromMemory ? 1u : 0u);
}

bool ZORLogic::RestoreGame(const XQSaveGameImage* saveGame, const char* fileName, bool fromMemory) {
  static_cast<void>(fileName);
  StartLoadingScreen();
  const float noStep = 0.0f;
  XQLogicForChaptersForSets::Update(&noStep);
  XQ_ASSERT(saveGame);
  if (!saveGame) {
    StopLoadingScreen();
    return false;
  }
  Restart();
  m_restoreResult = RestoreWholeGame(*saveGame, fromMemory);
  if (m_restoreResult == 0) {
    m_leaveRequested = 0;
    m_restoredFadePending = 1;
    m_logicState = 1;
    return true;
  }
  // The refused save may have been read in part: the game starts clean
  // again rather than run on a mix of the two.
  Restart();
  XQLogicForChaptersForSets::Update(&noStep);
  // Nothing follows that would stop the loading screen: it must not stay
  // over the screen the caller shows next.
  StopLoadingScreen();
  return false;
}

// --- Input ----------------------------------------------------------------------------------------

void ZORLogic::DisablePlayerInput() {
  if (ZORInputPolicy* policy = GetInputPolicy()) policy->SetPlayerInputEnabled(false);
  m_playerInputDisabled = 1;
}

void ZORLogic::EnablePlayerInput() {
  if (ZORInputPolicy* policy = GetInputPolicy()) policy->SetPlayerInputEnabled(true);
  m_playerInputDisabled = 0;
}

void ZORLogic::DisablePlayerInput(bool disabled) {
  if (disabled) {
    DisablePlayerInput();
  } else {
    EnablePlayerInput();
  }
}

void ZORLogic::PauseAudioNodes() {
  m_pausedAudioNodes.Clear();
  const QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  if (!manager) return;
  // Pausing changes neither list, and a node is on one of them at most
  // (PostUpdate moves a started node to the active list). The reference
  // keeps each node while it is examined and paused.
  for (const QyAudioNodeList* list : {&manager->GetActiveList(), &manager->GetStartedList()}) {
    for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
      const QyNodePtr held(list->Get(i));
      auto* node = static_cast<QySgAudioNode*>(held.Get());
      if (!node || !node->IsPlaying()) continue;
      node->Pause();
      m_pausedAudioNodes.Add(held);
    }
  }
}

void ZORLogic::ResumeAudioNodes() {
  for (std::uint32_t i = 0; i < m_pausedAudioNodes.GetCount(); ++i) {
    static_cast<QySgAudioNode*>(m_pausedAudioNodes[i].Get())->Resume();
  }
  m_pausedAudioNodes.Clear();
}

void ZORLogic::RequestCloseInventory() {
  if (ZORInventory* inventory = GetCurrentInventory(); inventory && inventory->IsOpen()) {
    m_closeInventoryRequest = 1;
  }
}

void ZORLogic::SetInputController(ZORInputController* inputController) {
  XQ_ASSERT(inputController);
  m_ptrInputController = inputController;
}

ZORInputController* ZORLogic::GetInputController() const {
  XQ_ASSERT(m_ptrInputController);
  return m_ptrInputController;
}

void ZORLogic::SetCollisionReportCallback(XQCollisionReportCallback aCallback) {
  XQ_ASSERT(aCallback);
  m_visibleGeometryIntersectionCallback = aCallback;
}

// --- The application's side ------------------------------------------------------------------

ZORInputPolicy* ZORLogic::GetInputPolicy() const {
  const ZORApplication* app = ZORApplication::Find();
  return app ? app->GetInputPolicy() : nullptr;
}

bool ZORLogic::IsInGame() const {
  const ZORApplication* app = ZORApplication::Find();
  return app && app->GetState() == ZOR_APP_STATE_IN_GAME;
}

void ZORLogic::RequestOneFrameRender() {
  if (ZORApplication* app = ZORApplication::Find()) app->RequestOneFrameRender();
}

void ZORLogic::RequestThumbnailCapture() {
  if (ZORApplication* app = ZORApplication::Find()) app->SetCaptureFrame(true);
  ZORRequestSaveThumbnail();
}

void ZORLogic::StartLoadingScreen() {
  const ZORApplication* app = ZORApplication::Find();
  if (!app) return;
  ZORLoadingThread* loading = app->GetLoadingScreen();
  loading->SetActive(true);
  loading->Start();
}

// Deactivated as well as stopped: left active, the veil stays over the
// picture after the load (the front end activates it before a new game).
void ZORLogic::StopLoadingScreen() {
  const ZORApplication* app = ZORApplication::Find();
  if (!app) return;
  ZORLoadingThread* loading = app->GetLoadingScreen();
  loading->Stop();
  loading->SetActive(false);
}

void ZORLogic::ResetCameraManager() {
  const ZORApplication* app = ZORApplication::Find();
  ZORCameraManager* cameras = app ? app->FindGameCameraManager() : nullptr;
  if (!cameras) return;
  // The object followed belongs to the game that ends: the next update
  // must not reach it.
  cameras->ClearTarget();
  cameras->SetNormalMode(0.0f);
  cameras->SetCameraOverride(0);
}

void ZORLogic::ForgetPlayerObject() {
  if (ZORApplication* app = ZORApplication::Find()) app->ClearPlayerObject();
}

// A movie a script plays ends with its game: it stops at once and its
// covering layer goes, so the menus do not show it running on and saving is
// allowed again.
void ZORLogic::ResetFrontEndScreens() {
  ZORApplication* app = ZORApplication::Find();
  if (!app) return;
  ZORLogoManager* movies = app->GetLogoManager();
  movies->ClearVideos();
  movies->StopVideo(0.0f);
  app->HideCutSceneBars();
  if (ZORFrontEndManager* frontEnd = app->FindFrontEndManager()) frontEnd->RestoreLevelScenes();
}

void ZORLogic::StopAllCues() {
  // The same stop as the core's own reset of its music and speech.
  GetZORCore()->ZORLogicCore::ResetMusicAndSpeech();
}

namespace {

// The subsystem whose master gain the header keeps; null without one.
XQAudioSubsystem* GainSubsystem(std::int32_t system) {
  const ZORApplication* app = ZORApplication::Find();
  if (!app) return nullptr;
  if (system == kMusic) return app->GetAudioMusicSystem();
  if (system == kSpeech) return app->GetAudioSpeechSystem();
  return app->GetAudioEffectManager();
}

}  // namespace

float ZORLogic::GetGain(std::int32_t system) const {
  const XQAudioSubsystem* subsystem = GainSubsystem(system);
  return subsystem ? subsystem->GetMasterGain() : 1.0f;
}

void ZORLogic::SetGain(std::int32_t system, float gain) {
  if (XQAudioSubsystem* subsystem = GainSubsystem(system)) subsystem->SetMasterGain(gain);
}

// --- Accessors ------------------------------------------------------------------------------------

ZORLogicCore* ZORLogic::GetZORCore() const {
  XQ_ASSERT(m_ptrCore);
  return dynamic_cast<ZORLogicCore*>(m_ptrCore);
}

ZORPDA* ZORLogic::GetPDA() const {
  return Asserted(m_pPDA, "m_ptrPDA");
}
void ZORLogic::SetHackingPuzzle(std::unique_ptr<ZORHackingPuzzle> puzzle) {
  m_pHackingPuzzle = std::move(puzzle);
}

ZORHackingPuzzle* ZORLogic::GetHackingPuzzle() const {
  return Asserted(m_pHackingPuzzle, "m_ptrHackerPuzzle");
}
ZORPointInteractMap* ZORLogic::GetPointInteractMap() const {
  return Asserted(m_ptrPointInteractMap, "m_ptrPointInteractMap");
}
ZORButtonMap* ZORLogic::GetButtonMap() const {
  return Asserted(m_ptrButtonMap, "m_ptrButtonMap");
}
ZORSpeechLine* ZORLogic::GetSpeechLine() const {
  return Asserted(m_ptrSpeechLine, "m_ptrSpeechLine");
}
ZORSpeechMenu* ZORLogic::GetSpeechMenu() const {
  return Asserted(m_ptrSpeechMenu, "m_ptrSpeechMenu");
}
ZORInventoryUI* ZORLogic::GetInvUI() const {
  return Asserted(m_ptrInvUI, "m_ptrInvUI");
}
ZORSpeechUI* ZORLogic::GetSpeechUI() const {
  return Asserted(m_ptrSpeechUI, "m_ptrSpeechUI");
}
ZORManuscript* ZORLogic::GetManuscript() const {
  return Asserted(m_ptrManuscript, "m_ptrManuscript");
}
ZORCityMap* ZORLogic::GetCityMap() const {
  return Asserted(m_ptrCityMap, "m_ptrCityMap");
}
ZORInventoryManager* ZORLogic::GetInventoryManager() const {
  return Asserted(m_ptrInventoryManager, "m_ptrInventoryManager");
}
ZORNotepadManager* ZORLogic::GetNotepadManager() const {
  return Asserted(m_ptrNotepadManager, "m_ptrNotepadManager");
}
ZORAIPartnerLogicWatcher* ZORLogic::GetPartnerLogicWatcher() const {
  return Asserted(m_ptrPartnerLogicWatcher, "m_ptrPartnerLogicWatcher");
}
ZORAIBirdHandler* ZORLogic::GetBirdHandler() const {
  return Asserted(m_ptrBirdHandler, "m_ptrBirdHandler");
}
ZORHistoryMaker* ZORLogic::GetHistoryMaker() const {
  return Asserted(m_ptrHistoryMaker, "m_ptrHistoryMaker");
}

ZORInteractMapBase* ZORLogic::GetInteractMap() const {
  XQ_ASSERT(m_pCurrentInteractMap);
  return m_pCurrentInteractMap;
}

ZORInventory* ZORLogic::GetCurrentInventory() const {
  ZORInventoryManager* manager = GetInventoryManager();
  return manager && manager->HasCurrentInventory() ? manager->GetCurrentInventory() : nullptr;
}

ZORNotepad* ZORLogic::GetCurrentNotepad() const {
  ZORNotepadManager* manager = GetNotepadManager();
  return manager && manager->HasCurrentNotepad() ? manager->GetCurrentNotepad() : nullptr;
}
