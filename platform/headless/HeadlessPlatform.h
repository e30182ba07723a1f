#pragma once
// The headless backend: every service in memory, deterministic, scriptable.
// A test queues what a user would do (keys, the close button, minimising,
// focus changes, dragging a window edge) and reads back what the program
// showed (message boxes, cursor, clipboard, debugger output, paints).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyCodeTable.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/ScriptedUser.h"

namespace platform {

/// What the headless desktop looks like.
struct HeadlessOptions {
  Size screen{1920, 1080};
  FrameMetrics frame{4, 4, 3, 3, 19, 19};
  /// Also copy the debug output to stderr (a test that wants to see it).
  bool echoDebugOutput = false;
  /// When not empty, the debug output also goes to this log file, started
  /// afresh; it reaches the terminal only once the program asks for that
  /// (DebugOutput::SetToConsole), and the echo is not used.
  std::string logFile{};
  /// Write each message box to stderr as well (a program run without a
  /// display has no other way to show it).
  bool printMessageBoxes = false;
  /// Keep what the program asked (the device's calls and draws from memory,
  /// the debug output's text, the fills) for a test to read. A program run
  /// without a display keeps none: every frame would add to them.
  bool keepRecords = true;
  /// When not 0, the display refreshes this many times a second and each
  /// present waits for the next refresh, which moves the clock on: a program
  /// run without a display sees its time pass a frame at a time. At 0 only
  /// sleeps, waits for input and the test move the clock.
  std::uint32_t refreshRate = 0;
  /// The sound output mixes on a thread of its own as the clock moves on,
  /// so that what plays comes to its end as on a device (a program run
  /// without a display). Else it mixes only what a test renders.
  bool soundFollowsClock = false;
};

/// A message box the program showed.
struct RecordedMessageBox {
  const Window* owner = nullptr;
  std::string text;
  std::string caption;
  MessageBoxIcon icon = MessageBoxIcon::None;
};

/// A fill the program painted.
struct RecordedFill {
  const Window* window = nullptr;
  Rect rect;
  StockBrush brush = StockBrush::Black;
};

class HeadlessBackend;
class HeadlessAmbientRuntime;
class HeadlessInputDevices;
class HeadlessGpuDevice;

/// The headless platform. Scripted events wait until the next
/// MessageQueue::Peek (or WaitForInput) takes them in, as desktop events do;
/// they turn into messages exactly as the SDL backend's do. Main thread only.
class HeadlessPlatform final : public Platform, public ScriptedUser {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  WindowSystem& windows() override;
  MessageQueue& queue() override;
  CursorControl& cursor() override;
  MessageBoxes& messageBoxes() override;
  Clipboard& clipboard() override;
  DebugOutput& debugOutput() override;
  Clock& clock() override;
  InstanceLocks& instanceLocks() override;
  InputDevices& input() override;
  GpuDevice& gpu() override;
  DesktopFiles& desktopFiles() override;
  SettingsStore& settings() override;
  /// The settings store with its test controls.
  HeadlessSettingsStore& scriptedSettings();
  /// The headless platform plays its keys itself: this platform.
  ScriptedKeys* scriptedKeys() override { return this; }
  /// The folder a test gives (made when missing); none until then, so
  /// nothing is written into the user's own folders.
  std::optional<std::string> documentsFolder() override;
  void setDocumentsFolder(std::optional<std::string> folder) { documentsFolder_ = std::move(folder); }

  /// The recording ambient-device runtime ("not installed" until scripted).
  AmbientRuntime& ambientRuntime() override;
  HeadlessAmbientRuntime& scriptedAmbientRuntime();

  /// The scripted keyboard, mouse and game controllers.
  HeadlessInputDevices& scriptedInput() override;
  /// The recording drawing device.
  HeadlessGpuDevice& recordingGpu();

  // --- What a user does (taken in by the next Peek) -----------------------

  /// A key goes down (pressing a key that is down already repeats it).
  void PressKey(Scancode scancode) override;
  /// A key goes up.
  void ReleaseKey(Scancode scancode) override;
  /// PressKey then ReleaseKey.
  void TapKey(Scancode scancode) override;
  /// The title bar's close button (WM_SYSCOMMAND with SC_CLOSE).
  void ClickCloseButton(Window& window);
  /// The user minimises the window.
  void MinimiseByUser(Window& window);
  /// The user restores the window from minimised.
  void RestoreByUser(Window& window);
  /// The user switches to another program (the window loses the focus).
  void SwitchAway() override;
  /// The user switches back to `window`.
  void SwitchTo(Window& window) override;
  /// The user drags an edge (WMSZ_*) so that the window would become
  /// `proposed` (screen coordinates, frame included); the window takes the
  /// rectangle the WM_SIZING handler leaves.
  void DragEdge(Window& window, uintptr_t edge, const Rect& proposed);
  /// The user moves the window so that its frame's top-left is `topLeft`.
  void MoveByUser(Window& window, Point topLeft);
  /// The mouse moves over the client area.
  void MoveMouse(Window& window, Point client) override;
  /// Part of the window was uncovered and needs painting.
  void Expose(Window& window);

  // --- What the program did ---------------------------------------------

  const std::vector<RecordedMessageBox>& shownMessageBoxes() const;
  /// Everything written to the debug output, in order.
  const std::string& debugText() const;
  /// The fills painted, in order.
  const std::vector<RecordedFill>& fills() const;
  int cursorDisplayCount() const;
  CursorShape cursorShape() const;
  /// True when the cursor would be drawn (count >= 0 and a shape).
  bool cursorVisible() const;
  /// The confinement rectangle; nullopt when the cursor is free.
  std::optional<Rect> cursorClip() const;
  /// The files handed to the desktop to open, in order.
  std::vector<std::string> openedFiles() const;
  /// The clipboard's text (also readable through clipboard()).
  std::optional<std::string> clipboardText() const;
  /// Names of the instance locks held now.
  std::vector<std::string> heldLockNames() const;
  /// The windows made so far that are still alive, in creation order.
  std::vector<Window*> liveWindows() const;
  /// The clock; Sleep, a timed-out WaitForInput and (with a refresh rate)
  /// each present move it.
  ManualClock& manualClock();
  /// Whether the sound output follows the clock (`HeadlessOptions`).
  bool soundFollowsClock() const { return soundFollowsClock_; }

  // --- Faults -------------------------------------------------------------

  /// Window creation fails while set.
  void SetWindowCreationFails(bool fails);
  /// The clipboard refuses text while set.
  void SetClipboardFails(bool fails);
  /// The desktop cannot open files while set.
  void SetDesktopOpenFails(bool fails);
  /// Instance locks cannot be made at all while set (LockResult::Failed).
  void SetInstanceLocksFail(bool fails);
  /// Forgets the debug output and fills recorded so far.
  void ClearRecords();

 private:
  std::unique_ptr<HeadlessBackend> backend_;
  std::optional<std::string> documentsFolder_;
  bool soundFollowsClock_ = false;
};

}  // namespace platform
