#include "game/app/ZORApplication.h"

#include <cmath>
#include <string>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QySgNode.h"
#include "game/app/JOVGuiFile.h"
#include "game/app/ZORApplicationParts.h"
#include "game/app/ZORInputControllerPC.h"
#include "game/app/ZORInputPolicy.h"
#include "game/app/ZORLoadingThread.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/Gui.h"
#include "platform/Platform.h"
#include "xq/platform/XQLanguages.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQRandomMersenneTwister.h"
#include "xq/util/XQUnicodeTextArray.h"

ZORApplication* ZORApplication::ms_pApplication = nullptr;
std::unique_ptr<XQNamedDataStore> ZORApplication::ms_ptrTextGlobalIndex;
std::unique_ptr<XQUnicodeTextArray> ZORApplication::ms_ptrTextArray;

namespace {

// The legal notice shown before the logo movies, per language.
constexpr const char* kLegalInfo[XQ_NUM_LANGUAGES] = {
    "legal_info_vudedur_e", "legal_info_vudedur_f", "legal_info_vudedur_g",
    "legal_info_vudedur_s", "legal_info_vudedur_i",
};
// The logo movies, in the order they play.
constexpr const char* kLogoMovies[] = {"mov_cvn", "mov_pellory", "mov_nvidia", "mov_ambx"};

// The front end's signals that open the exit question, in the order sent.
constexpr const char* kExitQuestionSignals[] = {"FE_HideModals", "FE_CloseKeyPress", "FE_QuitToMain_Cancel",
                                                "FE_Confirm_ExitGame"};

// The debug key sequence of the front end, as input-controller key codes.
constexpr std::int32_t kDebugKeys[] = {48, 19, 46, 30};

constexpr float kMaxStep = 0.2f;
constexpr float kMaxSubStep = 0.05f;

std::uint32_t TickCount() {
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) return current->clock().TickCountMs();
  return 0;
}

}  // namespace

ZORApplication::ZORApplication(XQPlatform* platform, ZORApplicationParts* parts)
    : XQApplicationForChaptersForSets(platform), m_parts(parts ? *parts : ZORApplicationParts::Default()) {
  // 1-2. The settings start at their defaults and no player object; the GUI root.
  m_pGui = m_parts.CreateGui();
  // 3. The application's generator, seeded with the tick count.
  m_random = std::make_unique<XQRandomMersenneTwister>(TickCount());
  // 4. Every file the GUI opens is a game file.
  Gui::GuiFileBase::SetFactory(&ZORApplication::CreateGuiFile);
  // 6.
  ms_pApplication = this;
  m_inputLockCountdown = 0.0f;
  m_state = ZOR_APP_STATE_NONE;
  // 7.
  ReadCommandLine();
  // 9.
  m_temporaryFile.reset(platform ? platform->CreateFile() : nullptr);
  XQ_ASSERT(m_temporaryFile);
  // 10.
  m_ptrObjectManager = m_parts.CreateObjectManager();
  XQ_ASSERT(m_ptrObjectManager);
  // 14.
  SetUpGui();
  // 17.
  m_ptrLogic = m_parts.CreateLogic(m_ptrObjectManager.get());
  XQ_ASSERT(m_ptrLogic);
  m_ptrLogic->Init();
  // 18.
  m_pFrontEndManager = m_parts.CreateFrontEndManager(m_pGui.get(), m_ptrLogic.get());
  m_pLogoManager = m_parts.CreateLogoManager(m_pGui.get(), m_ptrLogic.get());
  m_ploadingScreen = m_parts.CreateLoadingScreen();
  // 20.
  LoadGlobalTranslatableText();
  // 21. The debug command file, read by the logic as named data.
  if (m_settings.m_useCommandFile) {
    XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr;
    const char* name = commandLine ? commandLine->GetSwitchValue("-commandfile") : nullptr;
    m_ptrLogic->SetCommandFile(name ? name : kDefaultCommandFile);
  } else {
    m_ptrLogic->SetCommandFile(nullptr);
  }
  // 22. The debug command pipe (none on this platform: the logic says so and goes on).
  if (m_settings.m_useCommandPipe) {
    const std::string pipeName = m_settings.m_pipeNamePrefix + "command";
    m_ptrLogic->OpenCommandPipe(pipeName.c_str());
  } else {
    m_ptrLogic->OpenCommandPipe(nullptr);
  }
  // 23.
  m_ptrLogic->SetCoreTimeValue(kCoreTimeValue);
  // 26.
  m_pZORInputPolicy = std::make_unique<ZORInputPolicy>();
  XQ_ASSERT(m_pZORInputPolicy);
  // 28.
  m_ptrPlayerObject = nullptr;
  if (m_inputController) m_inputController->SetPlayerObject(nullptr);
  m_captureFrame = false;
}

