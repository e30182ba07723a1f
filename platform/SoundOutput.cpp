/*
 * Keeps one sound output per platform, keyed by the platform's address, made on first request and
 * dropped on release. A mutex guards the map, while the platform's activation listener passes
 * focus changes to the output.
 */
#include "platform/SoundOutput.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullSoundOutput.h"
#include "platform/sdl/SdlSoundOutput.h"

namespace platform {
namespace {

std::mutex g_outputsMutex;
std::map<const Platform*, std::unique_ptr<SoundOutput>>& Outputs() {
  static std::map<const Platform*, std::unique_ptr<SoundOutput>> outputs;
  return outputs;
}

}  // namespace

SoundOutput* SoundOutputOf(Platform& platform, SoundSink sink) {
  const std::lock_guard<std::mutex> hold(g_outputsMutex);
  std::unique_ptr<SoundOutput>& output = Outputs()[&platform];
  // A failed creation leaves a null entry, so the next call tries again, with its own sink.
  if (!output) {
    if (auto* headless = dynamic_cast<HeadlessPlatform*>(&platform)) {
      auto null = std::make_unique<NullSoundOutput>();
      if (headless->soundFollowsClock()) null->FollowClock(headless->manualClock());
      output = std::move(null);
    } else if (sink == SoundSink::Null) {
      auto null = std::make_unique<NullSoundOutput>();
      null->StartRealClock();
      output = std::move(null);
    } else {
      output = CreateSdlSoundOutput(platform.debugOutput());
    }
    // Sounds without the global-focus flag fall silent while the
    // application is not the active one.
    if (output) {
      // The listener holds a plain pointer, so it must be cleared before the output is destroyed.
      SoundOutput* made = output.get();
      platform.windows().SetActivationListener([made](bool active) { made->SetWindowFocus(active); });
    }
  }
  return output.get();
}

void ReleaseSoundOutput(Platform& platform) {
  // Declared outside the locked block: the output is destroyed at the function's end, after the
  // mutex is free and the listener cleared.
  std::unique_ptr<SoundOutput> released;
  {
    const std::lock_guard<std::mutex> hold(g_outputsMutex);
    auto found = Outputs().find(&platform);
    if (found == Outputs().end()) return;
    released = std::move(found->second);
    Outputs().erase(found);
  }
  platform.windows().SetActivationListener({});
}

}  // namespace platform
