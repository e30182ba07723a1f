#pragma once
// The game application on the framework's application.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/core/QyNodePtr.h"
#include "game/app/ZORAppSettings.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/maths/XQVector3.h"

class JOVQyNavMeshHandler;
class XQAudioMusicSystem;
class XQAudioSpeechSystem;
class XQAudioSystem;
class XQCameraQy;
class XQCollisionReport;
class XQCollisionTriangle;
class XQFile;
class XQLightManagerForSets;
class XQLightRW;
class XQStateVariables;
class XQNamedDataStore;
class XQObject;
class XQPlatform;
class XQRandomMersenneTwister;
class XQRendererQy;
class XQUnicodeTextArray;
class ZORApplicationParts;
class ZORAudioEffectManager;
class ZORAudioGainEvaluatorManager;
class ZORCameraManager;
class ZORFlashingIcon;
class ZORFrontEndManager;
class ZORInputControllerPC;
class ZORInputPolicy;
class ZORLoadingThread;
class ZORLogic;
class ZORLogicCore;
class ZORLogoManager;
class ZORObjectManagerForSets;

namespace Gui {
class Gui;
class GuiFileBase;
class Layer;
class MessageEmpty;
template <typename M>
class Signal;
}  // namespace Gui

/// Application states (`ZORApplication::GetState`).
enum ZORAppState : std::int32_t {
  ZOR_APP_STATE_NONE = 0,
  ZOR_APP_STATE_LOGOS = 1,
  ZOR_APP_STATE_FRONT_END = 2,
  ZOR_APP_STATE_IN_GAME = 3,
  ZOR_APP_STATE_START_GAME = 4,
  ZOR_APP_STATE_LOAD_GAME = 5,
};

/// The game's application object. It owns the game's long-lived parts (GUI
/// root, object manager, logic, front end, logo movies, loading screen),
/// made through one `ZORApplicationParts`; reads its command line; runs the
/// application's states (logo movies, front end, game, chapter start, saved
/// game) frame by frame; answers the window's close requests; and loads the
/// global translated texts. One exists at a time, made by the game's scene
/// root. Main thread only.
class ZORApplication : public XQApplicationForChaptersForSets {
 public:
  /// The GUI screen file and folders.
  static constexpr const char* kScreenFile = "data\\global\\ui\\Calvorn.xml";
  static constexpr const char* kImageFolder = "data\\global\\ui\\";
  /// The audio project every part of the game plays from.
  static constexpr const char* kCommonAudioProject = "Data/Audio/AudioProjects/Common/Common.qvp";
  /// Streams of the music system.
  static constexpr std::int32_t kMusicStreams = 8;
  /// The debug command file used without "-commandfile".
  static constexpr const char* kDefaultCommandFile = "COMMAND.TXT";
  /// The logic core's time budget, in seconds.
  static constexpr float kCoreTimeValue = 1.0f / 600.0f;
  /// Seconds the legal notice shows before the logo movies.
  static constexpr float kLegalInfoSeconds = 10.0f;
  /// Triangle flags that collision queries of the game skip.
  static constexpr std::int32_t kSkippedTriangleFlags = 0x31c0;

  /// Builds the application and its parts, in order, through `parts` (null:
  /// the program's default).
  explicit ZORApplication(XQPlatform* platform, ZORApplicationParts* parts = nullptr);
  /// Takes the parts down in the reverse order of their use.
  ~ZORApplication() override;

  /// The game application, or null.
  static ZORApplication* Find() { return ms_pApplication; }
  /// The game application; asserts "ms_application".
  static ZORApplication& Get();
  /// The game application; asserts "ms_application".
  static ZORApplication* GetApplication();

  /// Reads the platform's command line into the settings (none: defaults).
  void ReadCommandLine();
  /// 1 for the switch's value "on", 0 for "off"; other values are fatal.
  int GetSwitchValue(const char* switchName);

