/*
 * Builds the game out of its parts and runs it as a state machine on m_state. The constructor
 * makes the parts in order of dependency, Start connects them and picks the first state, and from
 * then on Update runs the handler of the current state and Render draws to match it. The logos
 * lead to the front end, which leads through a start state into the game; a pause or the end of
 * the game leads back. Parts hold bare pointers to one another, so the destructor's order matters
 * as much as the constructor's.
 */
#include "game/app/ZORApplication.h"

#include <cmath>
#include <string>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgNode.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "game/app/JOVGuiFile.h"
#include "game/app/ZORApplicationParts.h"
#include "game/app/ZORLoadingThread.h"
#include "game/app/ZORLocalStringManager.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/camera/ZORCameraManager.h"
#include "game/characters/JOVQyNavMeshHandler.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/frontend/ZORControlFactory.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORGetSpecificSaveCodes.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/frontend/ZORManuscript.h"
#include "game/frontend/ZORQyvernNode.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORInputPolicy.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechUI.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORModelIds.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "platform/Platform.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/lights/XQLightRW.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/platform/XQLanguages.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQCommandLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQMessageBuffer.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQRandomMersenneTwister.h"
#include "xq/util/XQUnicodeTextArray.h"

// Set in the constructor and cleared by the destructor of the same object, so it is null before
// and after an application lives.
ZORApplication* ZORApplication::ms_pApplication = nullptr;
// The two text tables belong to the class and not to one object. LoadGlobalTranslatableText fills
// them and ReleaseGlobalTexts drops them, so GetTranslatedText has to cope with their absence.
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
// The debug key sequence of the front end, as input-controller key codes.
constexpr std::int32_t kDebugKeys[] = {48, 19, 46, 30};

// The render states a captured frame sets, and their values while it draws.
constexpr std::int32_t kCaptureStates[] = {12, 8, 6};
constexpr std::int32_t kCaptureValues[] = {1, 0, 0};
// The widest range of rendering priorities a placed object may take.
constexpr int kLowestRenderPriority = -9999999;
constexpr int kHighestRenderPriority = 9999999;

// The longest logic time one frame may bring: a frame of 1 s runs 0.2 s and the other 0.8 s are
// dropped, so a stall is not followed by a burst of catching up.
constexpr float kMaxStep = 0.2f;
constexpr float kMaxSubStep = 0.05f;

std::uint32_t TickCount() {
  // Without a platform the tick is 0, which gives the random generator the same seed each time.
  if (platform::Platform* current = platform::CurrentPlatformOrNull()) return current->clock().TickCountMs();
  return 0;
}

}  // namespace

