/*
 * Turns what the native backend reports into window messages and hands them to the program's
 * message loop. Peek first takes in the backend's events: keys are posted to the queue, while
 * other events reach the window's procedure at once. It then offers posted messages, the quit
 * message and painting, in that order. The windows are listed but not owned, and ManagedWindow
 * calls OnDestroyed and OnReleased to keep the list, the focus and the queue in step. Procedures
 * may destroy windows, so the activation loops and Dispatch look a pointer up in the list before
 * using it.
 */
#include "platform/shared/MessageSystem.h"

#include <algorithm>

#include "platform/HidUsages.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/shared/ManagedWindow.h"

namespace platform {

namespace {

bool IsKeyMessage(uint32_t id) {
  return id == WM_KEYDOWN || id == WM_KEYUP || id == WM_SYSKEYDOWN || id == WM_SYSKEYUP;
}

}  // namespace

MessageSystem::MessageSystem(NativeBackend& backend, CursorControl& cursor)
    : backend_(backend), cursor_(cursor) {}

// Orphan sends no message and clears the window's pointer to this object, so a window destructor
// that runs later does not call back into it.
MessageSystem::~MessageSystem() {
  // Windows still held by their owners stay valid objects, but dead ones.
  for (ManagedWindow* window : windows_) window->Orphan();
  windows_.clear();
}

bool MessageSystem::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || !windowClass.procedure || classes_.count(windowClass.name) != 0)
    return false;
  // Windows share this copy, so the caller's WindowClass need not outlive the call. A name already
  // registered keeps its first class.
  classes_.emplace(windowClass.name, std::make_shared<const WindowClass>(windowClass));
  return true;
}

std::unique_ptr<Window> MessageSystem::CreateWindow(const WindowCreateParams& params) {
  const auto found = classes_.find(params.className);
  if (found == classes_.end()) return nullptr;
  const uint64_t serial = nextSerial_++;
  auto window = std::make_unique<ManagedWindow>(*this, serial, found->second, params);
  // Listed before WM_CREATE is sent, so the handler can already post to its own window.
  windows_.push_back(window.get());
  if (!window->Attach(
          backend_.CreateNativeWindow(serial, window->ScreenClientRect(), params.style, params.title))) {
    return nullptr;  // the destructor takes it off the list again
  }
  // A handler that returns -1 refuses the window; it then still receives WM_DESTROY, since it was
  // alive.
  if (window->Send(WM_CREATE, 0, 0) == -1) return nullptr;  // destroyed by the destructor
  // The WM_CREATE handler may have called Destroy itself.
  if (!window->IsAlive()) return nullptr;
  return window;
}

Size MessageSystem::ScreenSize() const {
  return backend_.ScreenSize();
}

FrameMetrics MessageSystem::GetFrameMetrics() const {
  return backend_.GetFrameMetrics();
}

Rect MessageSystem::FrameInsets(uint32_t style) const {
  // Adjusting an empty rectangle leaves only the frame: a border of 8 gives left -8 and right 8.
  return AdjustWindowRect(Rect{}, style, false);
}

ManagedWindow* MessageSystem::FindWindow(uint64_t serial) const {
  for (ManagedWindow* window : windows_) {
    if (window->Serial() == serial) return window->IsAlive() ? window : nullptr;
  }
  return nullptr;
}

void MessageSystem::Activate(ManagedWindow& window) {
  if (!applicationActive_) {
    // Set before the messages go out, so a handler that activates a window does not start a second
    // round of WM_ACTIVATEAPP.
    applicationActive_ = true;
    NotifyActivation(true);
    // Every top-level window of the application hears of it; copy the list,
    // since a procedure may destroy windows.
    const std::vector<ManagedWindow*> windows = windows_;
    for (ManagedWindow* each : windows) {
      // The copied pointer may belong to a window an earlier handler released, so it is only
      // compared until it is found in the current list.
      if (std::find(windows_.begin(), windows_.end(), each) != windows_.end() && each->IsAlive()) {
        each->Send(WM_ACTIVATEAPP, 1, 0);
      }
    }
  }
  if (!window.IsAlive() || focus_ == &window) return;
  if (ManagedWindow* previous = focus_) {
    // Cleared first, so HasFocus() is already false while the old window handles WM_KILLFOCUS.
    focus_ = nullptr;
    previous->Send(WM_KILLFOCUS, WParamFromWindow(&window), 0);
  }
  // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
  if (!window.IsAlive()) return;
  focus_ = &window;
  window.Send(WM_SETFOCUS, 0, 0);
}

