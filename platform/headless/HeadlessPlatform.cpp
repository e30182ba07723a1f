/*
 * Builds the headless platform from its parts and gives each one out through the platform's
 * interfaces. One backend object owns the parts; the platform's methods forward to it. What a user
 * would do to a window (keys, focus, moving, closing) becomes a native event pushed to the
 * scripted desktop, so the program meets it when it works through its queue. The remaining methods
 * let a test read what was recorded, make services fail and clear some of the records.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <string>
#include <utility>

#include "platform/SoundOutput.h"
#include "platform/headless/HeadlessAmbientRuntime.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/headless/HeadlessInputDevices.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/posix/UserFolders.h"
#include "platform/shared/LogDebugOutput.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"

namespace platform {

/// Everything the headless platform holds, in construction order.
class HeadlessBackend {
 public:
  // The desktop and the message system need each other: the system is built with the desktop, so
  // the desktop can be told of the system only afterwards, in the body.
  explicit HeadlessBackend(const HeadlessOptions& options)
      : desktop(options, clock), system(desktop, cursor), input(system) {
    desktop.SetMessageSystem(&system);
  }

  // The order of these members matters: the desktop is given the clock, the system the desktop and
  // the cursor, and the input the system, so each must stand below what it is given. Destruction
  // runs the other way.
  ManualClock clock;
  HeadlessCursor cursor;
  HeadlessMessageBoxes boxes;
  HeadlessClipboard clipboard;
  HeadlessDesktopFiles desktopFiles;
  LogDebugOutput log;
  HeadlessDebugOutput debug;
  HeadlessInstanceLocks locks;
  HeadlessSettingsStore settings;
  HeadlessDesktop desktop;
  MessageSystem system;
  HeadlessInputDevices input;
  HeadlessGpuDevice gpu;
  HeadlessAmbientRuntime ambient;

  // Looks the window up by address among the system's own windows, so one that belongs to another
  // platform is recognised without a cast.
  uint64_t SerialOf(Window& window) const {
    for (ManagedWindow* each : system.Windows()) {
      if (each == &window) return each->Serial();
    }
    return 0;  // not a window of this platform: the event is dropped
  }

  void PushWindowEvent(Window& window, NativeEvent::Kind kind) {
    NativeEvent event;
    event.kind = kind;
    // The event carries the serial and not the pointer, so one still waiting when its window is
    // destroyed refers to nothing that has gone.
    event.window = SerialOf(window);
    desktop.Push(event);
  }
};

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : backend_(std::make_unique<HeadlessBackend>(options)), soundFollowsClock_(options.soundFollowsClock) {
  backend_->debug.SetEcho(options.echoDebugOutput);
  // The backend was built from `options` in the initialiser list, before the name is moved out
  // here; nothing below may read `options.logFile`.
  const std::string logFile = std::move(options.logFile);
  if (!logFile.empty()) {
    // A log that cannot be made leaves the text on the terminal.
    if (backend_->log.OpenLog(logFile) && options.echoDebugOutput) backend_->log.SetToConsole(true);
    backend_->debug.SetLog(&backend_->log);
  }
  backend_->boxes.SetPrintToStderr(options.printMessageBoxes);
  backend_->debug.SetKeepText(options.keepRecords);
  backend_->desktop.SetKeepFills(options.keepRecords);
  backend_->gpu.SetKeepRecords(options.keepRecords);
  // A rate of 0 sets no refresh clock, which also avoids dividing by zero. The division rounds
  // down: at 60 the interval is 16666666.
  if (options.refreshRate != 0)
    backend_->gpu.SetRefreshClock(&backend_->clock, uint64_t{1000000000} / options.refreshRate);
}

// A sound output still made for the platform goes first: its thread may
// read the clock.
HeadlessPlatform::~HeadlessPlatform() {
  // This body runs before `backend_` is destroyed, so the clock still exists while the output is
  // being released.
  ReleaseSoundOutput(*this);
}

WindowSystem& HeadlessPlatform::windows() {
  return backend_->system;
}
// The same object as `windows()`: the message system serves both interfaces.
MessageQueue& HeadlessPlatform::queue() {
  return backend_->system;
}
CursorControl& HeadlessPlatform::cursor() {
  return backend_->cursor;
}
MessageBoxes& HeadlessPlatform::messageBoxes() {
  return backend_->boxes;
}
Clipboard& HeadlessPlatform::clipboard() {
  return backend_->clipboard;
}

DesktopFiles& HeadlessPlatform::desktopFiles() {
  return backend_->desktopFiles;
}
std::optional<std::string> HeadlessPlatform::documentsFolder() {
  // The folder is made when it is asked for, not when it is set. No folder set, or one that cannot
  // be made, gives no value; the first check also guards the dereference in the second.
  if (!documentsFolder_ || !MakeDirectories(*documentsFolder_)) return std::nullopt;
  return documentsFolder_;
}
SettingsStore& HeadlessPlatform::settings() {
  return backend_->settings;
}
// The same object as `settings()`, typed so that a test reaches its extra calls. The ambient
// runtime, input and GPU have such pairs too, so what a test sets on one is what the program gets
// from the other.
HeadlessSettingsStore& HeadlessPlatform::scriptedSettings() {
  return backend_->settings;
}
DebugOutput& HeadlessPlatform::debugOutput() {
  return backend_->debug;
}
Clock& HeadlessPlatform::clock() {
  return backend_->clock;
}
InstanceLocks& HeadlessPlatform::instanceLocks() {
  return backend_->locks;
}
InputDevices& HeadlessPlatform::input() {
  return backend_->input;
}
AmbientRuntime& HeadlessPlatform::ambientRuntime() {
  return backend_->ambient;
}
HeadlessAmbientRuntime& HeadlessPlatform::scriptedAmbientRuntime() {
  return backend_->ambient;
}
HeadlessInputDevices& HeadlessPlatform::scriptedInput() {
  return backend_->input;
}
GpuDevice& HeadlessPlatform::gpu() {
  return backend_->gpu;
}
HeadlessGpuDevice& HeadlessPlatform::recordingGpu() {
  return backend_->gpu;
}

// Enters as a desktop event, whereas SetKey of the scripted input tells the input hub directly.
void HeadlessPlatform::PressKey(Scancode scancode) {
  backend_->desktop.PushKey(scancode, true);
}

void HeadlessPlatform::ReleaseKey(Scancode scancode) {
  backend_->desktop.PushKey(scancode, false);
}

void HeadlessPlatform::TapKey(Scancode scancode) {
  PressKey(scancode);
  ReleaseKey(scancode);
}

void HeadlessPlatform::ClickCloseButton(Window& window) {
  backend_->PushWindowEvent(window, NativeEvent::Kind::CloseButton);
}

void HeadlessPlatform::MinimiseByUser(Window& window) {
  backend_->PushWindowEvent(window, NativeEvent::Kind::Minimised);
}

void HeadlessPlatform::RestoreByUser(Window& window) {
  backend_->PushWindowEvent(window, NativeEvent::Kind::Restored);
}

void HeadlessPlatform::SwitchAway() {
  NativeEvent event;
  // The event names no window, unlike the one SwitchTo pushes.
  event.kind = NativeEvent::Kind::FocusLost;
  backend_->desktop.Push(event);
}

void HeadlessPlatform::SwitchTo(Window& window) {
  backend_->PushWindowEvent(window, NativeEvent::Kind::FocusGained);
}

// Filled in here because PushWindowEvent has no place for the edge and the proposed rectangle.
void HeadlessPlatform::DragEdge(Window& window, uintptr_t edge, const Rect& proposed) {
  NativeEvent event;
  event.kind = NativeEvent::Kind::SizingDrag;
  event.window = backend_->SerialOf(window);
  event.edge = edge;
  event.rect = proposed;
  backend_->desktop.Push(event);
}

void HeadlessPlatform::MoveByUser(Window& window, Point topLeft) {
  // The insets depend on the window's style, which may change, so they are asked for on every
  // move.
  const Rect insets = backend_->system.FrameInsets(window.Style());
  NativeEvent event;
  event.kind = NativeEvent::Kind::Moved;
  event.window = backend_->SerialOf(window);
  event.position = Point{topLeft.x - insets.left, topLeft.y - insets.top};
  backend_->desktop.Push(event);
}

void HeadlessPlatform::MoveMouse(Window& window, Point client) {
  NativeEvent event;
  event.kind = NativeEvent::Kind::MouseMoved;
  event.window = backend_->SerialOf(window);
  // An absolute position in the client area, passed on unconverted; MoveMouse of the scripted
  // input takes a relative movement instead.
  event.position = client;
  backend_->desktop.Push(event);
}

void HeadlessPlatform::Expose(Window& window) {
  backend_->PushWindowEvent(window, NativeEvent::Kind::Exposed);
}

const std::vector<RecordedMessageBox>& HeadlessPlatform::shownMessageBoxes() const {
  return backend_->boxes.shown();
}

// A reference to the record itself, not a copy: later output and ClearRecords change what it
// shows. The same goes for `fills()`.
const std::string& HeadlessPlatform::debugText() const {
  return backend_->debug.textRef();
}

const std::vector<RecordedFill>& HeadlessPlatform::fills() const {
  return backend_->desktop.fills();
}

int HeadlessPlatform::cursorDisplayCount() const {
  return backend_->cursor.count();
}

CursorShape HeadlessPlatform::cursorShape() const {
  return backend_->cursor.shape();
}

bool HeadlessPlatform::cursorVisible() const {
  // Both conditions must hold: a count of 0 with shape None is hidden, and so is a count of -1
  // with any other shape.
  return backend_->cursor.count() >= 0 && backend_->cursor.shape() != CursorShape::None;
}

std::optional<Rect> HeadlessPlatform::cursorClip() const {
  return backend_->cursor.clip();
}

std::vector<std::string> HeadlessPlatform::openedFiles() const {
  return backend_->desktopFiles.opened();
}

std::optional<std::string> HeadlessPlatform::clipboardText() const {
  return backend_->clipboard.text();
}

std::vector<std::string> HeadlessPlatform::heldLockNames() const {
  return backend_->locks.held();
}

std::vector<Window*> HeadlessPlatform::liveWindows() const {
  std::vector<Window*> live;
  for (ManagedWindow* window : backend_->system.Windows()) {
    // The system's list can still hold windows that are no longer alive, so they are left out. The
    // pointers returned do not own the windows.
    if (window->IsAlive()) live.push_back(window);
  }
  return live;
}

ManualClock& HeadlessPlatform::manualClock() {
  return backend_->clock;
}

void HeadlessPlatform::SetWindowCreationFails(bool fails) {
  backend_->desktop.SetCreationFails(fails);
}

void HeadlessPlatform::SetClipboardFails(bool fails) {
  backend_->clipboard.SetFails(fails);
}

void HeadlessPlatform::SetDesktopOpenFails(bool fails) {
  backend_->desktopFiles.SetFails(fails);
}

void HeadlessPlatform::SetInstanceLocksFail(bool fails) {
  backend_->locks.SetFails(fails);
}

// Covers the debug text and the fills only; message boxes, opened files and the GPU's records
// stay, so a test that counts those must allow for earlier entries.
void HeadlessPlatform::ClearRecords() {
  backend_->debug.Clear();
  backend_->desktop.ClearFills();
}

}  // namespace platform