// The steps rely on earlier ones: the settings decide about audio, command file and pipe, the
// camera and light managers are tied to the object manager, the logic is created on it, and the
// front end needs the GUI and the logic. Null parts select the default factories, so a caller can
// supply its own. The state stays NONE until Start, and Update asserts in that state.
ZORApplication::ZORApplication(XQPlatform* platform, ZORApplicationParts* parts)
    : XQApplicationForChaptersForSets(platform), m_parts(parts ? *parts : ZORApplicationParts::Default()) {
  // 1-2. The settings start at their defaults and no player object; the GUI root.
  m_pGui = m_parts.CreateGui();
  // 3. The application's generator, seeded with the tick count.
  m_random = std::make_unique<XQRandomMersenneTwister>(TickCount());
  // 4. Every file the GUI opens is a game file.
  Gui::GuiFileBase::SetFactory(&ZORApplication::CreateGuiFile);
  // 5. The characters' animation events.
  m_navMeshHandler = std::make_unique<JOVQyNavMeshHandler>();
  // The manager gets a bare pointer, so the handler has to be taken back before it is deleted, as
  // the destructor does.
  AddNavMeshHandler(m_navMeshHandler.get());
  // 6.
  ms_pApplication = this;
  m_inputLockCountdown = 0.0f;
  m_state = ZOR_APP_STATE_NONE;
  // 7.
  ReadCommandLine();
  // 8. The audio; with every kind of sound off it starts paused.
  m_ptrAudioSystem = platform ? platform->GetAudioSystem() : nullptr;
  m_ptrAudioSpeechSystem = std::make_unique<XQAudioSpeechSystem>();
  m_ptrAudioMusicSystem = std::make_unique<XQAudioMusicSystem>(kMusicStreams);
  if (!m_settings.m_sfx && !m_settings.m_music && !m_settings.m_speech) {
    // The audio system comes from the platform and may be absent, unlike the two systems made just
    // above, which are paused without a test.
    if (m_ptrAudioSystem) m_ptrAudioSystem->Pause();
    m_ptrAudioSpeechSystem->Pause();
    m_ptrAudioMusicSystem->Pause();
  }
  // 9.
  m_temporaryFile.reset(platform ? platform->CreateFile() : nullptr);
  XQ_ASSERT(m_temporaryFile);
  // 10.
  m_ptrObjectManager = m_parts.CreateObjectManager();
  XQ_ASSERT(m_ptrObjectManager);
  // 11. The renderer clears to opaque black in its default mode; its main
  // camera is the game's camera.
  XQRendererQy* renderer = GetRenderer();
  renderer->SetClearColour(XQColour(0, 0, 0, 255));
  renderer->SetMode(3);
  m_ptrCamera = renderer->GetCamera();
  // 12.
  m_pGameCameraManager = m_parts.CreateCameraManager();
  m_ptrCameraManager = m_pGameCameraManager.get();
  XQ_ASSERT(m_ptrCameraManager);
  m_ptrCameraManager->SetObjectManager(m_ptrObjectManager.get());
  m_ptrCameraManager->SetCamera(m_ptrCamera);
  // 13.
  if (QyProjectManager* projects = QyProjectManager::Find()) {
    m_audioProject.Reset(projects->LoadFile(kCommonAudioProject));
  }
  // 14.
  SetUpGui();
  // 15.
  SetCameraToStartPosition();
  // 16. One white light, and the light manager of the sets.
  m_ptrLight = std::make_unique<XQLightRW>(XQLightRW::TYPE_AMBIENT);
  XQ_ASSERT(m_ptrLight);
  m_ptrLight->SetColour(XQColour(255, 255, 255, 255));
  // The object manager keeps the light manager (and deletes it with itself).
  std::unique_ptr<XQLightManagerForSets> lightManager = m_parts.CreateLightManager();
  // The plain pointer is taken before the move below empties the unique_ptr; it stays usable as
  // long as the object manager keeps the light manager.
  m_ptrLightManager = lightManager.get();
  XQ_ASSERT(m_ptrLightManager);
  m_ptrObjectManager->SetLightManager(std::move(lightManager));
  m_ptrLightManager->SetLightCallback(&ZORApplication::CollisionReportFilter);
  // 17.
  m_ptrLogic = m_parts.CreateLogic(m_ptrObjectManager.get());
  XQ_ASSERT(m_ptrLogic);
  m_ptrLogic->Init();
  // The hacking puzzle plays on its own layers of the screen file; a screen
  // without them (a test's minimal screen) keeps the logic's inert puzzle.
  if (m_pGui->FindLayer("HACKL_Root_Layer")) {
    m_ptrLogic->SetHackingPuzzle(std::make_unique<ZORHackingPuzzle>(m_pGui.get()));
  }
  SetHackingPuzzleScriptLogic(m_ptrLogic.get());
  // 18.
  m_pFrontEndManager = m_parts.CreateFrontEndManager(m_pGui.get(), m_ptrLogic.get());
  m_pLogoManager = m_parts.CreateLogoManager(m_pGui.get());
  m_ploadingScreen = m_parts.CreateLoadingScreen();
  // 19.
  m_ptrLogic->SetCollisionReportCallback(&ZORApplication::CollisionReportFilter);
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
    // With the prefix test_ the pipe is called test_command; an empty prefix gives plain command.
    const std::string pipeName = m_settings.m_pipeNamePrefix + "command";
    m_ptrLogic->OpenCommandPipe(pipeName.c_str());
  } else {
    m_ptrLogic->OpenCommandPipe(nullptr);
  }
  // 23.
  m_ptrLogic->SetCoreTimeValue(kCoreTimeValue);
  // 24.
  m_ptrAudioGainEvaluatorManager = std::make_unique<ZORAudioGainEvaluatorManager>();
  m_ptrAudioGainEvaluatorManager->CreateEvaluators(m_ptrLogic.get());
  // 25.
  m_ptrAudioEffectManager = std::make_unique<ZORAudioEffectManager>(m_ptrLogic.get());
  if (m_ptrAudioSystem) {
    // The audio system gets bare pointers to objects owned here, so the destructor passes null for
    // each one before it deletes the object.
    m_ptrAudioSystem->SetEffectManager(m_ptrAudioEffectManager.get());
    m_ptrAudioSystem->SetMusicSystem(m_ptrAudioMusicSystem.get());
    m_ptrAudioSystem->SetSpeechSystem(m_ptrAudioSpeechSystem.get());
  }
  // 26.
  m_ptrFlashingIcon = m_parts.CreateFlashingIcon(m_pGui.get());
  XQ_ASSERT(m_ptrFlashingIcon);
  m_pZORInputPolicy = std::make_unique<ZORInputPolicy>();
  XQ_ASSERT(m_pZORInputPolicy);
  // 27.
  XQCreateMessageBuffer();
  // 28.
  m_ptrPlayerObject = nullptr;
  if (m_inputController) m_inputController->SetPlayerObject(nullptr);
  m_captureFrame = false;
}

// Prepares the GUI and loads the screen file. The search paths, the text conversion and the
// control factory are set before Load, so they are in place when the file is read, and the layers
// are looked up after AttachLoadedLayers. A missing fade or cut-scene layer asserts, while the
// logo layer is optional, so its users test the pointer.
void ZORApplication::SetUpGui() {
  Gui::DataManager& data = m_pGui->GetDataManager();
  data.SetRootPrefix(kImageFolder);
  for (const char* folder : {"script_icons\\", "interaction_icons\\", "concept_art\\"}) {
    data.AddSearchPath(folder);
  }
  ZORLocalStringManager* strings = ZORLocalStringManager::Find();
  m_pGui->SetLocalStringConversion(strings ? strings : ZORLocalStringManager::Create());
  // The screen file names the game's own control types too.
  m_pGui->SetControlFactory(&ZORControlFactory::Instance());
  m_pGui->Load(kScreenFile);
  m_pGui->SetReferenceSize(1000, 1000);
  m_pGui->AttachLoadedLayers();
  m_pFadeLayer = m_pGui->FindLayer("FADEL_Root_Layer");
  XQ_ASSERT(m_pFadeLayer);
  if (m_pFadeLayer) m_pFadeLayer->Show();
  m_pLogoLayer = m_pGui->FindLayer("CN_LogoLayer");
  if (m_pLogoLayer) m_pLogoLayer->Hide();
  // The application owns these four signals, which are made on the GUI and must go before it. Each
  // direction has a normal signal and one, ending in Inst, for the instant change.
  m_bringInBars.reset(Gui::NewSignal<Gui::MessageEmpty>(m_pGui.get(), "CutScene", "BringInBars"));
  m_bringInBarsInst.reset(Gui::NewSignal<Gui::MessageEmpty>(m_pGui.get(), "CutScene", "BringInBarsInst"));
  m_bringOutBars.reset(Gui::NewSignal<Gui::MessageEmpty>(m_pGui.get(), "CutScene", "BringOutBars"));
  m_bringOutBarsInst.reset(Gui::NewSignal<Gui::MessageEmpty>(m_pGui.get(), "CutScene", "BringOutBarsInst"));
  m_pCutSceneLayer = m_pGui->FindLayer("SCENEL_Root_Layer");
  XQ_ASSERT(m_pCutSceneLayer);
}