void ZORApplication::SetUpGui() {
  m_pGui->SetImageFolder(kImageFolder);
  for (const char* folder : {"script_icons\\", "interaction_icons\\", "concept_art\\"}) {
    m_pGui->AddSearchFolder(folder);
  }
  ZORLocalStringManager* strings = ZORLocalStringManager::Find();
  m_pGui->SetLocalStringConversion(strings ? strings : ZORLocalStringManager::Create());
  m_pGui->LoadScreenFile(kScreenFile);
  m_pGui->SetReferenceSize(1000, 1000);
  m_pGui->AttachLoadedLayers();
  m_pFadeLayer = m_pGui->FindLayer("FADEL_Root_Layer");
  XQ_ASSERT(m_pFadeLayer);
  if (m_pFadeLayer) m_pFadeLayer->Show();
  m_pLogoLayer = m_pGui->FindLayer("CN_LogoLayer");
  if (m_pLogoLayer) m_pLogoLayer->Hide();
  m_bringInBars = m_pGui->CreateSignal("CutScene", "BringInBars");
  m_bringInBarsInst = m_pGui->CreateSignal("CutScene", "BringInBarsInst");
  m_bringOutBars = m_pGui->CreateSignal("CutScene", "BringOutBars");
  m_bringOutBarsInst = m_pGui->CreateSignal("CutScene", "BringOutBarsInst");
  m_pCutSceneLayer = m_pGui->FindLayer("SCENEL_Root_Layer");
  XQ_ASSERT(m_pCutSceneLayer);
}

ZORApplication::~ZORApplication() {
  m_pZORInputPolicy.reset();
  m_temporaryFile.reset();
  m_pLogoManager.reset();
  m_pFrontEndManager.reset();
  m_ploadingScreen.reset();
  m_ptrLogic.reset();
  m_ptrObjectManager.reset();
  m_random.reset();
  ReleaseGlobalTexts();
  m_bringInBars = m_bringInBarsInst = m_bringOutBars = m_bringOutBarsInst = nullptr;
  m_pFadeLayer = m_pCutSceneLayer = m_pLogoLayer = nullptr;
  m_pGui.reset();
  if (Gui::GuiFileBase::GetFactory() == &ZORApplication::CreateGuiFile) Gui::GuiFileBase::SetFactory(nullptr);
  m_settings = ZORAppSettings();
  if (ms_pApplication == this) ms_pApplication = nullptr;
}

ZORApplication& ZORApplication::Get() {
  return *GetApplication();
}

ZORApplication* ZORApplication::GetApplication() {
  XQ_ASSERT(ms_application);
  return ms_pApplication;
}

Gui::Gui* ZORApplication::GetGui() const {
  XQ_ASSERT(m_pGui);
  return m_pGui.get();
}

ZORLogic* ZORApplication::GetLogic() const {
  XQ_ASSERT(m_ptrLogic);
  return m_ptrLogic.get();
}

ZORObjectManagerForSets* ZORApplication::GetObjectManager() const {
  XQ_ASSERT(m_ptrObjectManager);
  return m_ptrObjectManager.get();
}

ZORLoadingThread* ZORApplication::GetLoadingScreen() const {
  XQ_ASSERT(m_ploadingScreen);
  return m_ploadingScreen.get();
}

XQObject* ZORApplication::GetPlayerObject() const {
  XQ_ASSERT(m_ptrPlayerObject);
  return m_ptrPlayerObject;
}

