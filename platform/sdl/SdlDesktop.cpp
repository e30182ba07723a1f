/*
 * Implements the desktop backend on SDL2. Windows are known to the rest of the program by serial,
 * and SdlDesktop keeps the map from serial to SDL window that SdlWindow updates as windows come,
 * go or are made again. CollectEvents drains SDL's queue through Translate, which finds the serial
 * for SDL's window id and fills in a NativeEvent. When scripted events are set, they replace what
 * SDL reports.
 */
#include "platform/sdl/SdlDesktop.h"

#include <algorithm>
#include <vector>

#include "platform/Messages.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"
#include "platform/shared/ScriptedEvents.h"
#include "platform/shared/Windows1252.h"

namespace platform {

namespace {

// One native window, owner of its SDL_Window. It enters itself in both maps of the desktop on
// construction and leaves them on destruction, so the desktop must outlive it.
class SdlWindow final : public NativeWindow, public SdlGlCapable {
 public:
  SdlWindow(SdlDesktop& desktop, uint64_t serial, SDL_Window* window)
      : desktop_(desktop), serial_(serial), window_(window) {
    desktop_.Add(serial_, window_);
    desktop_.AddGlCapable(serial_, this);
  }
  ~SdlWindow() override {
    // Both entries go before the window is destroyed, so that no lookup can return a dead pointer
    // and SerialOf never asks SDL about one.
    desktop_.RemoveGlCapable(serial_);
    desktop_.Remove(serial_);
    SDL_DestroyWindow(window_);
  }

  SDL_Window* MakeGlCapable() override {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & SDL_WINDOW_OPENGL) != 0) return window_;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const Uint32 kept =
        flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS);
    // SDL fixes OpenGL support when a window is created, hence the second window. It is made
    // before the old one is given up, so a failure leaves the old window in place and registered.
    SDL_Window* fresh = SDL_CreateWindow(SDL_GetWindowTitle(window_), x, y, w, h, kept | SDL_WINDOW_OPENGL);
    if (!fresh) return nullptr;
    // The serial stays and the pointer behind it changes: an SDL_Window kept from before this call
    // is dead afterwards. The entry in glCapable_ remains valid, as it points to this object.
    desktop_.Remove(serial_);
    SDL_DestroyWindow(window_);
    window_ = fresh;
    desktop_.Add(serial_, window_);
    return window_;
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show() override { SDL_ShowWindow(window_); }
  void Hide() override { SDL_HideWindow(window_); }
  void Minimise() override { SDL_MinimizeWindow(window_); }
  void Restore() override { SDL_RestoreWindow(window_); }
  void SetTitle(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }
  void SetIcon(const IconImage& icon) override {
    if (icon.width == 0 || icon.height == 0) return;
    // SDL copies the pixels; the surface only lends them for the call.
    std::vector<uint32_t> pixels = icon.argb;
    // SDL takes a non-const pixel pointer, hence the local copy. A row is width * 4 bytes, and the
    // masks read each value as alpha, red, green, blue from the top byte down.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(
        pixels.data(), static_cast<int>(icon.width), static_cast<int>(icon.height), 32,
        static_cast<int>(icon.width * 4), 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // Position and size are compared first, so a rectangle that already holds sends no request to
  // the desktop. SDL rejects sizes below 1, so an empty rectangle becomes one pixel wide or high.
  void SetClientRect(const Rect& screenClient) override {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (x != screenClient.left || y != screenClient.top)
      SDL_SetWindowPosition(window_, screenClient.left, screenClient.top);
    const int width = std::max(1, screenClient.Width());
    const int height = std::max(1, screenClient.Height());
    if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
  }

  void Fill(const Rect& client, StockBrush brush) override {
    // A window that carries a GPU context is drawn by the GPU device only.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const Uint8 level = brush == StockBrush::White ? 255 : 0;
    const SDL_Rect rect{client.left, client.top, client.Width(), client.Height()};
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, level, level, level));
    // The fill has changed the window surface in memory but not the screen; FinishPaint shows all
    // fills since the last update in one go.
    filled_ = true;
  }

  void FinishPaint() override {
    if (filled_) SDL_UpdateWindowSurface(window_);
    filled_ = false;
  }

 private:
  SdlDesktop& desktop_;
  uint64_t serial_;
  SDL_Window* window_;
  bool filled_ = false;
};

}  // namespace

std::unique_ptr<NativeWindow> SdlDesktop::CreateNativeWindow(uint64_t serial, const Rect& screenClient,
                                                             uint32_t style, const std::string& title) {
  // The window starts hidden and appears with Show.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if ((style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a test
  // for non-zero would take a plain border for a title bar.
  if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* window =
      SDL_CreateWindow(Windows1252::ToUtf8(title).c_str(), screenClient.left, screenClient.top,
                       std::max(1, screenClient.Width()), std::max(1, screenClient.Height()), flags);
  if (!window) return nullptr;
  return std::make_unique<SdlWindow>(*this, serial, window);
}