// Takes the parts down so that users go before what they use: the front end before the logic, the
// logic before the object manager, and the signals before the GUI. Plain pointers are set to null
// along with the objects behind them, so none is left dangling.
ZORApplication::~ZORApplication() {
  m_pZORInputPolicy.reset();
  m_temporaryFile.reset();
  m_pLogoManager.reset();
  m_pFrontEndManager.reset();
  m_ploadingScreen.reset();
  SetHackingPuzzleScriptLogic(nullptr);
  m_ptrLogic.reset();
  m_ptrFlashingIcon.reset();
  m_ptrLight.reset();
  m_ptrLightManager = nullptr;  // the object manager deletes it
  m_ptrCameraManager = nullptr;
  m_pGameCameraManager.reset();
  m_ptrCamera = nullptr;
  m_ptrObjectManager.reset();
  m_random.reset();
  if (m_ptrAudioSystem) m_ptrAudioSystem->SetEffectManager(nullptr);
  m_ptrAudioEffectManager.reset();
  if (m_ptrAudioSystem) m_ptrAudioSystem->SetMusicSystem(nullptr);
  m_ptrAudioMusicSystem.reset();
  m_ptrAudioGainEvaluatorManager.reset();
  if (m_ptrAudioSystem) m_ptrAudioSystem->SetSpeechSystem(nullptr);
  m_ptrAudioSpeechSystem.reset();
  m_ptrAudioSystem = nullptr;
  // Comes after the logic, whose core was given a bare pointer to the text array.
  ReleaseGlobalTexts();
  m_bringInBars.reset();
  m_bringInBarsInst.reset();
  m_bringOutBars.reset();
  m_bringOutBarsInst.reset();
  m_pFadeLayer = m_pCutSceneLayer = m_pLogoLayer = nullptr;
  // The handler goes from the handlers too, which would otherwise keep a
  // pointer to it.
  RemoveNavMeshHandler(m_navMeshHandler.get());
  m_navMeshHandler.reset();
  // Signals of the GUI's event manager go before it.
  if (ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr)
    mouse->ReleaseGuiSignals();
  m_pGui.reset();
  // The factory is a global setting, so it is cleared only while it is still the one set by the
  // constructor.
  if (Gui::GuiFileBase::GetFactory() == &ZORApplication::CreateGuiFile) Gui::GuiFileBase::SetFactory(nullptr);
  XQDestroyMessageBuffer();
  m_audioProject.DetachAndRelease();
  m_settings = ZORAppSettings();
  // Another application may have taken the place already; its pointer must then stand.
  if (ms_pApplication == this) ms_pApplication = nullptr;
}

// Dereferences the pointer untested, so it may be called only while an application exists.
ZORApplication& ZORApplication::Get() {
  return *GetApplication();
}

ZORApplication* ZORApplication::GetApplication() {
  XQ_ASSERT(ms_application);
  return ms_pApplication;
}

// The assert states the precondition this shares with the getters below: the part must have been
// created and not yet taken down. The application keeps the ownership, so a caller must not delete
// the result or hold it past the destructor.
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

// The object is not owned here. SetPlayerObject stores it and ClearPlayerObject drops it, so the
// pointer has to be cleared before the object is deleted.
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

XQCameraQy* ZORApplication::GetCamera() const {
  XQ_ASSERT(m_ptrCamera);
  return m_ptrCamera;
}

XQLightManagerForSets* ZORApplication::GetLightManager() const {
  XQ_ASSERT(m_ptrLightManager);
  return m_ptrLightManager;
}

XQLightRW* ZORApplication::GetLight() const {
  XQ_ASSERT(m_ptrLight);
  return m_ptrLight.get();
}

ZORFlashingIcon* ZORApplication::GetFlashingIcon() const {
  XQ_ASSERT(m_ptrFlashingIcon);
  return m_ptrFlashingIcon.get();
}

// Belongs to the platform and may be null there; the constructor and the destructor test for that,
// while this getter asserts.
XQAudioSystem* ZORApplication::GetAudioSystem() const {
  XQ_ASSERT(m_ptrAudioSystem);
  return m_ptrAudioSystem;
}

XQAudioSpeechSystem* ZORApplication::GetAudioSpeechSystem() const {
  XQ_ASSERT(m_ptrAudioSpeechSystem);
  return m_ptrAudioSpeechSystem.get();
}

XQAudioMusicSystem* ZORApplication::GetAudioMusicSystem() const {
  XQ_ASSERT(m_ptrAudioMusicSystem);
  return m_ptrAudioMusicSystem.get();
}

ZORAudioEffectManager* ZORApplication::GetAudioEffectManager() const {
  XQ_ASSERT(m_ptrAudioEffectManager);
  return m_ptrAudioEffectManager.get();
}

ZORAudioGainEvaluatorManager* ZORApplication::GetAudioGainEvaluatorManager() const {
  XQ_ASSERT(m_ptrAudioGainEvaluatorManager);
  return m_ptrAudioGainEvaluatorManager.get();
}

ZORCameraManager* ZORApplication::GetGameCameraManager() const {
  XQ_ASSERT(m_pGameCameraManager);
  return m_pGameCameraManager.get();
}

XQRendererQy* ZORApplication::GetRenderer() const {
  XQPlatform* platform = GetPlatform();
  XQ_ASSERT(platform);
  return platform->GetRenderer();
}