ZORFrontEndManager* ZORApplication::GetFrontEndManager() const {
  XQ_ASSERT(m_pFrontEndManager);
  return m_pFrontEndManager.get();
}

ZORLogoManager* ZORApplication::GetLogoManager() const {
  XQ_ASSERT(m_pLogoManager);
  return m_pLogoManager.get();
}

ZORInputControllerPC* ZORApplication::GetInputController() const {
  XQ_ASSERT(m_inputController);
  return m_inputController.get();
}

ZORInputPolicy* ZORApplication::GetInputPolicy() const {
  XQ_ASSERT(m_pZORInputPolicy);
  return m_pZORInputPolicy.get();
}

void ZORApplication::ReadCommandLine() {
  XQPlatform* platform = GetPlatform();
  XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr;
  if (commandLine) {
    m_settings.ReadCommandLine(*commandLine);
  } else {
    m_settings = ZORAppSettings();
  }
}

int ZORApplication::GetSwitchValue(const char* switchName) {
  XQPlatform* platform = GetPlatform();
  XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr;
  XQ_ASSERT(commandLine);
  return commandLine ? ZORAppSettings::GetSwitchValue(*commandLine, switchName) : 0;
}

void ZORApplication::Start() {
  XQPlatform* platform = GetPlatform();
  // 1.
  m_pGui->ConnectGlobalEvents();
  // 2.
  if (XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr) {
    ZORAppSettings::CheckLogSwitches(*commandLine);
  }
  // 3.
  const bool silent = m_settings.IsSilentStart();
  // 4.
  m_ptrLogic->SetInputController(m_inputController.get());
  m_pFrontEndManager->Start(silent, m_inputController.get());
  m_pLogoManager->Prepare(silent);
  m_ploadingScreen->RebuildLayout();
  // 5.
  m_pGui->ConnectLinks(m_pFadeLayer);
  m_pGui->ConnectLinks(m_pCutSceneLayer);
  if (m_pLogoLayer) m_pGui->ConnectLinks(m_pLogoLayer);
  if (m_bringOutBarsInst) m_bringOutBarsInst->Emit();
  m_pGui->ConnectRootLinks();
  // 6.
  if (platform) {
    platform->ResumeTimer();
    XQLogic::SetLogicClock(platform->GetTime());
  }
  // 7.
  m_pLogoManager->ClearQueue();
  if (silent) {
    m_state = ZOR_APP_STATE_IN_GAME;
  } else {
    const std::int32_t language = platform ? platform->GetLanguage() : 0;
    if (language >= 0 && language < XQ_NUM_LANGUAGES)
      m_pLogoManager->AddVideo(kLegalInfo[language], kLegalInfoSeconds, 1);
    for (const char* movie : kLogoMovies) m_pLogoManager->AddVideo(movie, 0.0f, 1);
    m_pLogoManager->Start();
    m_state = ZOR_APP_STATE_LOGOS;
  }
  // 8.
  if (m_settings.m_startAt) {
    m_ptrLogic->StartChapter(m_settings.m_startSection.c_str(), m_settings.m_startChapter.c_str(),
                             m_settings.m_startSet.c_str());
    m_state = ZOR_APP_STATE_START_GAME;
  }
  // 9.
  SetDebugMode(false);
}

void ZORApplication::Update() {
  // 1.
  m_inputLockCountdown -= QyGetSceneDelta();
  if (m_inputLockCountdown < 0.0f) m_inputLockCountdown = 0.0f;
  // 2.
  XQPlatform* platform = GetPlatform();
  if (!platform || !platform->FrameStep()) return;
  // 3.
  OnFrame();
  // 5. A key press goes to the GUI.
  if (m_inputController) {
    const std::int32_t key = m_inputController->GetLastKey();
    if (key != ZORInputControllerPC::kNoKey) m_pGui->OnKeyPress(key);
  }
  // 7.
  switch (m_state) {
    case ZOR_APP_STATE_LOGOS:
      UpdateLogos();
      break;
    case ZOR_APP_STATE_FRONT_END:
      UpdateFrontEnd();
      break;
    case ZOR_APP_STATE_IN_GAME:
      UpdateInGame();
      break;
    case ZOR_APP_STATE_START_GAME:
      m_state = ZOR_APP_STATE_IN_GAME;
      m_ptrLogic->BeginRequestedChapter();
      break;
    case ZOR_APP_STATE_LOAD_GAME:
      m_state = ZOR_APP_STATE_IN_GAME;
      m_ptrLogic->GetZORCore()->ChangeChapterOrSet(m_saveGameArgument);
      break;
    default:
      XQ_ASSERT(false);
      break;
  }
}