  /// Starts the application: the log-switch checks, the parts' start, the
  /// timer, then the logo movies or, for a silent start, the game.
  virtual void Start();
  /// One engine frame: input lock-out, the platform's frame step, then the
  /// state's update.
  virtual void Update();
  /// Draws the state's frame.
  virtual void Render();
  /// Takes the front end down.
  virtual void Shutdown();
  /// Called each frame before the state's update; nothing here.
  virtual void OnFrame() {}
  /// Called at the end of a drawn game frame with the renderer; nothing here.
  virtual void OnFrameEnd(XQRendererQy* /*renderer*/) {}
  /// Whether the window may close now: during the logo movies at once; in
  /// the game the pause menu opens instead; in the front end the exit
  /// question opens (unless a countdown runs). False outside the logos.
  virtual bool OnCloseRequest();

  bool IsSfxOn() override { return m_settings.m_sfx != 0; }
  bool IsMusicOn() override { return m_settings.m_music != 0; }

  const ZORAppSettings& GetSettings() const { return m_settings; }
  std::int32_t GetState() const { return m_state; }

  /// A saved game is restored on the next frame, with `argument`.
  void EnterLoadGameState(std::int32_t argument);
  std::int32_t GetSaveGameArgument() const { return m_saveGameArgument; }
  /// The debug flag, passed to the front end.
  void SetDebugMode(bool on);
  bool GetDebugMode() const { return m_debugMode; }
  /// Fades the fade layer to `level` (1 fully clear, 0 black) over
  /// `seconds`: target alpha 255 - level x 255 (rounded, held to 0..255),
  /// rate |alpha - target| / seconds, 0 for 0 seconds.
  void StartFade(float level, float seconds);
  /// Fades the logo layer in or out, when there is one.
  void SetLogoLayerFade(bool on);
  /// The cut-scene bars: the instant signal when asked for, else the
  /// gradual one.
  void BringInCutSceneBars(bool instant);
  void BringOutCutSceneBars(bool instant);
  /// Takes the bars away at once, shows the fade layer, hides the logo layer.
  void HideCutSceneBars();
  /// Puts the game's interface on the screen or takes it off, each part
  /// keeping its state while it is not drawn, in this order: the speech
  /// line, the fade and cut-scene layers, the city map, the manuscript, the
  /// point interact map, the speech view, the inventory view, the PDA, the
  /// flashing icon, the logo manager's layer and the logo layer.
  void SetGameUIVisible(bool visible);
  /// Puts a handler (not owned) among the engine's message handlers: the
  /// name "NAV_CHARACTER_EVENTS" resolves to it, in the place of the
  /// engine's own, until `RemoveNavMeshHandler`. Nothing without the
  /// engine's navigation-mesh manager.
  static void AddNavMeshHandler(JOVQyNavMeshHandler* handler);
  /// The engine's own handler again, when `handler` is the one listed.
  static void RemoveNavMeshHandler(JOVQyNavMeshHandler* handler);
  /// The application's own navigation-mesh handler.
  JOVQyNavMeshHandler* GetNavMeshHandler() const { return m_navMeshHandler.get(); }
  /// Input is locked out for `seconds` (counted down by the scene's time).
  void SetInputLockCountdown(float seconds) { m_inputLockCountdown = seconds; }
  float GetInputLockCountdown() const { return m_inputLockCountdown; }
  /// The player's object, handed to the input controller as well; asserts
  /// "ptrPlayerObject" and "m_inputController".
  void SetPlayerObject(XQObject* ptrPlayerObject);
  void ClearPlayerObject();
  /// The logic asks the next game frame to be captured.
  void SetCaptureFrame(bool capture) { m_captureFrame = capture; }
  bool GetCaptureFrame() const { return m_captureFrame; }
  /// The logic asks for one more frame of the set to be drawn (a pause, a
  /// focus loss or the end of the game): the next in-game render takes it.
  void RequestOneFrameRender() { m_renderOneFrame = true; }
  bool IsOneFrameRenderRequested() const { return m_renderOneFrame; }
  /// Places the camera's frame at the start position, turned by the start
  /// yaw about the y axis.
  void SetCameraToStartPosition();

