#include "platform/sdl/SdlSoundOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/headless/NullSoundOutput.h"
#include "platform/shared/SoundMixer.h"

namespace platform {
namespace {

// ALSA's library reports each step of a failed open on stderr, as its
// default; this program's terminal shows the user nothing, and why no device
// opened is in SDL's error, which goes to the log. The library is SDL's own
// (SDL loads it by the same name when its ALSA driver starts); without it
// there is nothing to quiet.
void QuietAlsaErrors(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

void QuietAlsa() {
  static const bool quiet = [] {
    // Kept loaded: the handler is the library's, for the whole process.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&QuietAlsaErrors) == 0;
  }();
  (void)quiet;
}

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
    QuietAlsa();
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

std::unique_ptr<SoundOutput> CreateSdlSoundOutput(DebugOutput& log) {
  auto output = std::make_unique<SdlSoundOutput>();
  if (output->Open()) return output;
  log.Write(std::string("No audio device opened (") + SDL_GetError() + "): sound goes to the null sink\n");
  output.reset();
  auto sink = std::make_unique<NullSoundOutput>();
  sink->StartRealClock();
  return sink;
}

}  // namespace platform