void ZORApplication::UpdateLogos() {
  XQPlatform* platform = GetPlatform();
  const float frameTime = platform->GetFrameTime();
  platform->SetFrameTime(frameTime);
  if (ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr) {
    mouse->Disable();
  }
  m_pLogoManager->Update(frameTime);
  if (m_pLogoManager->HasSequenceEnded()) {
    m_state = ZOR_APP_STATE_FRONT_END;
    m_pFrontEndManager->ShowMainMenu();
  }
  m_pGui->SetInputPolicy(nullptr);
  m_pGui->ProcessInput();
  m_pGui->Update(frameTime);
}

void ZORApplication::UpdateFrontEnd() {
  XQPlatform* platform = GetPlatform();
  const float frameTime = platform->GetFrameTime();
  platform->SetFrameTime(frameTime);
  // 2. The debug key sequence counts changes of the last key only.
  const std::int32_t key = m_inputController ? m_inputController->GetLastKey() : ZORInputControllerPC::kNoKey;
  if (key != ZORInputControllerPC::kNoKey && key != m_previousKey) {
    m_previousKey = key;
    if (m_debugKeyStep == 3) {
      if (key == kDebugKeys[3]) SetDebugMode(!m_debugMode);
      m_debugKeyStep = 0;
    } else {
      m_debugKeyStep = key == kDebugKeys[m_debugKeyStep] ? m_debugKeyStep + 1 : 0;
    }
  }
  // 3.
  m_pLogoManager->Update(frameTime);
  switch (m_pFrontEndManager->Update(frameTime)) {
    case ZORFrontEndManager::RESULT_RETURN_TO_GAME:
    case ZORFrontEndManager::RESULT_GAME_LOADED:
      m_state = ZOR_APP_STATE_IN_GAME;
      return;
    case ZORFrontEndManager::RESULT_NEW_GAME:
      m_state = ZOR_APP_STATE_START_GAME;
      return;
    default:
      break;
  }
  // 5.
  m_pGui->SetInputPolicy(nullptr);
  m_pGui->ProcessInput();
  m_pGui->Update(frameTime);
}

void ZORApplication::UpdateInGame() {
  XQPlatform* platform = GetPlatform();
  // 1.
  const float frameTime = platform->GetFrameTime();
  // 3. The logic's step: none while the engine is paused, at most 0.2 s; a
  // frame time that is not a number runs as a step of 0.
  float step = std::isnan(frameTime) ? 0.0f : frameTime;
  if (QyGetSceneDelta() == 0.0f) step = 0.0f;
  if (step > kMaxStep) step = kMaxStep;
  // 4. Full-screen movies play on real time.
  m_pLogoManager->Update(frameTime);
  // 5.
  m_pGui->SetInputPolicy(m_ptrLogic->IsPlayerInputDisabled() ? nullptr : m_pZORInputPolicy.get());
  m_pGui->ProcessInput();
  // 6. Sub-steps of at most 0.05 s, in single precision: a remainder far
  // below 0.05 runs as a sub-step of its own.
  float elapsed = 0.0f;
  if (m_state == ZOR_APP_STATE_IN_GAME) {
    float remaining = step;
    bool first = true;
    while (remaining >= 0.0f) {
      float subStep = remaining > kMaxSubStep ? kMaxSubStep : remaining;
      platform->SetFrameTime(subStep);
      subStep = platform->GetFrameTime();
      elapsed += subStep;
      if (!m_ptrLogic->Run(subStep, first)) {
        switch (m_ptrLogic->GetErrorCode()) {
          case ZORLogic::ERROR_PAUSE_REQUESTED:
          case ZORLogic::ERROR_FOCUS_LOST:
            m_pFrontEndManager->ShowPauseMenu();
            m_state = ZOR_APP_STATE_FRONT_END;
            break;
          case ZORLogic::ERROR_END_GAME:
            m_pFrontEndManager->ShowErrorMenu();
            m_state = ZOR_APP_STATE_FRONT_END;
            break;
          case ZORLogic::ERROR_START_CHAPTER:
            m_state = ZOR_APP_STATE_START_GAME;
            break;
          default:
            XQ_ASSERT(false);
            break;
        }
      }
      if (m_ptrLogic->GetCore()->IsReady() && m_ptrLogic->IsFadeInRequested()) {
        StartFade(1.0f, 1.0f);
        m_ptrLogic->ClearFadeInRequest();
      }
      remaining -= subStep;
      if (remaining == 0.0f || m_state != ZOR_APP_STATE_IN_GAME) break;
      first = false;
    }
  }
  // 8.
  m_pGui->Update(elapsed);
  // 9. The clamped step, not the last sub-step.
  platform->SetFrameTime(step);
}