// Starts from the identity, adds the yaw about the y axis and then the start position. Rotation
// and translation do not commute, so the order of the two calls matters. The camera must already
// have been taken from the renderer.
void ZORApplication::SetCameraToStartPosition() {
  XQMatrix4 matrix;
  matrix.SetIdentity();
  matrix.RotateAboutAxis(XQVector3(0.0f, 1.0f, 0.0f), m_cameraStartYaw);
  matrix.Translate(m_cameraStartPosition);
  GetCamera()->GetFrame()->SetLocalTransform(matrix);
}

// Without a platform or a command line the settings go back to their defaults, so the fields are
// defined either way.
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

// Runs after the constructor and before the first Update. It connects the input, the logic's
// screens and the layers, then starts the timer and chooses the state: in game for a silent start,
// the logos otherwise, with the chapter start on top when -startat was given.
void ZORApplication::Start() {
  XQPlatform* platform = GetPlatform();
  // 1. The game draws its own cursor: the engine mouse's cursor flag goes.
  m_pGui->ConnectGlobalEvents();
  if (QyInputManager* input = QyInputManager::Find()) {
    if (auto* mouse = dynamic_cast<QyBaseMouse*>(input->GetMouseSlot(0))) mouse->SetCursorShown(0);
  }
  // 2.
  if (XQCommandLine* commandLine = platform ? platform->GetCommandLine() : nullptr) {
    ZORAppSettings::CheckLogSwitches(*commandLine);
  }
  // 3.
  const bool silent = m_settings.IsSilentStart();
  // 4.
  ZORGetSpecificSaveCodes::Register();
  ZORModelIds::Register();
  m_ptrLogic->SetInputController(m_inputController.get());
  m_pFrontEndManager->Start(silent, m_inputController.get());
  m_pLogoManager->Prepare(silent);
  m_ploadingScreen->RebuildLayout();
  m_ptrLogic->GetPDA()->ConnectLinks();
  m_ptrLogic->GetSpeechLine()->ConnectLinks();
  m_ptrLogic->GetManuscript()->ConnectLinks();
  m_ptrLogic->GetCityMap()->ConnectLinks();
  m_ptrLogic->GetPointInteractMap()->ConnectLayer();
  m_ptrLogic->GetInvUI()->ConnectLinks();
  m_ptrLogic->GetSpeechUI()->ConnectLinks();
  m_ptrLogic->GetHackingPuzzle()->Init();
  // 5.
  m_pGui->ConnectLinks(m_pFadeLayer);
  m_pGui->ConnectLinks(m_pCutSceneLayer);
  if (m_pLogoLayer) m_pGui->ConnectLinks(m_pLogoLayer);
  // Sent after the cut-scene layer's links are connected, so that its listeners are there to take
  // the bars away at once.
  if (m_bringOutBarsInst) m_bringOutBarsInst->EmitEmpty();
  m_pGui->ConnectRootLinks();
  // 6.
  if (platform) {
    platform->ResumeTimer();
    XQLogic::SetLogicClock(platform->GetTime());
  }
  // 7.
  m_pLogoManager->ClearVideos();
  if (silent) {
    m_state = ZOR_APP_STATE_IN_GAME;
  } else {
    const std::int32_t language = platform ? platform->GetLanguage() : 0;
    // A language outside the table only leaves out the legal notice; the check keeps the index
    // within kLegalInfo, and the movies are queued either way.
    if (language >= 0 && language < XQ_NUM_LANGUAGES)
      m_pLogoManager->AddVideo(kLegalInfo[language], kLegalInfoSeconds, true);
    for (const char* movie : kLogoMovies) m_pLogoManager->AddVideo(movie, 0.0f, true);
    m_pLogoManager->Start();
    m_state = ZOR_APP_STATE_LOGOS;
  }
  // 8.
  if (m_settings.m_startAt) {
    // A start chapter also makes the start silent, so the state set above was IN_GAME. START_GAME
    // replaces it, and the next Update begins the chapter requested here.
    m_ptrLogic->StartChapter(m_settings.m_startSection.c_str(), m_settings.m_startChapter.c_str(),
                             m_settings.m_startSet.c_str());
    m_state = ZOR_APP_STATE_START_GAME;
  }
  // 9.
  SetDebugMode(false);
}

// Runs one frame in a fixed order: mouse and key state, the GUI's size, then the handler of the
// current state. The input is passed on before the handlers call ProcessInput, so it is processed
// in the same frame.
void ZORApplication::Update() {
  // 1.
  m_inputLockCountdown -= QyGetSceneDelta();
  // The lock is counted down before the frame step is asked for, so it runs on even in a frame the
  // platform refuses. The floor of 0 keeps it from drifting ever further below.
  if (m_inputLockCountdown < 0.0f) m_inputLockCountdown = 0.0f;
  // 2.
  XQPlatform* platform = GetPlatform();
  if (!platform || !platform->FrameStep()) return;
  // 3.
  OnFrame();
  // 4. The input controller waits for the player to let go.
  if (m_inputController && m_inputController->IsSuppressingUntilReleased()) {
    m_inputController->ApplySuppressUntilReleased();
  }
  // 5. The mouse and a key press go to the GUI.
  if (ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr) {
    m_pGui->GetMouseState().Update(mouse->IsActive(), mouse->GetX(), mouse->GetY(), mouse->GetWheel(),
                                   mouse->GetButtons());
  }
  if (m_inputController) {
    const std::int32_t key = m_inputController->GetLastKey();
    if (key != ZORInputControllerPC::kNoKey) m_pGui->OnKeyPress(key);
  }
  // 6. The GUI lays out for the window's size.
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    // Read anew in each frame, so the GUI follows a window whose size changes.
    m_pGui->SetScreenSize(static_cast<std::int32_t>(windows->GetBackBufferWidth()),
                          static_cast<std::int32_t>(windows->GetBackBufferHeight()));
  }
  ZORCommonUIComponents::Instance().Update();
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
      // The state moves on before the call, so a state set during the call would stand. A Render
      // between the Update that chose START_GAME and this one shows the loading screen.
      m_state = ZOR_APP_STATE_IN_GAME;
      m_ptrLogic->BeginRequestedChapter();
      break;
    case ZOR_APP_STATE_LOAD_GAME:
      m_state = ZOR_APP_STATE_IN_GAME;
      // The argument was stored by EnterLoadGameState; the change waits until here, so it runs at
      // a fixed point of the frame and not inside that caller.
      m_ptrLogic->GetZORCore()->ChangeChapterOrSet(m_saveGameArgument);
      break;
    default:
      XQ_ASSERT(false);
      break;
  }
}