  /// The collision callback of the logic and the light manager: a triangle
  /// with any of the flags 0x31c0 is skipped (1); any other goes into the
  /// report (0). A missing report is fatal ("collisionReport").
  static int CollisionReportFilter(XQCollisionTriangle* triangle, XQCollisionReport* report);
  /// The text index of a notepad entry: the integer state variable
  /// `object`.`tag`. The tag must hash ("XQIsValidHashString(tagName)"); a
  /// missing entry ("Entry '%s.%s' does not appear in notepad data"), one
  /// of another type, an array, or a negative index ("Could not find index
  /// for '%s.%s'") is fatal.
  std::int32_t GetNotepadTextIndex(const char* objectName, const char* tagName) const;
  /// The same read from `variables`, for callers without the application.
  static std::int32_t ReadNotepadTextIndex(XQStateVariables& variables, const char* objectName,
                                           const char* tagName);

  /// Asserting accessors, each naming its member.
  Gui::Gui* GetGui() const;
  ZORLogic* GetLogic() const;
  ZORObjectManagerForSets* GetObjectManager() const;
  ZORLoadingThread* GetLoadingScreen() const;
  XQObject* GetPlayerObject() const;
  ZORFrontEndManager* GetFrontEndManager() const;
  ZORLogoManager* GetLogoManager() const;
  ZORInputControllerPC* GetInputController() const;
  ZORInputPolicy* GetInputPolicy() const;
  XQCameraQy* GetCamera() const;
  XQLightManagerForSets* GetLightManager() const;
  XQLightRW* GetLight() const;
  ZORCameraManager* GetGameCameraManager() const;
  ZORFlashingIcon* GetFlashingIcon() const;
  XQAudioSystem* GetAudioSystem() const;
  XQAudioSpeechSystem* GetAudioSpeechSystem() const;
  XQAudioMusicSystem* GetAudioMusicSystem() const;
  ZORAudioEffectManager* GetAudioEffectManager() const;
  /// The same without the assertion (null: none).
  ZORAudioEffectManager* FindAudioEffectManager() const { return m_ptrAudioEffectManager.get(); }
  ZORFrontEndManager* FindFrontEndManager() const { return m_pFrontEndManager.get(); }
  ZORLoadingThread* FindLoadingScreen() const { return m_ploadingScreen.get(); }
  ZORInputControllerPC* FindInputController() const { return m_inputController.get(); }
  ZORLogoManager* FindLogoManager() const { return m_pLogoManager.get(); }
  ZORCameraManager* FindGameCameraManager() const { return m_pGameCameraManager.get(); }
  /// The player's object without the assertion (null: none yet, or none in this chapter).
  XQObject* FindPlayerObject() const { return m_ptrPlayerObject; }
  /// The pool of gain evaluators.
  ZORAudioGainEvaluatorManager* GetAudioGainEvaluatorManager() const;
  /// The common audio project (null when it could not be loaded).
  QyNodeBase* GetAudioProject() const { return m_audioProject.Get(); }
  const XQVector3& GetCameraStartPosition() const { return m_cameraStartPosition; }
  float GetCameraStartYaw() const { return m_cameraStartYaw; }
  Gui::Layer* GetFadeLayer() const { return m_pFadeLayer; }
  Gui::Layer* GetCutSceneLayer() const { return m_pCutSceneLayer; }
  Gui::Layer* GetLogoLayer() const { return m_pLogoLayer; }
  XQRandomMersenneTwister* GetRandom() const { return m_random.get(); }

  /// The GUI's file factory: a new `JOVGuiFile` for the name, owned by the
  /// caller.
  static Gui::GuiFileBase* CreateGuiFile(const char* fileName);

  /// Loads the global translated texts of the language through the game's
  /// logic core.
  void LoadGlobalTranslatableText();
  /// Loads the global translated texts of the platform's language through
  /// the logic core (`ZORLogicCore::OpenSectionTextFile`; a missing file is
  /// asserted "ptrTextFile", one that does not load is fatal: "Failed to load
  /// global translatable text file '%s'") and, the first time, the key index
  /// "gui_text_lookup.txt" of the global logic data.
  static void LoadGlobalTranslatableText(ZORLogicCore* core);
  /// The text of a key: its number in the block "gui_text" of the key index
  /// (not an integer: the store's type assertion; negative: "textIndex >=
  /// 0"), then that text of the table, or the table's default text when it
  /// has none. Null when the key has no entry or nothing is loaded.
  static const char16_t* GetTranslatedText(const char* key);
  /// Forgets the key index and the texts (done when the application goes).
  static void ReleaseGlobalTexts();

