#include "platform/sdl/SdlSoundOutput.h"

#include <SDL.h>

#include <cstdio>

#include "platform/headless/NullSoundOutput.h"
#include "platform/shared/SoundMixer.h"

namespace platform {
namespace {

class SdlSoundOutput final : public SoundMixer {
 public:
  SdlSoundOutput() = default;
  ~SdlSoundOutput() override {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlSoundOutput(const SdlSoundOutput&) = delete;
  SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_started = true;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(kChannels);
    wanted.samples = 1024;
    wanted.callback = &SdlSoundOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (m_device == 0) return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
  }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    const auto frames = static_cast<std::uint32_t>(bytes) / (2u * kChannels);
    static_cast<SdlSoundOutput*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
  }

  SDL_AudioDeviceID m_device = 0;
  bool m_started = false;
};

}  // namespace

std::unique_ptr<SoundOutput> CreateSdlSoundOutput() {
  auto output = std::make_unique<SdlSoundOutput>();
  if (output->Open()) return output;
  std::fprintf(stderr, "SDL audio could not start (%s); sound goes to the null sink\n", SDL_GetError());
  output.reset();
  auto sink = std::make_unique<NullSoundOutput>();
  sink->StartRealClock();
  return sink;
}

}  // namespace platform
