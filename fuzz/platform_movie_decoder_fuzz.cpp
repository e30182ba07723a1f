// Movie files read by the platform's movie decoder: the input is the file.
// It is opened as any movie and as a Bink movie, with a sound output that
// takes its sound track; an accepted one has its frames decoded (at most 64)
// and copied in both layouts, is sent back to its start and decoded again. A
// malformed file is refused at open or ends early; nothing reads or writes
// outside its buffers. FFmpeg's libraries are not instrumented, so the
// sanitizers cannot see them write past a buffer of ours: each picture
// buffer lies between guard bytes, checked after every copy.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/MovieDecoder.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/BinkBuilder.h"
#include "tests/support/MemoryMovieSource.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"

namespace {

// Takes the converted sound and touches every sample of it.
class DiscardingSoundOutput : public platform::MovieSoundOutput {
 public:
  void Queue(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels,
             std::uint32_t /*rate*/) override {
    for (std::size_t i = 0; i < std::size_t{frames} * channels; ++i) sum_ += samples[i];
  }
  double PlayedSeconds() override { return 0.0; }
  bool IsPlaying() override { return false; }
  void Pause(bool /*paused*/) override {}
  void Flush() override {}
  void SetGain(float /*gain*/) override {}

 private:
  std::int64_t sum_ = 0;
};

// A picture buffer of `size` bytes with guard bytes on both sides.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::size_t size) : bytes_(kGuard + size + kGuard, kFill) {}
  std::uint8_t* Data() { return bytes_.data() + kGuard; }
  // Ends the run when anything wrote outside the picture.
  void Check(const char* what) const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != kFill || bytes_[bytes_.size() - 1 - i] != kFill) {
        std::fprintf(stderr, "the %s copy wrote outside its buffer\n", what);
        std::abort();
      }
    }
  }

 private:
  static constexpr std::size_t kGuard = 256;
  static constexpr std::uint8_t kFill = 0xA5;
  std::vector<std::uint8_t> bytes_;
};

void PlayMovie(platform::MovieDecoder& movie, platform::ManualClock& clock) {
  const platform::MovieInfo& info = movie.Info();
  const std::size_t width = info.width;
  const std::size_t height = info.height;
  GuardedBuffer bgra(width * 4 * height);
  const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
  GuardedBuffer dib(stride * height);
  for (int frame = 0; frame < 64 && movie.DoFrame(); ++frame) {
    movie.CopyToBuffer(bgra.Data(), static_cast<std::int32_t>(width * 4), info.height,
                       platform::MoviePixels::Bgra32);
    bgra.Check("BGRA");
    movie.CopyToBuffer(dib.Data(), static_cast<std::int32_t>(stride), info.height,
                       platform::MoviePixels::Bgr24BottomUp);
    dib.Check("DIB");
    movie.ShouldSkip();
    movie.Wait();
    movie.NextFrame();
    clock.Advance(40'000'000);
  }
  movie.Goto(0);
  movie.DoFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  for (platform::MovieContainer container : {platform::MovieContainer::Any, platform::MovieContainer::Bink}) {
    platform::ManualClock clock;
    DiscardingSoundOutput sound;
    platform::MovieOpenOptions options;
    options.container = container;
    options.clock = &clock;
    options.sound = &sound;
    std::string error;
    auto movie = platform::OpenMovieDecoder(
        std::make_unique<MemoryMovieSource>(std::vector<std::uint8_t>(data, data + size)), options, &error);
    if (movie) PlayMovie(*movie, clock);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  AviBuilder small;
  small.width = 7;
  small.height = 3;
  small.frames = 3;
  std::vector<std::uint8_t> truncated = small.Build();
  truncated.resize(truncated.size() / 2);
  AviBuilder square;
  square.width = 16;
  square.height = 16;
  square.frames = 2;
  AviBuilder talking;
  talking.frames = 2;
  talking.soundChannels = 2;
  talking.soundRate = 4000;
  // Motion JPEG, encoded by FFmpeg.
  AviBuilder jpeg = square;
  jpeg.frames = 3;
  const TempDirectory folder;
  const std::vector<std::uint8_t> mjpeg = jpeg.EncodeMjpeg(folder.File("seed.avi"));
  // Bink files: three frames that decode (the second of odd length, padded);
  // header and index sound, frames that no decoder takes; no frames; and
  // sides that would make FFmpeg's decoder allocate gigabytes.
  BinkBuilder binkBlank;
  binkBlank.frames = {BinkBuilder::BlankFrame(), std::vector<std::uint8_t>(17, 0), BinkBuilder::BlankFrame()};
  // A width of 8 modulo 16: rows that end within a block of the converter.
  BinkBuilder binkNarrow = binkBlank;
  binkNarrow.width = 24;
  binkNarrow.height = 8;
  BinkBuilder bink;
  bink.frames = {std::vector<std::uint8_t>(1, 0x00), std::vector<std::uint8_t>(8, 0xFF)};
  BinkBuilder binkEmpty;
  binkEmpty.frames.clear();
  BinkBuilder binkHuge = bink;
  binkHuge.width = 67108896;
  binkHuge.height = 65552;
  // A small AVI whose information list declares a text of 1.6 GB.
  std::vector<std::uint8_t> hugeText = small.Build();
  AviBuilder::InsertInfoText(hugeText, 0x60000000u);
  return {
      {"avi_huge_info_text", hugeText},
      {"avi_mjpeg", mjpeg},
      {"bink_blank_frames", binkBlank.Build()},
      {"bink_blank_24x8", binkNarrow.Build()},
      {"bink_undecodable", bink.Build()},
      {"bink_no_frames", binkEmpty.Build()},
      {"bink_huge_sides", binkHuge.Build()},
      {"avi_7x3", small.Build()},
      {"avi_sound", talking.Build()},
      {"avi_16x16", square.Build()},
      {"avi_truncated", truncated},
      {"empty", {}},
  };
}