void MessageSystem::Deactivate() {
  if (applicationActive_) {
    applicationActive_ = false;
    NotifyActivation(false);
    const std::vector<ManagedWindow*> windows = windows_;
    for (ManagedWindow* each : windows) {
      if (std::find(windows_.begin(), windows_.end(), each) != windows_.end() && each->IsAlive()) {
        each->Send(WM_ACTIVATEAPP, 0, 0);
      }
    }
  }
  // Comes after the loop: with two windows, both get WM_ACTIVATEAPP and then the focused one gets
  // WM_KILLFOCUS, with 0 because no window takes over.
  if (ManagedWindow* previous = focus_) {
    focus_ = nullptr;
    previous->Send(WM_KILLFOCUS, 0, 0);
  }
}

// Runs on Destroy and again on release. The focus is dropped without a WM_KILLFOCUS, as the window
// is already dead and would not receive it. If other windows remain visible the application stays
// active, with no focus until the next activation.
void MessageSystem::OnDestroyed(ManagedWindow& window) {
  if (focus_ == &window) {
    focus_ = nullptr;
    // The last window of the application going takes the activation with it.
    const bool anyLeft = std::any_of(windows_.begin(), windows_.end(), [](const ManagedWindow* each) {
      return each->IsAlive() && each->IsVisible();
    });
    if (!anyLeft && applicationActive_) {
      applicationActive_ = false;
      NotifyActivation(false);
    }
  }
  // Queued messages hold a plain window pointer, which must not outlast the window.
  std::erase_if(posted_, [&window](const Message& message) { return message.window == &window; });
}

void MessageSystem::OnReleased(ManagedWindow& window) {
  OnDestroyed(window);
  // Only release unlists the window; one that is destroyed but still held by its owner stays
  // listed as dead.
  std::erase(windows_, &window);
}

void MessageSystem::TakeInEvents() {
  std::vector<NativeEvent> events;
  // Collected into a local list, so a handler that runs its own message loop gathers a separate
  // batch.
  backend_.CollectEvents(events);
  for (const NativeEvent& event : events) HandleEvent(event);
}

void MessageSystem::HandleEvent(const NativeEvent& event) {
  using Kind = NativeEvent::Kind;
  // Keys and focus loss are handled before the window lookup: a key event may name no window, and
  // focus loss concerns the whole application.
  if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
    HandleKey(event);
    return;
  }
  if (event.kind == Kind::FocusLost) {
    Deactivate();
    return;
  }
  ManagedWindow* window = FindWindow(event.window);
  if (!window) return;
  switch (event.kind) {
    case Kind::CloseButton:
      window->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Kind::Minimised:
      window->OnUserMinimised();
      break;
    case Kind::Restored:
      window->OnUserRestored(false);
      break;
    case Kind::Maximised:
      window->OnUserRestored(true);
      break;
    case Kind::FocusGained:
      if (window->IsVisible() && !window->IsMinimised()) Activate(*window);
      break;
    case Kind::Moved:
      window->OnUserMoved(event.position);
      break;
    case Kind::Resized:
      window->OnUserResized(event.size);
      break;
    case Kind::SizingDrag:
      window->OnUserSizing(event.edge, event.rect);
      break;
    case Kind::MouseMoved:
      // The low word says the cursor is over the client area, which is what makes DefaultProcedure
      // set the class cursor; the high word names the mouse message.
      window->Send(WM_SETCURSOR, WParamFromWindow(window),
                   MakeLParam(HTCLIENT, static_cast<int32_t>(WM_MOUSEMOVE)));
      break;
    case Kind::Exposed:
      window->Invalidate(true);
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::FocusLost:
      break;
  }
}

void MessageSystem::HandleKey(const NativeEvent& event) {
  const bool down = event.kind == NativeEvent::Kind::KeyDown;
  const KeyCodes* codes = KeyCodeTable::FromScancode(event.scancode);
  // Read before the state is overwritten. The state is recorded even when no message results,
  // since TranslateAccelerator reads the modifiers from it.
  const bool wasDown = event.scancode < keysDown_.size() && keysDown_[event.scancode];
  if (event.scancode < keysDown_.size()) keysDown_[event.scancode] = down;
  if (!codes || codes->virtualKey == 0) return;  // no virtual key: no key message

  // An event that names an unknown or dead window is dropped; only window 0 falls back to the
  // focus.
  ManagedWindow* target = event.window != 0 ? FindWindow(event.window) : focus_;
  if (!target || !target->IsAlive()) return;

  const uint8_t vk = codes->virtualKey;
  // The system-key forms: F10, the Alt key itself and keys pressed while Alt
  // is held, unless Ctrl is held too (Ctrl+Alt is an ordinary chord).
  const bool system = !event.ctrlDown && (event.altDown || vk == VK_F10 || vk == VK_MENU);
  const uint32_t id = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);

  intptr_t lParam = 1;  // repeat count
  // The scan code goes into bits 16 to 22 without its top bit, which the extended flag stands for:
  // 0x1E gives 0x001E0001 on a first press, and 0x9D is stored as 0x1D.
  lParam |= static_cast<intptr_t>(codes->directInput & 0x7Fu) << 16;
  if (codes->extended) lParam |= KF_EXTENDED_BIT;
  if (event.altDown && !event.ctrlDown) lParam |= KF_ALTDOWN_BIT;
  // Tells the key's previous state: set on each release, and on a press only if the key was
  // already down.
  if (!down || event.repeat || wasDown) lParam |= KF_REPEAT_BIT;
  if (!down) lParam |= KF_UP_BIT;

  posted_.push_back(Message{target, id, vk, lParam, backend_.TickCountMs()});
}

