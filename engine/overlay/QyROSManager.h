#pragma once
// The run-time object overlay: the manager that, in debug mode, lays debug
// windows over the picture, flies a free debug camera and switches the
// debug drawing of the other managers with keys; it also draws the debug
// text of every node, manager and framework service.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/overlay/QyRosTextRenderer.h"

class QyBaseKeyboard;
class QyFile;
class QyBaseMouse;
class QyInputDevice;
class QyRosMenuWindowNode;
class QyRosMouseWindowNode;
class QySgCameraNode;
class QySgNode;
class QySgWindowNode;

/// Priority of the overlay manager: after every other manager but the thread manager.
inline constexpr std::int32_t QY_ROS_MANAGER_PRIORITY = 10000;

/// The access value that lets the debug key work without a permit unless
/// configured otherwise: the word whose bytes, in memory order, are "KXLT".
inline constexpr std::uint32_t QY_ROS_DEFAULT_ACCESS_VALUE =
    0x4B | (0x58u << 8) | (0x4Cu << 16) | (0x54u << 24);

/// Where the access value is configured: the value `QY_ROS_ACCESS_VALUE_NAME`
/// of this key of the settings store, the user's, else the machine's. A
/// number is the value; a text of four characters gives the bytes of the
/// word (like the default "KXLT"), other texts a number (decimal, or
/// hexadecimal after "0x"). Anything else keeps the default.
inline constexpr const char* QY_ROS_SETTINGS_KEY = "Software\\Qyvern\\QyROSManager";
inline constexpr const char* QY_ROS_ACCESS_VALUE_NAME = "AccessValue";

/// Suffix of the application name while debug mode is on.
inline constexpr const char* QY_ROS_DEBUG_MODE_SUFFIX = " (QyROS Debug Mode)";

/// The engine's one overlay manager: a static object made by the engine's
/// bootstrap, the manager of its own class, which it lists in its
/// `PostInit`. The prototype its class registration makes is no manager (it
/// is taken off the manager list).
///
/// Debug mode starts off. Num Lock switches it while a debug permit is
/// given (`AllowDebugMode`) or while the attribute `m_uiQyvernAdministrator`
/// equals the access value (`GetAccessValue`). In debug mode each `Update`
/// routes the mouse to the overlay windows (its runtime nodes, drawn in list
/// order, the mouse window always last), handles the debug keys and flies
/// the debug camera; `Render` draws the windows. Devices are taken from the
/// input manager's slot 0 of each kind only while that kind's count is not
/// 0; a missing device, manager, window or camera makes what needs it do
/// nothing. Main thread only.
class QyROSManager : public QyManagerBase, public QyDebugTextTarget {
 public:
  /// Lowest speed factor of the debug camera.
  static constexpr float MIN_CAMERA_SPEED = 0.02f;
  /// Bounds of the clock's time scale under the - and = keys.
  static constexpr float MIN_TIME_SCALE = 0.0f;
  static constexpr float MAX_TIME_SCALE = 2.0f;

  /// Priority `QY_ROS_MANAGER_PRIORITY`, name "QyROS Manager", debug mode
  /// off, no permit, speed factor 1.0, administrator 0, view mode 2; clears
  /// the engine's frame statistics. The access
  /// value is read from the environment. The first overlay manager made (the
  /// static object) becomes the one `Get` answers.
  QyROSManager();
  ~QyROSManager() override;

  QY_DECLARE_MANAGER_CLASS(QyROSManager);

  /// Registers "m_bDebugSelected" (u32), "CameraMoveSpeed" (float) and
  /// "m_uiQyvernAdministrator" (u32), so settings files reach them.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Renames the manager "QyROSManager" (the name settings files use); 1.
  int Init() override;
  /// Lists the manager's own class, makes the font texture and sets it on
  /// the materials "Qy_Material_QyROS_Tex2D" and "Qy_Material_QyROS_Tex3D"
  /// of the material manager, finds the debug camera and creates the windows
  /// (hidden but for the mouse window); 1. What is missing is left out.
  int PostInit() override;
  /// Destroys the windows and drops every reference the overlay holds.
  void PreShutdown() override;
  /// Reads an engine settings file and applies it (`QySettingsFile::Load`,
  /// which also says what `flag` does); 1, or 0 for a missing or unreadable
  /// file. The caller keeps the file. Defined with the settings file's code,
  /// which may reach every manager the loading touches.
  int LoadSettingsFile(QyFile* file, std::uint32_t flag);
  /// Releases whatever is left, then the manager shutdown.
  void Shutdown() override;
  /// Draws nothing.
  void DebugRender() override {}
  /// In debug mode, each window in list order: current window of the window
  /// manager, its camera active, its update when its update flag (0x100) is
  /// set and its render when its render flag (0x80) is set; then no active
  /// camera.
  void Render() override;
  /// One frame of the overlay (see the class comment).
  void Update() override;

