#pragma once
// The game application's parts for tests: each records what is asked of it
// in one shared log, and the logic serves its text files from memory.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/app/ZORApplicationParts.h"
#include "game/app/ZORLoadingThread.h"
#include "game/camera/ZORCameraManager.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORPDA.h"
#include "game/logic/ZORLogic.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "gui/Gui.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/TestZORLogicCore.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/lights/XQLightManagerForSets.h"

/// The calls made on the parts, in order ("gui.Render", "logic.Run 0.05 1").
struct ApplicationLog {
  void Add(std::string entry) { calls.push_back(std::move(entry)); }
  /// The entries that begin with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const;
  std::vector<std::string> calls;
};

/// A logic core whose readiness is set by the test and whose text files
/// come from a table (null: the platform's files, as the game's core opens
/// them).
class RecordingLogicCore : public TestZORLogicCore {
 public:
  RecordingLogicCore(XQLogic* logic, const NamedMemoryXQFile::Table* files, ApplicationLog* log)
      : TestZORLogicCore(logic), m_files(files), m_log(log) {}
  bool IsReady() const override { return ready; }
  XQFile* OpenSectionTextFile(const char* sectionName) override;
  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  void ChangeChapterOrSet(std::int32_t mode) override;

  bool ready = false;

 private:
  XQFile* Serve(const std::string& path);
  const NamedMemoryXQFile::Table* m_files;
  ApplicationLog* m_log;
};

class RecordingPDA : public ZORPDA {
 public:
  explicit RecordingPDA(ApplicationLog* log) : m_log(log) {}
  void UpdateMouse() override;
  void UpdateFade(float seconds) override;
  void UpdateModel(float seconds) override;
  void Render(XQRendererQy* renderer) override;

 private:
  ApplicationLog* m_log;
};

class RecordingHackingPuzzle : public ZORHackingPuzzle {
 public:
  explicit RecordingHackingPuzzle(ApplicationLog* log) : m_log(log) {}
  void Init() override;
  void Update(float seconds) override;

 private:
  ApplicationLog* m_log;
};

/// A logic whose `Run` answers from a script of results, with a recording
/// PDA and hacking puzzle.
class RecordingLogic : public ZORLogic {
 public:
  /// One scripted answer of `Run`: false with a result code, or true.
  struct Answer {
    bool result = true;
    std::int32_t code = ERROR_UNDEFINED;
  };

  RecordingLogic(XQObjectManagerForSets* objectManager, const NamedMemoryXQFile::Table* files,
                 ApplicationLog* log);
  ~RecordingLogic() override;
  void Init() override;
  bool Run(float subStep, bool first) override;
  void StartChapter(const char* section, const char* chapter, const char* set) override;
  void BeginRequestedChapter() override;
  RecordingLogicCore& Core() { return *static_cast<RecordingLogicCore*>(m_ptrCore); }
  /// The logic runs its player steps (as after a chapter's start).
  void SetRunning() { m_logicState = 1; }
  /// Adds a scope of state variables read from named-data text.
  void AddStateScope(const char* scope, const std::string& namedDataText);

  /// The answers of the next runs (true once they run out).
  std::deque<Answer> answers;

 protected:
  XQLogicCore* CreateCore() override { return new RecordingLogicCore(this, m_files, m_log); }

 private:
  const NamedMemoryXQFile::Table* m_files;
  ApplicationLog* m_log;
};

class RecordingObjectManager : public ZORObjectManagerForSets {
 public:
  explicit RecordingObjectManager(ApplicationLog* log) : m_log(log) {}
  ~RecordingObjectManager() override;
  void Update(float dt, const XQVector3& position) override;
  void Render(XQRenderer* renderer, int minPriority, int maxPriority) override;

 private:
  ApplicationLog* m_log;
};

class RecordingGui : public Gui::Gui {
 public:
  explicit RecordingGui(ApplicationLog* log) : m_log(log) {}
  ~RecordingGui() override;
  bool Load(const char* fileName) override;
  void AttachLoadedLayers() override;
  void ConnectGlobalEvents() override;
  void ConnectLinks(::Gui::Layer* layer) override;
  void ConnectRootLinks() override;
  void SetInputPolicy(::Gui::InputPolicy* policy) override;
  void ProcessInput() override;
  void Update(float seconds) override;
  void Render() override;
  bool OnKeyPress(std::int32_t keyCode) override;

 private:
  ApplicationLog* m_log;
};

class RecordingFrontEnd : public ZORFrontEndManager {
 public:
  RecordingFrontEnd(::Gui::Gui* gui, ZORLogic* logic, ApplicationLog* log)
      : ZORFrontEndManager(gui, logic), m_log(log) {}
  ~RecordingFrontEnd() override;
  void Start(bool silent, ZORInputControllerPC* controller) override;
  std::int32_t Update(float seconds) override;
  void ShowMainMenu(bool startMusic) override;
  void ShowPauseMenu() override;
  void ShowEndGame() override;
  void SetDebugMode(bool on) override;
  void RequestExit() override;

  /// The results of the next updates (0 once they run out).
  std::deque<std::int32_t> results;
  bool GetDebugMode() const { return debugMode; }
  bool debugMode = false;

 private:
  ApplicationLog* m_log;
};

class RecordingLogoManager : public ZORLogoManager {
 public:
  RecordingLogoManager(::Gui::Gui* gui, ApplicationLog* log) : ZORLogoManager(gui), m_log(log) {}
  ~RecordingLogoManager() override;
  void Prepare(bool silent) override;
  void Start() override;
  void Update(float seconds) override;
  void SetPaused(bool paused) override {
    m_bPaused = paused;
    ZORLogoManager::SetPaused(paused);
  }
  bool IsPaused() const { return m_bPaused; }