 protected:
  /// The state updates and drawing of one frame.
  void UpdateLogos();
  void UpdateFrontEnd();
  void UpdateInGame();
  void RenderFrontEnd();
  void RenderInGame();

  ZORApplicationParts& m_parts;
  ZORAppSettings m_settings;
  std::unique_ptr<ZORInputControllerPC> m_inputController;

 private:
  void SetUpGui();
  XQRendererQy* GetRenderer() const;
  /// The point the object manager follows: the player's head, else where
  /// the player's object stands.
  XQVector3 GetPlayerFocus() const;
  /// Hands the engine mouse's cursor, as a world ray through the default
  /// window, to the cursor pick.
  void PassCursorRay();

  static ZORApplication* ms_pApplication;
  static std::unique_ptr<XQNamedDataStore> ms_ptrTextGlobalIndex;
  static std::unique_ptr<XQUnicodeTextArray> ms_ptrTextArray;

  std::unique_ptr<Gui::Gui> m_pGui;
  Gui::Layer* m_pFadeLayer = nullptr;
  Gui::Layer* m_pCutSceneLayer = nullptr;
  Gui::Layer* m_pLogoLayer = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_bringInBars;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_bringInBarsInst;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_bringOutBars;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_bringOutBarsInst;
  std::unique_ptr<XQRandomMersenneTwister> m_random;
  std::unique_ptr<JOVQyNavMeshHandler> m_navMeshHandler;
  float m_inputLockCountdown = 0.0f;
  XQObject* m_ptrPlayerObject = nullptr;
  std::int32_t m_state = ZOR_APP_STATE_NONE;
  XQAudioSystem* m_ptrAudioSystem = nullptr;
  std::unique_ptr<XQAudioSpeechSystem> m_ptrAudioSpeechSystem;
  std::unique_ptr<XQAudioMusicSystem> m_ptrAudioMusicSystem;
  std::unique_ptr<XQFile> m_temporaryFile;
  std::unique_ptr<ZORObjectManagerForSets> m_ptrObjectManager;
  XQCameraQy* m_ptrCamera = nullptr;
  // The game's camera manager, owned here; the framework application's
  // `m_ptrCameraManager` refers to it.
  std::unique_ptr<ZORCameraManager> m_pGameCameraManager;
  QyNodePtr m_audioProject;
  XQVector3 m_cameraStartPosition{0.0f, 0.85f, -3.0f};
  float m_cameraStartYaw = 0.0f;
  std::unique_ptr<XQLightRW> m_ptrLight;
  // Kept and deleted by the object manager.
  XQLightManagerForSets* m_ptrLightManager = nullptr;
  std::unique_ptr<ZORLogic> m_ptrLogic;
  std::unique_ptr<ZORFrontEndManager> m_pFrontEndManager;
  std::unique_ptr<ZORLogoManager> m_pLogoManager;
  std::unique_ptr<ZORLoadingThread> m_ploadingScreen;
  std::unique_ptr<ZORAudioGainEvaluatorManager> m_ptrAudioGainEvaluatorManager;
  std::unique_ptr<ZORAudioEffectManager> m_ptrAudioEffectManager;
  std::unique_ptr<ZORFlashingIcon> m_ptrFlashingIcon;
  std::unique_ptr<ZORInputPolicy> m_pZORInputPolicy;
  std::int32_t m_saveGameArgument = 0;
  bool m_debugMode = false;
  bool m_captureFrame = false;
  bool m_renderOneFrame = false;
  // The debug key sequence of the front end: its step and the last key seen.
  std::int32_t m_debugKeyStep = 0;
  std::int32_t m_previousKey = 32;
};