void ZORApplication::Render() {
  switch (m_state) {
    case ZOR_APP_STATE_LOGOS:
    case ZOR_APP_STATE_FRONT_END:
      RenderFrontEnd();
      break;
    case ZOR_APP_STATE_IN_GAME:
    case ZOR_APP_STATE_LOAD_GAME:
      RenderInGame();
      break;
    case ZOR_APP_STATE_START_GAME:
      m_ploadingScreen->Render(true, GetPlatform()->GetFrameTime());
      break;
    default:
      XQ_ASSERT(false);
      break;
  }
}

void ZORApplication::RenderFrontEnd() {
  m_ploadingScreen->Render(false, GetPlatform()->GetFrameTime());
  m_pGui->Render();
}

void ZORApplication::RenderInGame() {
  const float frameTime = GetPlatform()->GetFrameTime();
  if (m_ptrLogic->GetCore()->IsReady()) {
    m_pGui->Render();
    m_ploadingScreen->Render(m_ploadingScreen->IsShown(), frameTime);
    OnFrameEnd();
    m_captureFrame = false;
  } else {
    m_pGui->Render();
    m_ploadingScreen->Render(m_ploadingScreen->IsShown(), frameTime);
  }
}

void ZORApplication::Shutdown() {
  if (m_pFrontEndManager) m_pFrontEndManager->Shutdown();
}

bool ZORApplication::OnCloseRequest() {
  switch (m_state) {
    case ZOR_APP_STATE_LOGOS:
      return true;
    case ZOR_APP_STATE_IN_GAME:
      m_pFrontEndManager->ShowPauseMenu();
      m_state = ZOR_APP_STATE_FRONT_END;
      [[fallthrough]];
    case ZOR_APP_STATE_FRONT_END:
      if (!m_pFrontEndManager->IsCountdownRunning()) {
        m_pFrontEndManager->ClearPendingDialog();
        for (const char* signal : kExitQuestionSignals) m_pFrontEndManager->EmitSignal(signal);
      }
      return false;
    default:
      return false;
  }
}

void ZORApplication::EnterLoadGameState(std::int32_t argument) {
  m_saveGameArgument = argument;
  m_state = ZOR_APP_STATE_LOAD_GAME;
}

void ZORApplication::SetDebugMode(bool on) {
  m_debugMode = on;
  m_pFrontEndManager->SetDebugMode(on);
}

void ZORApplication::StartFade(float level, float seconds) {
  XQ_ASSERT(m_pFadeLayer);
  if (!m_pFadeLayer) return;
  std::int32_t target = QyFloatToInt(255.0f - level * 255.0f);
  if (target < 0) target = 0;
  if (target > 255) target = 255;
  m_pFadeLayer->SetTargetAlpha(target);
  const float distance = static_cast<float>(std::abs(m_pFadeLayer->GetAlpha() - target));
  m_pFadeLayer->SetFadeRate(seconds == 0.0f ? 0.0f : distance / seconds);
}