  /// The overlay manager; a fatal error when none exists.
  static QyROSManager& Get();
  /// The overlay manager, or null.
  static QyROSManager* Find() { return ms_pInstance; }

  // --- Debug mode ------------------------------------------------------------

  /// Switches debug mode; nothing when it does not change. The application's
  /// name gets `QY_ROS_DEBUG_MODE_SUFFIX` appended when it comes on and
  /// removed, wherever it stands, when it goes off.
  void SetDebugMode(bool on);
  bool IsDebugMode() const { return m_bDebugMode; }
  /// The draw-stepping value of the overlay's input: while it is not 0 and
  /// debug mode is on, each window draws its sections one at a time, each
  /// presented on its own (a debugging aid).
  std::uint32_t GetDrawStepping() const { return m_uiDrawStepping; }
  void SetDrawStepping(std::uint32_t value) { m_uiDrawStepping = value; }
  /// Stores the debug permit (not owned, never used but for being non-null);
  /// a null permit also switches debug mode off.
  void AllowDebugMode(const void* permit);
  const void* GetDebugPermit() const { return m_pDebugPermit; }

  /// The access value in force.
  std::uint32_t GetAccessValue() const { return m_uiAccessValue; }
  /// Reads the access value from the settings store (`QY_ROS_SETTINGS_KEY`):
  /// the configured value, or `QY_ROS_DEFAULT_ACCESS_VALUE` when it is unset
  /// or unreadable, or there is no platform.
  static std::uint32_t ReadAccessValue();
  /// Reads the access value again (`ReadAccessValue`).
  void ReloadAccessValue() { m_uiAccessValue = ReadAccessValue(); }
  /// Turns a configured text into an access value: exactly four bytes give
  /// the word of those bytes in memory order; otherwise a whole unsigned
  /// number in 32 bits (decimal, "0x" hexadecimal). False for anything else.
  static bool ParseAccessValue(const char* text, std::uint32_t& value);

  // --- Attributes --------------------------------------------------------------

  std::uint32_t GetDebugSelected() const { return m_uiDebugSelected; }
  void SetDebugSelected(std::uint32_t selected) { m_uiDebugSelected = selected; }
  /// Speed factor of the debug camera (`CameraMoveSpeed`).
  float GetCameraMoveSpeed() const { return m_fCameraMoveSpeed; }
  /// The button word of the gamepad the overlay reads (the input manager's
  /// first gamepad slot); 0 without one.
  std::uint32_t GetGamepadButtons() const;
  void SetCameraMoveSpeed(float speed) { m_fCameraMoveSpeed = speed; }
  std::uint32_t GetAdministrator() const { return m_uiAdministrator; }
  void SetAdministrator(std::uint32_t value) { m_uiAdministrator = value; }

  /// Light debug stage of the F4 key: 0, 1 or 2.
  std::uint32_t GetLightDebugStage() const { return m_uiLightDebugStage; }
  /// The view mode the frame driver reads to choose the windows it renders;
  /// 2, changed by nothing.
  std::int32_t GetViewMode() const { return m_iViewMode; }

  // --- Windows -----------------------------------------------------------------

  /// The windows (null before `PostInit` and after `PreShutdown`).
  QySgWindowNode* GetStatsHistoryWindow() const;
  QySgWindowNode* GetStatsWindow() const;
  QySgWindowNode* GetTextureWindow() const;
  QySgWindowNode* GetOutputWindow() const;
  QyRosMenuWindowNode* GetMenuWindow() const;
  /// Whether the menu window is shown (it draws while the right button is held).
  bool IsMenuShown() const;
  QyRosMouseWindowNode* GetMouseWindow() const;
  /// The window that took the last mouse press, or null.
  QySgWindowNode* GetFocusedWindow() const;

  /// The mouse window's selection list (null without a mouse window); a
  /// scene's render pass draws the debug views of the nodes in it.
  QyArray<QyNodeBase*>* GetPickedNodes();
  /// Clears the render lists of every overlay window.
  void ClearWindowRenderLists();
  /// Clears the mouse window's selection and gizmo lists.
  void ClearPickedNodes();