// Plays the queued videos with the mouse disabled. When the manager reports the end, the main menu
// is opened at once and the front-end handler takes over from the next Update; the GUI still gets
// its input and its time in this frame.
void ZORApplication::UpdateLogos() {
  XQPlatform* platform = GetPlatform();
  const float frameTime = platform->GetFrameTime();
  platform->SetFrameTime(frameTime);
  GetRenderer()->Update(frameTime);
  if (ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr) {
    mouse->Disable();
  }
  m_pLogoManager->Update(frameTime);
  if (m_pLogoManager->IsFinished()) {
    m_state = ZOR_APP_STATE_FRONT_END;
    m_pFrontEndManager->ShowMainMenu(true);
  }
  // The in-game policy is set by UpdateInGame, so the handlers outside the game take it off.
  m_pGui->SetInputPolicy(nullptr);
  m_pGui->ProcessInput();
  m_pGui->Update(frameTime);
}

// Runs the menus, both before the game and while it is paused. When the front-end manager answers
// with a way into the game, the method returns before the cursor, input and GUI steps, so the
// menus do not process input after the choice was made.
void ZORApplication::UpdateFrontEnd() {
  XQPlatform* platform = GetPlatform();
  const float frameTime = platform->GetFrameTime();
  platform->SetFrameTime(frameTime);
  GetRenderer()->Update(frameTime);
  // 2. The debug key sequence counts changes of the last key only.
  const std::int32_t key = m_inputController ? m_inputController->GetLastKey() : ZORInputControllerPC::kNoKey;
  if (key != ZORInputControllerPC::kNoKey && key != m_previousKey) {
    m_previousKey = key;
    // m_debugKeyStep counts the keys matched so far, from 0 to 3, so the index stays within the
    // table. The fourth key toggles the mode, and right or wrong the count starts again.
    if (m_debugKeyStep == 3) {
      if (key == kDebugKeys[3]) SetDebugMode(!m_debugMode);
      m_debugKeyStep = 0;
    } else {
      // A wrong key resets the count and is not tried as a new beginning: after 48, 19, 48 the
      // step is 0, and a following 19 does not match the first key.
      m_debugKeyStep = key == kDebugKeys[m_debugKeyStep] ? m_debugKeyStep + 1 : 0;
    }
  }
  // 3.
  m_pLogoManager->Update(frameTime);
  switch (m_pFrontEndManager->Update(frameTime)) {
    case ZOR_FE_RESULT_BACK_TO_GAME:
    case ZOR_FE_RESULT_GAME_LOADED:
      m_state = ZOR_APP_STATE_IN_GAME;
      return;
    case ZOR_FE_RESULT_START_GAME:
      m_state = ZOR_APP_STATE_START_GAME;
      return;
    default:
      break;
  }
  // 4. The cursor over the menus.
  if (ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr) {
    mouse->ClearHover();
    mouse->UpdateCursor(m_ptrLogic->GetInteractMap());
  }
  // 5.
  m_pGui->SetInputPolicy(nullptr);
  m_pGui->ProcessInput();
  m_pGui->Update(frameTime);
}