void ZORApplication::SetLogoLayerFade(bool on) {
  if (m_pLogoLayer) m_pLogoLayer->Fade(on);
}

void ZORApplication::BringInCutSceneBars(bool instant) {
  if (instant && m_bringInBarsInst) {
    m_bringInBarsInst->Emit();
  } else if (m_bringInBars) {
    m_bringInBars->Emit();
  }
}

void ZORApplication::BringOutCutSceneBars(bool instant) {
  if (instant && m_bringOutBarsInst) {
    m_bringOutBarsInst->Emit();
  } else if (m_bringOutBars) {
    m_bringOutBars->Emit();
  }
}

void ZORApplication::HideCutSceneBars() {
  if (m_bringOutBarsInst) m_bringOutBarsInst->Emit();
  if (m_pFadeLayer) m_pFadeLayer->Show();
  if (m_pLogoLayer) m_pLogoLayer->Hide();
}

void ZORApplication::SetPlayerObject(XQObject* ptrPlayerObject) {
  XQ_ASSERT(ptrPlayerObject);
  XQ_ASSERT(m_inputController);
  m_ptrPlayerObject = ptrPlayerObject;
  if (m_inputController) m_inputController->SetPlayerObject(ptrPlayerObject);
}

void ZORApplication::ClearPlayerObject() {
  m_ptrPlayerObject = nullptr;
  if (m_inputController) m_inputController->SetPlayerObject(nullptr);
}

Gui::GuiFileBase* ZORApplication::CreateGuiFile(const char* fileName) {
  return new JOVGuiFile(fileName);
}

void ZORApplication::LoadGlobalTranslatableText() {
  LoadGlobalTranslatableText(m_ptrLogic->GetZORCore());
}
void ZORApplication::LoadGlobalTranslatableText(ZORLogicCore* core) {
  XQ_ASSERT(core);
  if (!core) return;
  if (!ms_ptrTextArray) ms_ptrTextArray = std::make_unique<XQUnicodeTextArray>();
  ms_ptrTextArray->Clear();
  std::unique_ptr<XQFile> ptrTextFile(core->LoadSectionText(nullptr));
  XQ_ASSERT(ptrTextFile);
  if (!ptrTextFile) return;
  bool loaded = false;
  {
    XQStreamFile stream(ptrTextFile.get());
    loaded = ms_ptrTextArray->Load(stream);
  }
  if (!loaded) {
    XQFatalError(__FILE__, __LINE__, "Failed to load global translatable text file '%s'",
                 ptrTextFile->GetPathAndName());
  }
  ptrTextFile->Close();
  if (ms_ptrTextGlobalIndex) return;
  std::unique_ptr<XQFile> indexFile(core->GetLogicDataFile("gui_text_lookup", false, ".txt"));
  if (!indexFile) return;
  auto index = std::make_unique<XQNamedDataStore>();
  {
    XQStreamFile stream(indexFile.get());
    index->TextRead(stream);
  }
  indexFile->Close();
  ms_ptrTextGlobalIndex = std::move(index);
  XQ_ASSERT(ms_ptrTextGlobalIndex);
}

const char16_t* ZORApplication::GetTranslatedText(const char* key) {
  if (!key || !key[0] || !ms_ptrTextGlobalIndex || !ms_ptrTextArray) return nullptr;
  const XQNamedDataValue* entry = ms_ptrTextGlobalIndex->GetVar("gui_text", key, XQ_NDT_INTEGER);
  if (!entry || entry->GetType() != XQ_NDT_INTEGER) return nullptr;
  const std::int32_t textIndex = entry->GetInteger();
  XQ_ASSERT(textIndex >= 0);
  if (textIndex < 0) return nullptr;
  if (const char16_t* text = ms_ptrTextArray->Find(textIndex)) return text;
  return ms_ptrTextArray->GetMissingText(textIndex);
}

void ZORApplication::ReleaseGlobalTexts() {
  ms_ptrTextGlobalIndex.reset();
  ms_ptrTextArray.reset();
}