SDL_Window* SdlDesktop::MakeGlCapable(uint64_t serial) {
  const auto found = glCapable_.find(serial);
  return found != glCapable_.end() ? found->second->MakeGlCapable() : nullptr;
}

SDL_Window* SdlDesktop::SdlWindowOf(uint64_t serial) const {
  const auto found = windows_.find(serial);
  return found != windows_.end() ? found->second : nullptr;
}

// Returns 0 for an id that belongs to no registered window, such as an event still queued for a
// window since destroyed. Callers treat 0 as "no window", so it can't serve as a serial.
uint64_t SdlDesktop::SerialOf(uint32_t sdlWindowId) const {
  for (const auto& [serial, window] : windows_) {
    if (SDL_GetWindowID(window) == sdlWindowId) return serial;
  }
  return 0;
}

void SdlDesktop::CollectEvents(std::vector<NativeEvent>& events) {
  if (scripted_) {
    // SDL's queue is still pumped, which lets SDL handle the system's messages for its windows;
    // the events this yields are then thrown away before the scripted ones are taken.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    scripted_->TakeAll(events);
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) Translate(event, events);
}

// Adds at most one event to the list for each SDL event. Mouse and window events without a known
// window are dropped, while key events are passed on even with window 0.
void SdlDesktop::Translate(const SDL_Event& sdl, std::vector<NativeEvent>& events) const {
  using Kind = NativeEvent::Kind;
  NativeEvent event;
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.kind = sdl.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
      event.window = SerialOf(sdl.key.windowID);
      event.scancode = ScancodeFromSdl(sdl.key.keysym.scancode);
      event.repeat = sdl.key.repeat != 0;
      event.altDown = (sdl.key.keysym.mod & KMOD_ALT) != 0;
      event.ctrlDown = (sdl.key.keysym.mod & KMOD_CTRL) != 0;
      events.push_back(event);
      return;
    case SDL_MOUSEMOTION:
      event.kind = Kind::MouseMoved;
      event.window = SerialOf(sdl.motion.windowID);
      event.position = Point{sdl.motion.x, sdl.motion.y};
      if (event.window != 0) events.push_back(event);
      return;
    case SDL_WINDOWEVENT:
      break;
    default:
      // SDL_QUIT included: a close request arrives as the window's own close event.
      return;
  }
  event.window = SerialOf(sdl.window.windowID);
  if (event.window == 0) return;
  switch (sdl.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      event.kind = Kind::CloseButton;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      event.kind = Kind::Minimised;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      event.kind = Kind::Maximised;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      event.kind = Kind::Restored;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      event.kind = Kind::FocusGained;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      event.kind = Kind::FocusLost;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      event.kind = Kind::Exposed;
      break;
    case SDL_WINDOWEVENT_MOVED:
      event.kind = Kind::Moved;
      event.position = Point{sdl.window.data1, sdl.window.data2};
      break;
    case SDL_WINDOWEVENT_RESIZED: {
      // The desktop does not say which edge was dragged; the size changed as
      // if by the bottom-right corner, which keeps the window's origin.
      const ManagedWindow* window = system_ ? system_->FindWindow(event.window) : nullptr;
      // Without a message system or a managed window the frame can't be worked out, and the event
      // is dropped.
      if (!window) return;
      const Rect insets = system_->FrameInsets(window->Style());
      const Rect client = window->ScreenClientRect();
      event.kind = Kind::SizingDrag;
      event.edge = WMSZ_BOTTOMRIGHT;
      // SDL reports the new client size, but the drag event carries the rectangle with its frame.
      // The insets are added on every side, so left and top have to be negative to reach outwards:
      // a client at (100, 80) resized to 640 x 480 with insets (-4, -23, 4, 4) gives (96, 57, 744,
      // 564).
      event.rect =
          Rect{client.left + insets.left, client.top + insets.top,
               client.left + sdl.window.data1 + insets.right, client.top + sdl.window.data2 + insets.bottom};
      break;
    }
    default:
      return;  // shown, hidden, size-changed (follows our own or the user's resize), enter, leave...
  }
  events.push_back(event);
}

bool SdlDesktop::WaitForEvents(uint32_t timeoutMs) {
  // Nothing a test scripts arrives while the program waits.
  if (scripted_) return !scripted_->IsEmpty();
  // The null pointer leaves the event in the queue for CollectEvents. The limit keeps the timeout
  // positive as an int: 0xFFFFFFFF would turn into -1, which SDL takes as waiting without end.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF))) == 1;
}

// Reports the first display. When SDL can't tell its mode or gives an empty one, 1024 x 768 is
// used, so callers always get a positive size.
Size SdlDesktop::ScreenSize() const {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return Size{1024, 768};
  return Size{mode.w, mode.h};
}

FrameMetrics SdlDesktop::GetFrameMetrics() const {
  // SDL sizes and places windows by their client area and the desktop draws
  // the frame, so these thicknesses only have to agree between turning a
  // window rectangle into a client rectangle and back.
  return FrameMetrics{4, 4, 3, 3, 19, 19};
}

}  // namespace platform
