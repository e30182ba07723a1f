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

/// The NativeBackend of the SDL platform. Main thread only.
class SdlDesktop final : public NativeBackend {
 public:
  explicit SdlDesktop(const Clock& clock) : clock_(clock) {}

  /// The message system over this desktop (for the frame insets).
  void SetMessageSystem(MessageSystem* system) { system_ = system; }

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

 private:
  uint64_t SerialOf(uint32_t sdlWindowId) const;
  void Translate(const SDL_Event& event, std::vector<NativeEvent>& events) const;

  const Clock& clock_;
  MessageSystem* system_ = nullptr;
  std::map<uint64_t, SDL_Window*> windows_;
};

}  // namespace platform