bool MessageSystem::HasPendingMessage() const {
  return !posted_.empty() || quitPending_ || PaintCandidate() != nullptr;
}

ManagedWindow* MessageSystem::PaintCandidate() const {
  for (ManagedWindow* window : windows_) {
    if (window->NeedsPaint()) return window;
  }
  return nullptr;
}

bool MessageSystem::Peek(Message& message, bool remove) {
  // Window events are sent from here, so procedures can run inside Peek even when no message is
  // removed.
  TakeInEvents();
  if (!posted_.empty()) {
    message = posted_.front();
    if (remove) posted_.pop_front();
    return true;
  }
  // Reached only once the posted messages are used up, so a quit does not cut them off. Peeking
  // without removal keeps the quit pending.
  if (quitPending_) {
    message = Message{nullptr, WM_QUIT, static_cast<uintptr_t>(quitCode_), 0, backend_.TickCountMs()};
    if (remove) quitPending_ = false;
    return true;
  }
  // WM_PAINT is never queued: it is made while a window needs painting and
  // nothing else waits, and it stops once the window is painted.
  if (ManagedWindow* window = PaintCandidate()) {
    message = Message{window, WM_PAINT, 0, 0, backend_.TickCountMs()};
    return true;
  }
  return false;
}

bool MessageSystem::Translate(const Message& message) {
  return IsKeyMessage(message.id);
}

intptr_t MessageSystem::Dispatch(const Message& message) {
  if (!message.window) return 0;
  // Compared by address only, since the program may dispatch a message it kept after the window
  // was released.
  const auto found = std::find(windows_.begin(), windows_.end(), message.window);
  if (found == windows_.end() || !(*found)->IsAlive()) return 0;
  return (*found)->Send(message.id, message.wParam, message.lParam);
}

bool MessageSystem::TranslateAccelerator(Window& window, const AcceleratorTable& table,
                                         const Message& message) {
  if (message.id != WM_KEYDOWN && message.id != WM_SYSKEYDOWN) return false;
  // The modifiers are those of the last events taken in, not stored with the message.
  const bool shift = keysDown_[hid::kLeftShift] || keysDown_[hid::kRightShift];
  const bool control = keysDown_[hid::kLeftCtrl] || keysDown_[hid::kRightCtrl];
  const bool alt = keysDown_[hid::kLeftAlt] || keysDown_[hid::kRightAlt];
  for (const Accelerator& entry : table.Entries()) {
    // Character accelerators would match character messages, which this layer does not make.
    if ((entry.flags & FVIRTKEY) == 0 || entry.key != message.wParam) continue;
    // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
    if (((entry.flags & FSHIFT) != 0) != shift || ((entry.flags & FCONTROL) != 0) != control ||
        ((entry.flags & FALT) != 0) != alt) {
      continue;
    }
    // A high word of 1 marks the command as coming from an accelerator; command 40 is sent as
    // 0x10028.
    window.Send(WM_COMMAND, (uintptr_t{1} << 16) | entry.command, 0);
    return true;
  }
  return false;
}

bool MessageSystem::Post(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const auto found = std::find(windows_.begin(), windows_.end(), &window);
  if (found == windows_.end() || !(*found)->IsAlive()) return false;
  posted_.push_back(Message{*found, message, wParam, lParam, backend_.TickCountMs()});
  return true;
}

void MessageSystem::PostQuit(int exitCode) {
  // Kept as a flag rather than queued, so a second call before delivery just replaces the exit
  // code.
  quitPending_ = true;
  quitCode_ = exitCode;
}

bool MessageSystem::WaitForInput(uint32_t timeoutMs) {
  // Events already waiting may yield messages, so they are taken in before blocking. Those that
  // end the wait are left for the next Peek.
  TakeInEvents();
  if (HasPendingMessage()) return true;
  return backend_.WaitForEvents(timeoutMs);
}

}  // namespace platform