// Runs one frame of play: the listener, the clamped step, the input, the logic in sub-steps, and
// then the parts that follow the time really run. The platform's frame time is overwritten for
// each sub-step and set to the whole clamped step at the end.
void ZORApplication::UpdateInGame() {
  XQPlatform* platform = GetPlatform();
  XQRendererQy* renderer = GetRenderer();
  // 1.
  const float frameTime = platform->GetFrameTime();
  renderer->Update(frameTime);
  // 2. The listener stands at the camera.
  const XQMatrix4 listener = GetCamera()->GetFrame()->GetLocalTransform();
  GetAudioSystem()->Update(frameTime, listener);
  // 3. The logic's step: none while the engine is paused, at most 0.2 s; a
  // frame time that is not a number runs as a step of 0.
  float step = std::isnan(frameTime) ? 0.0f : frameTime;
  // A scene delta of exactly 0 marks the paused engine. The loop below still runs once with a
  // sub-step of 0, so the logic is called and its requests are served while time stands still.
  if (QyGetSceneDelta() == 0.0f) step = 0.0f;
  if (step > kMaxStep) step = kMaxStep;
  // 4. Full-screen movies play on real time.
  m_pLogoManager->Update(frameTime);
  // 5. While the player's input is off (the PDA has the screen) the PDA
  // takes the mouse.
  if (m_ptrLogic->IsPlayerInputDisabled()) {
    m_pGui->SetInputPolicy(nullptr);
    m_ptrLogic->GetPDA()->UpdateMouse();
  } else {
    m_pGui->SetInputPolicy(m_pZORInputPolicy.get());
  }
  m_pGui->ProcessInput();
  // 6. Sub-steps of at most 0.05 s, in single precision: a remainder far
  // below 0.05 runs as a sub-step of its own.
  float elapsed = 0.0f;
  // The input processed just above may already have changed the state; the logic then does not run
  // in this frame and elapsed stays 0.
  if (m_state == ZOR_APP_STATE_IN_GAME) {
    float remaining = step;
    bool first = true;
    // Zero has to enter the loop for a paused frame, so the condition cannot end it at 0 and the
    // break below does. A step of 0.12 runs as 0.05, 0.05 and about 0.02; a negative step runs
    // nothing.
    while (remaining >= 0.0f) {
      float subStep = remaining > kMaxSubStep ? kMaxSubStep : remaining;
      platform->SetFrameTime(subStep);
      // Read back because the platform's value is the one that counts; elapsed and remaining both
      // go by it.
      subStep = platform->GetFrameTime();
      elapsed += subStep;
      // A false result carries its reason in the error code. The sub-step is not cut short: the
      // objects and cameras are still updated if the core is ready, and the loop ends afterwards
      // because the state is no longer IN_GAME.
      if (!m_ptrLogic->Run(subStep, first)) {
        switch (m_ptrLogic->GetErrorCode()) {
          case ZORLogic::ERROR_PAUSE_REQUESTED:
          case ZORLogic::ERROR_FOCUS_LOST:
            m_pFrontEndManager->ShowPauseMenu();
            m_state = ZOR_APP_STATE_FRONT_END;
            break;
          case ZORLogic::ERROR_END_GAME:
            m_pFrontEndManager->ShowEndGame();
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
      if (m_ptrLogic->GetCore()->IsReady()) {
        if (m_ptrLogic->IsFadeInRequested()) {
          // Level 1 gives the fade layer a target alpha of 0, reached in one second. The request
          // is cleared next, so it starts one fade only.
          StartFade(1.0f, 1.0f);
          m_ptrLogic->ClearFadeInRequest();
        }
        XQStateVariables* variables = m_ptrLogic->GetStateVariables();
        m_ptrLogic->GetPDA()->SetHasSignal(!variables->GetBoolean("global", "pda_has_no_signal_strength"));
        m_ptrLightManager->BeginFrame(subStep);
        // The objects are updated before the camera manager, which can then work from the
        // positions of the same sub-step.
        GetObjectManager()->Update(subStep, GetPlayerFocus());
        m_ptrCameraManager->Update(subStep);
        GetFlashingIcon()->Update(subStep);
        // The cursor follows the first sub-step only, and not over the
        // manuscript or the city map.
        ZORMouseController* mouse = m_inputController ? m_inputController->GetMouseController() : nullptr;
        if (m_ptrLogic->IsFirstSubStep() && !m_ptrLogic->GetManuscript()->IsShown() &&
            !m_ptrLogic->GetCityMap()->IsShown() && mouse) {
          mouse->UpdateCursor(m_ptrLogic->GetInteractMap());
        }
        renderer->Update(subStep);
      }
      remaining -= subStep;
      // This test is what ends a normal frame: with 0 remaining the loop condition still holds,
      // and further sub-steps of 0 would leave it at 0 forever.
      if (remaining == 0.0f || m_state != ZOR_APP_STATE_IN_GAME) break;
      first = false;
    }
  }
  // 7.
  if (m_ptrLogic->IsPlayerInputDisabled()) {
    // Elapsed is the sum of the sub-steps run, so these screens stand still with the logic: it is
    // 0 in a paused frame and about 0.2 at most.
    m_ptrLogic->GetPDA()->UpdateFade(elapsed);
    m_ptrLogic->GetHackingPuzzle()->Update(elapsed);
  }
  // 8.
  m_ptrLogic->GetPDA()->UpdateModel(elapsed);
  m_pGui->Update(elapsed);
  // 9. The clamped step, not the last sub-step.
  platform->SetFrameTime(step);
}

// The cursor ray is dropped first, so a state that draws no set leaves no ray of an earlier frame
// behind; RenderInGame passes a new one. LOAD_GAME still draws the game, while START_GAME draws
// only the loading screen.
void ZORApplication::Render() {
  ZORCursorPick::Instance().SetRay(nullptr);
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

// The scene is ended right after it began, as no set is drawn here. The loading screen comes
// before the GUI, so the menus lie over it, the reverse of the order in the game.
void ZORApplication::RenderFrontEnd() {
  XQRendererQy* renderer = GetRenderer();
  renderer->BeginFrame();
  renderer->EndScene();
  m_ploadingScreen->Render(false, GetPlatform()->GetFrameTime());
  m_pGui->Render();
  renderer->EndFrame();
}

// Draws the set only once the core is ready; before that the frame holds just the messages, the
// GUI and the loading screen. In both branches the loading screen is drawn after the GUI and so
// lies over it.
void ZORApplication::RenderInGame() {
  const float frameTime = GetPlatform()->GetFrameTime();
  XQRendererQy* renderer = GetRenderer();
  if (m_ptrLogic->GetCore()->IsReady()) {
    // 1. Cleared to magenta, so that anything the set leaves undrawn shows.
    renderer->SetClearColour(XQColour(255, 0, 255, 255));
    renderer->BeginFrame();
    renderer->SyncCamera();
    // 2.
    PassCursorRay();
    // 3. The set: the current camera volume's sectors, then every placed
    // object, over the whole range of rendering priorities.
    m_ptrObjectManager->Render(renderer, kLowestRenderPriority, kHighestRenderPriority);
    // 4.
    if (m_ptrLogic->IsPlayerInputDisabled()) m_ptrLogic->GetPDA()->Render(renderer);
    m_renderOneFrame = false;
    // 5. 6. The manuscript covers the screen: no GUI over it.
    renderer->EndScene();
    if (!m_ptrLogic->GetManuscript()->IsShown()) m_pGui->Render();
    m_ploadingScreen->Render(m_ploadingScreen->IsShown(), frameTime);
    OnFrameEnd(renderer);
    // 9. A captured frame draws with states 12, 8 and 6 set to 1, 0 and 0;
    // they are written back in the reverse order.
    if (m_captureFrame) {
      std::int32_t saved[3];
      for (int i = 0; i < 3; ++i) saved[i] = renderer->GetRenderState(kCaptureStates[i]);
      for (int i = 0; i < 3; ++i) renderer->SetRenderState(kCaptureStates[i], kCaptureValues[i]);
      m_captureFrame = false;
      for (int i = 2; i >= 0; --i) renderer->SetRenderState(kCaptureStates[i], saved[i]);
    }
    // 10.
    XQDrawMessages();
    renderer->EndFrame();
  } else {
    renderer->BeginFrame();
    renderer->EndScene();
    XQDrawMessages();
    m_pGui->Render();
    m_ploadingScreen->Render(m_ploadingScreen->IsShown(), frameTime);
    renderer->EndFrame();
  }
}

// Gives the point handed to the object manager's update: the head of an actor that can tell it,
// otherwise the object's own position, and the origin when there is no player.
XQVector3 ZORApplication::GetPlayerFocus() const {
  XQObject* player = GetPlayerObject();
  XQVector3 focus(0.0f, 0.0f, 0.0f);
  if (!player) return focus;
  const auto* actor = dynamic_cast<const ZORSimpleActor*>(player);
  if (actor && actor->GetHeadPosition(focus)) return focus;
  // Placed objects stand in the world directly, so the local transform is
  // the world's.
  return player->GetLocalTransform().pos;
}

// Turns the cursor's place on the screen into a world ray for ZORCursorPick. Without a mouse, the
// default window or a ray from it, the method returns early and the null set by Render stands, so
// no old ray is used.
void ZORApplication::PassCursorRay() {
  QyInputManager* input = QyInputManager::Find();
  auto* mouse = input ? dynamic_cast<QyBaseMouse*>(input->GetMouseSlot(0)) : nullptr;
  QyWindowManager* windows = QyWindowManager::Find();
  QySgWindowBaseNode* window = windows ? windows->FindWindow("QyDefaultWindow") : nullptr;
  if (!mouse || !window) return;
  QyVector3 origin;
  QyVector3 direction;
  if (!window->ScreenToWorldRay(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X),
                                mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y), origin, direction)) {
    return;
  }
  // The origin goes in as a point and the direction with w = 0, so a translation would move the
  // first and leave the second as it is.
  const ZORCursorPick::Ray ray{QyVector4::FromPoint(origin),
                               QyVector4(direction.x, direction.y, direction.z, 0.0f)};
  ZORCursorPick::Instance().SetRay(&ray);
}

// Hides or shows the interface as a whole. Parts with a hidden flag get the inverse of visible and
// the layers get visible itself. The logo manager is paused meanwhile, so a movie does not run on
// unseen.
void ZORApplication::SetGameUIVisible(bool visible) {
  const bool hidden = !visible;
  m_ptrLogic->GetSpeechLine()->SetHidden(hidden);
  // The fade, the cut-scene bars and the logo layer are only taken off the
  // screen, as the other parts are: coming back shows them as they were, so
  // a darkened set stays dark and a layer that was hidden stays hidden.
  for (Gui::Layer* layer : {m_pFadeLayer, m_pCutSceneLayer}) {
    if (layer) layer->SetEnabled(visible);
  }
  m_ptrLogic->GetCityMap()->SetHidden(hidden);
  m_ptrLogic->GetManuscript()->SetHidden(hidden);
  m_ptrLogic->GetPointInteractMap()->SetLayerHidden(hidden);
  m_ptrLogic->GetSpeechUI()->SetHidden(hidden);
  m_ptrLogic->GetInvUI()->SetHidden(hidden);
  m_ptrLogic->GetPDA()->SetHidden(hidden);
  GetFlashingIcon()->SetHidden(hidden);
  m_pLogoManager->SetPaused(hidden);
  if (m_pLogoLayer) m_pLogoLayer->SetEnabled(visible);
}

void ZORApplication::AddNavMeshHandler(JOVQyNavMeshHandler* handler) {
  if (QyNavMeshManager* manager = QyNavMeshManager::Find()) manager->SetCharacterEventHandler(handler);
}

void ZORApplication::RemoveNavMeshHandler(JOVQyNavMeshHandler* handler) {
  QyNavMeshManager* manager = QyNavMeshManager::Find();
  // Only the handler given is removed, so one that somebody else has set in the meantime stays.
  if (manager && handler && manager->GetCharacterEventHandler() == handler) {
    manager->SetCharacterEventHandler(nullptr);
  }
}

void ZORApplication::Shutdown() {
  // The front end goes with the application; only the title smoke's shared
  // project, held past its controls when none was destroyed yet, goes first.
  ZORQyvernNode::ReleaseSharedProject();
}

// Answers true only during the logos. In play it opens the pause menu and falls through, so the
// exit question is asked from the front end. While a chapter or a saved game is about to start,
// the request has no effect.
bool ZORApplication::OnCloseRequest() {
  switch (m_state) {
    case ZOR_APP_STATE_LOGOS:
      return true;
    case ZOR_APP_STATE_IN_GAME:
      m_pFrontEndManager->ShowPauseMenu();
      m_state = ZOR_APP_STATE_FRONT_END;
      [[fallthrough]];
    case ZOR_APP_STATE_FRONT_END:
      m_pFrontEndManager->RequestExit();
      return false;
    default:
      return false;
  }
}

// Only records the request; the next Update that gets its frame step moves on to IN_GAME and
// passes the argument to the core.
void ZORApplication::EnterLoadGameState(std::int32_t argument) {
  m_saveGameArgument = argument;
  m_state = ZOR_APP_STATE_LOAD_GAME;
}

void ZORApplication::SetDebugMode(bool on) {
  m_debugMode = on;
  m_pFrontEndManager->SetDebugMode(on);
  m_ptrLogic->GetHackingPuzzle()->SetDebugMode(on);
}

// Level runs opposite to the layer's alpha: level 0 gives alpha 255 and level 1 gives 0. The rate
// comes from the distance still to go, so 255 to 0 in 2 s makes 127.5 per second, and a fade begun
// halfway still takes the seconds asked for.
void ZORApplication::StartFade(float level, float seconds) {
  XQ_ASSERT(m_pFadeLayer);
  if (!m_pFadeLayer) return;
  std::int32_t target = QyFloatToInt(255.0f - level * 255.0f);
  // Levels outside 0 to 1 are held within the alpha range: level 2 gives -255, which becomes 0.
  if (target < 0) target = 0;
  if (target > 255) target = 255;
  const auto targetAlpha = static_cast<float>(target);
  m_pFadeLayer->SetTargetAlpha(targetAlpha);
  const float distance = std::abs(m_pFadeLayer->GetAlpha() - targetAlpha);
  // Guards the division: zero seconds set the rate to 0.
  m_pFadeLayer->SetFadeRate(seconds == 0.0f ? 0.0f : distance / seconds);
}

void ZORApplication::SetLogoLayerFade(bool on) {
  if (m_pLogoLayer) m_pLogoLayer->Fade(on);
}

void ZORApplication::BringInCutSceneBars(bool instant) {
  // An instant request falls back on the normal signal when the instant one is missing; without
  // either nothing is sent.
  if (instant && m_bringInBarsInst) {
    m_bringInBarsInst->EmitEmpty();
  } else if (m_bringInBars) {
    m_bringInBars->EmitEmpty();
  }
}

void ZORApplication::BringOutCutSceneBars(bool instant) {
  if (instant && m_bringOutBarsInst) {
    m_bringOutBarsInst->EmitEmpty();
  } else if (m_bringOutBars) {
    m_bringOutBars->EmitEmpty();
  }
}

// Sends the bars out at once and puts the other two layers back as SetUpGui left them, the fade
// layer shown and the logo layer hidden.
void ZORApplication::HideCutSceneBars() {
  if (m_bringOutBarsInst) m_bringOutBarsInst->EmitEmpty();
  if (m_pFadeLayer) m_pFadeLayer->Show();
  if (m_pLogoLayer) m_pLogoLayer->Hide();
}

// The input controller gets the same pointer, so the two must change together. Null is not meant
// to come this way; ClearPlayerObject is for that.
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
// Reads the texts anew on each call but the lookup table only until it is there. The array object
// is kept and refilled, then handed to the core. If the text file cannot be opened, the array
// stays empty and the core is not touched.
void ZORApplication::LoadGlobalTranslatableText(ZORLogicCore* core) {
  XQ_ASSERT(core);
  if (!core) return;
  if (!ms_ptrTextArray) ms_ptrTextArray = std::make_unique<XQUnicodeTextArray>();
  ms_ptrTextArray->Clear();
  std::unique_ptr<XQFile> ptrTextFile(core->OpenSectionTextFile(nullptr));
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
  // The core answers its text numbers from the global texts first.
  core->SetGlobalText(ms_ptrTextArray.get());
  if (ms_ptrTextGlobalIndex) return;
  std::unique_ptr<XQFile> indexFile(core->GetLogicDataFile("gui_text_lookup", false, ".txt"));
  // A missing lookup file is no error: GetTranslatedText then answers null, and a later call tries
  // again.
  if (!indexFile) return;
  auto index = std::make_unique<XQNamedDataStore>();
  {
    XQStreamFile stream(indexFile.get());
    index->TextRead(stream);
  }
  indexFile->Close();
  // The table is filled in a local first, so the shared pointer does not show one that is still
  // being read.
  ms_ptrTextGlobalIndex = std::move(index);
  XQ_ASSERT(ms_ptrTextGlobalIndex);
}

// Works in two steps: the key gives a number under gui_text, and the number gives the text. Null
// means that the tables are not loaded or the key has no usable entry; a number without a text
// gets the array's answer for missing texts.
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

// Returns 0 for a triangle added to the report and 1 for one left out; a single bit of
// kSkippedTriangleFlags is enough to leave it out. The light manager and the logic both use this
// filter, so a change of the mask reaches both.
int ZORApplication::CollisionReportFilter(XQCollisionTriangle* triangle, XQCollisionReport* collisionReport) {
  XQ_ASSERT(collisionReport);
  if (!collisionReport || !triangle) return 1;
  if ((triangle->m_userData.m_flags & kSkippedTriangleFlags) != 0) return 1;
  collisionReport->AddTriangle(*triangle);
  return 0;
}

std::int32_t ZORApplication::GetNotepadTextIndex(const char* objectName, const char* tagName) const {
  return ReadNotepadTextIndex(*GetLogic()->GetStateVariables(), objectName, tagName);
}

// Checks the names, the existence and the type before it reads. Bad names, arrays and other types
// give -1, while a missing entry or a negative number is a fatal error, with -1 returned if the
// report comes back. A result of 0 or more is therefore a number really found in the data.
std::int32_t ZORApplication::ReadNotepadTextIndex(XQStateVariables& variables, const char* objectName,
                                                  const char* tagName) {
  XQ_ASSERT(XQIsValidHashString(tagName));
  if (!XQIsValidHashString(objectName) || !XQIsValidHashString(tagName)) return -1;
  std::int32_t numElements = 0;
  std::int32_t dataType = 0;
  if (!variables.FindVariable(objectName, tagName, numElements, dataType, nullptr)) {
    XQFatalError(__FILE__, __LINE__, "Entry '%s.%s' does not appear in notepad data", objectName, tagName);
    return -1;
  }
  XQ_ASSERT(dataType == XQ_NDT_INTEGER);
  XQ_ASSERT(numElements == XQNDS_NOT_AN_ARRAY);
  if (dataType != XQ_NDT_INTEGER || numElements != XQNDS_NOT_AN_ARRAY) return -1;
  const std::int32_t textIndex = variables.GetInteger(objectName, tagName);
  if (textIndex < 0) {
    XQFatalError(__FILE__, __LINE__, "Could not find index for '%s.%s'", objectName, tagName);
    return -1;
  }
  return textIndex;
}