 private:
  ApplicationLog* m_log;
  bool m_bPaused = false;
};

class RecordingLoadingThread : public ZORLoadingThread {
 public:
  explicit RecordingLoadingThread(ApplicationLog* log) : m_log(log) {}
  ~RecordingLoadingThread() override;
  void RebuildLayout() override;
  void Render(bool shown, float frameTime) override;

 private:
  ApplicationLog* m_log;
};

/// A mouse controller that records its cursor updates with the cursor type.
class RecordingMouseController : public ZORMouseController {
 public:
  RecordingMouseController(std::int32_t mode, ApplicationLog* log) : ZORMouseController(mode), m_log(log) {}
  void UpdateCursor(const ZORInteractMapBase* hovered) override;
  /// What the mouse reports from the next update on.
  void ScriptDevice(std::int32_t x, std::int32_t y, std::int32_t wheel, std::uint32_t buttons) {
    m_scripted = {x, y, wheel, static_cast<std::int32_t>(buttons)};
    m_bScripted = true;
  }

 protected:
  void UpdatePosition() override {
    if (m_bScripted)
      SetState(m_scripted[0], m_scripted[1], m_scripted[2], static_cast<std::uint32_t>(m_scripted[3]));
  }

 private:
  ApplicationLog* m_log;
  std::array<std::int32_t, 4> m_scripted{};
  bool m_bScripted = false;
};

class RecordingInputController : public ZORInputControllerPC {
 public:
  RecordingInputController(std::int32_t mode, ApplicationLog* log)
      : ZORInputControllerPC(std::make_unique<RecordingMouseController>(mode, log)), m_log(log) {}
  ~RecordingInputController() override;
  /// The key the test sets (`SetLastKey`), not the keyboard's: the base's
  /// stored key, passing over the PC form's keyboard read on purpose.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  std::int32_t GetLastKey() const override { return ZORInputController::GetLastKey(); }
  void SaveKeyMapping() override;
  void ApplySuppressUntilReleased() override;

 private:
  ApplicationLog* m_log;
};

/// A renderer that records its frame hooks, updates, clear colours and
/// render-state changes.
class RecordingRenderer : public XQRendererQy {
 public:
  explicit RecordingRenderer(ApplicationLog* log) : m_log(log) {}
  void Update(float seconds) override;
  void BeginFrame() override;
  void EndScene() override;
  void EndFrame() override;
  void SyncCamera() override;
  void SetClearColour(const XQColour& colour) override;
  void SetRenderState(std::int32_t state, std::int32_t value) override;

 private:
  ApplicationLog* m_log;
};

/// An audio system that records where the listener is placed.
class RecordingAudioSystem : public XQAudioSystem {
 public:
  explicit RecordingAudioSystem(ApplicationLog* log) : m_log(log) {}
  void Update(float seconds, const XQMatrix4& listener) override;

 private:
  ApplicationLog* m_log;
};

class RecordingCameraManager : public ZORCameraManager {
 public:
  explicit RecordingCameraManager(ApplicationLog* log) : m_log(log) {}
  ~RecordingCameraManager() override;
  std::int32_t Update(float dt) override;

 private:
  ApplicationLog* m_log;
};

class RecordingLightManager : public XQLightManagerForSets {
 public:
  explicit RecordingLightManager(ApplicationLog* log) : m_log(log) {}
  ~RecordingLightManager() override;
  void BeginFrame(float seconds) override;

 private:
  ApplicationLog* m_log;
};

class RecordingFlashingIcon : public ZORFlashingIcon {
 public:
  RecordingFlashingIcon(::Gui::Gui* gui, ApplicationLog* log) : ZORFlashingIcon(gui), m_log(log) {}
  ~RecordingFlashingIcon() override;
  void Update(float seconds) override;

 private:
  ApplicationLog* m_log;
};

/// Parts that record into one log. The text files the application loads at
/// construction are in `files`, with a key index and a table for each
/// language by default.
class RecordingApplicationParts : public ZORApplicationParts {
 public:
  RecordingApplicationParts();

  std::unique_ptr<::Gui::Gui> CreateGui() override;
  std::unique_ptr<ZORObjectManagerForSets> CreateObjectManager() override;
  std::unique_ptr<ZORCameraManager> CreateCameraManager() override;
  std::unique_ptr<XQLightManagerForSets> CreateLightManager() override;
  std::unique_ptr<ZORLogic> CreateLogic(ZORObjectManagerForSets* objectManager) override;
  std::unique_ptr<ZORFrontEndManager> CreateFrontEndManager(::Gui::Gui* gui, ZORLogic* logic) override;
  std::unique_ptr<ZORLogoManager> CreateLogoManager(::Gui::Gui* gui) override;
  std::unique_ptr<ZORLoadingThread> CreateLoadingScreen() override;
  std::unique_ptr<ZORFlashingIcon> CreateFlashingIcon(::Gui::Gui* gui) override;
  std::unique_ptr<ZORInputControllerPC> CreateInputController(std::int32_t mouseControllerMode) override;
  void RefreshSavedGamesFolder() override;

  ApplicationLog log;
  NamedMemoryXQFile::Table files;
  /// The logic opens its files through the platform, not from `files`.
  bool filesFromPlatform = false;
  // The parts made last (owned by the application).
  RecordingGui* gui = nullptr;
  RecordingLogic* logic = nullptr;
  RecordingFrontEnd* frontEnd = nullptr;
  RecordingLogoManager* logoManager = nullptr;
  RecordingLoadingThread* loadingScreen = nullptr;
  RecordingInputController* inputController = nullptr;
  RecordingCameraManager* cameraManager = nullptr;
  RecordingLightManager* lightManager = nullptr;
};
