#pragma once
// The SDL desktop under the shared window logic: SDL windows and the SDL
// event queue turned into desktop events.

#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "platform/Clock.h"
#include "platform/shared/NativeBackend.h"

namespace platform {

class MessageSystem;
class ScriptedEvents;

/// An SDL window that can be made again with an OpenGL surface.
class SdlGlCapable {
 public:
  virtual ~SdlGlCapable() = default;
  /// The window, made again with the same place, size, title and state but
  /// able to carry an OpenGL context (the same window when it already can);
  /// null when that fails.
  virtual SDL_Window* MakeGlCapable() = 0;
};

/// The NativeBackend of the SDL platform. Main thread only.
class SdlDesktop final : public NativeBackend {
 public:
  explicit SdlDesktop(const Clock& clock) : clock_(clock) {}

  /// The message system over this desktop (for the frame insets).
  void SetMessageSystem(MessageSystem* system) { system_ = system; }
  /// With `events`, the desktop's user is a test: its events are the ones
  /// queued there, and whatever SDL reports (a real user's keys, mouse and
  /// focus, the window manager's moves) is dropped. Null gives SDL's back.
  void SetScriptedEvents(ScriptedEvents* events) { scripted_ = events; }

  std::unique_ptr<NativeWindow> CreateNativeWindow(uint64_t serial, const Rect& screenClient, uint32_t style,
                                                   const std::string& title) override;
  void CollectEvents(std::vector<NativeEvent>& events) override;
  bool WaitForEvents(uint32_t timeoutMs) override;
  Size ScreenSize() const override;
  FrameMetrics GetFrameMetrics() const override;
  uint32_t TickCountMs() const override { return clock_.TickCountMs(); }

  /// The SDL window of a window serial, or null.
  SDL_Window* SdlWindowOf(uint64_t serial) const;

  // Kept up to date by the SDL windows.
  void Add(uint64_t serial, SDL_Window* window) { windows_[serial] = window; }
  void Remove(uint64_t serial) { windows_.erase(serial); }
  void AddGlCapable(uint64_t serial, SdlGlCapable* window) { glCapable_[serial] = window; }
  void RemoveGlCapable(uint64_t serial) { glCapable_.erase(serial); }
  /// The window of `serial` made able to carry an OpenGL context; null when
  /// there is no such window or it cannot be made again.
  SDL_Window* MakeGlCapable(uint64_t serial);

 private:
  uint64_t SerialOf(uint32_t sdlWindowId) const;
  void Translate(const SDL_Event& event, std::vector<NativeEvent>& events) const;

  const Clock& clock_;
  MessageSystem* system_ = nullptr;
  ScriptedEvents* scripted_ = nullptr;
  std::map<uint64_t, SDL_Window*> windows_;
  std::map<uint64_t, SdlGlCapable*> glCapable_;
};

}  // namespace platform