  /// Flips the window's render flag (shown) and tells it its flags changed.
  static void ToggleWindow(QySgNode* window);

  // --- Text --------------------------------------------------------------------

  /// Draws `text` (zero-terminated bytes, '\n' starts a new line) at a point
  /// of the virtual screen: `position` x and y (y downwards) at depth
  /// `position` z, in `colour` (ARGB, alpha in the top byte). `alignment` 0 to
  /// 8 places the text against the point (0: its top-left corner there);
  /// `limit` is the number of characters other than '\n' to take, -1 for all.
  /// Returns the x just behind the last glyph drawn, 0 when nothing was drawn.
  /// The text is queued with the frame's overlay batch, not drawn at once;
  /// until the overlay's font and batch are built nothing is queued.
  virtual float DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment,
                           const char* text, std::int32_t limit);
  /// Draws `text` at a world point as seen by the camera manager's active
  /// camera (its debug camera when none is active); nothing for a point not
  /// beyond the camera's near plane. Works in and out of debug mode.
  void DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                  const char* text) override;
  /// The glyph cell's width and height on the virtual screen, as the last
  /// text drawn measured them (`QyRosTextRenderer::ComputeMetrics` before).
  const QyRosTextMetrics& GetTextMetrics() const { return m_TextRenderer.GetMetrics(); }

 private:
  // The frame's devices (null for a kind without devices).
  void TakeDevices();
  void RouteMouse();
  void HandleMenu();
  void HandleDebugKeys();
  void FlyDebugCamera();
  void ApplyBackdrop(std::uint32_t preset);
  void ToggleGrid();
  void MoveGridToDebugCamera(bool identity);
  void StepDefaultWindowCamera();
  void CopyDebugViewToCurrentCamera();
  void ResetDebugCamera();
  void SyncDebugCameraToCurrent();
  void AdvanceLightDebugStage();
  void CreateWindows();
  void DestroyWindows();
  // The framed windows' mouse operations (nothing for other windows).
  void WindowMousePress(QySgWindowNode* window) const;
  void WindowMouseDrag(QySgWindowNode* window) const;
  void WindowMouseRelease(QySgWindowNode* window) const;
  void WindowSecondButtonPress(QySgWindowNode* window) const;
  // Moves `window` to the end of the runtime list (the top).
  void MoveToEnd(QySgNode* window);

  bool KeyDown(std::uint32_t usage) const;
  bool KeyReleased(std::uint32_t usage) const;
  bool KeyPressed(std::uint32_t usage) const;
  bool ShiftHeld() const;
  bool CtrlHeld() const;
  bool AltHeld() const;
  // Gamepad buttons count only while button 0x1000 is not held.
  bool PadButtons(std::uint32_t bits) const;
  bool PadPressed(std::uint32_t bits) const;

  static QyROSManager* ms_pInstance;

  bool m_bDebugMode = false;
  std::uint32_t m_uiDrawStepping = 0;
  const void* m_pDebugPermit = nullptr;
  QyNodePtr m_ptrOutputWindow;
  QyNodePtr m_ptrMouseWindow;
  QyNodePtr m_ptrTextureWindow;
  QyNodePtr m_ptrStatsWindow;
  QyNodePtr m_ptrStatsHistWindow;
  QyNodePtr m_ptrMenuWindow;
  QyNodePtr m_ptrFocused;
  QyNodePtr m_ptrDebugCamera;
  QyNodePtr m_ptrMaterial2D;
  QyNodePtr m_ptrMaterial3D;
  QyNodePtr m_ptrFontTexture;
  QyRosTextRenderer m_TextRenderer;
  QyBaseKeyboard* m_pKeyboard = nullptr;
  QyInputDevice* m_pGamepad = nullptr;
  QyBaseMouse* m_pMouse = nullptr;
  float m_afCursor[2] = {0.0f, 0.0f};
  std::uint32_t m_uiDebugSelected = 0;
  float m_fCameraMoveSpeed = 1.0f;
  std::uint32_t m_uiAdministrator = 0;
  std::uint32_t m_uiLightDebugStage = 0;
  std::int32_t m_iViewMode = 2;
  std::uint32_t m_uiAccessValue = QY_ROS_DEFAULT_ACCESS_VALUE;
};
