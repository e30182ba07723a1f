// Hot paths of the engine's sound, each against a plain baseline in the same
// run; before timing, each checks that both sides give the same answer.
//
// - Mixing 32 voices played at three quarters of the output rate into a
//   second of 44.1 kHz stereo, against a plain loop resampling the same
//   buffers the same way and summing them with fixed gains (checked equal,
//   sample for sample, at the output rate and resampled).
// - A worker pass over 64 playing nodes when no refill is due.
// - Reading a WAV file's data through its decoder, against plain reads of the
//   same bytes through a `QyFile`.
// - Decoding an MP3 file through the engine's stream, against libmpg123
//   decoding the same file directly.

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/audio/QyAudioDataStreamMP3.h"
#include "engine/audio/QyAudioDataStreamWav.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPcDiskFile.h"
#include "platform/posix/PlatformFile.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr std::uint32_t kVoices = 32;
constexpr std::uint32_t kOutputRate = 44100;
constexpr std::uint32_t kFrames = kOutputRate;  // a second of output

platform::SoundFormat Mono16(std::uint32_t rate) {
  platform::SoundFormat format;
  format.formatTag = platform::kSoundFormatPcm;
  format.channels = 1;
  format.samplesPerSec = rate;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = rate * 2;
  return format;
}

std::vector<std::int16_t> Samples(std::uint32_t voice) {
  std::vector<std::int16_t> samples(2 * kFrames);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>((i * (voice + 3)) % 997);
  return samples;
}

struct MixWorld {
  explicit MixWorld(std::uint32_t frequency) {
    for (std::uint32_t v = 0; v < kVoices; ++v) {
      samples.push_back(Samples(v));
      auto buffer = sink.CreateBuffer(Mono16(44100), 2 * kFrames * 2, platform::kSoundGlobalFocus);
      std::span<std::uint8_t> region;
      buffer->Lock(0, buffer->Size(), &region);
      std::memcpy(region.data(), samples.back().data(), region.size());
      buffer->Unlock();
      buffer->SetFrequency(frequency);
      buffer->SetPan(v % 2 ? -10000 : 10000);
      buffer->Play(true);
      buffers.push_back(std::move(buffer));
    }
  }
  TestSoundOutput sink;
  std::vector<std::vector<std::int16_t>> samples;
  std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
};

// The baseline: each voice read from its own cursor at the mixer's step (the
// voice's frequency over the output rate in 32.32 fixed point, rounded),
// interpolated linearly between two frames with the top 24 bits of the
// cursor's fraction as weight, added at a fixed gain to one channel, then
// summed and clamped. The cursors go on from one call to the next and loop.
struct PlainResampler {
  explicit PlainResampler(std::uint32_t frequency)
      : step(((static_cast<std::uint64_t>(frequency) << 32) + kOutputRate / 2) / kOutputRate),
        cursors(kVoices, 0) {}

  void Mix(const std::vector<std::vector<std::int16_t>>& samples, std::vector<std::int16_t>& out) {
    left.assign(kFrames, 0.0f);
    right.assign(kFrames, 0.0f);
    for (std::uint32_t v = 0; v < samples.size(); ++v) {
      const std::vector<std::int16_t>& voice = samples[v];
      const auto count = static_cast<std::uint64_t>(voice.size());
      float* side = v % 2 ? left.data() : right.data();
      std::uint64_t cursor = cursors[v];
      for (std::uint32_t i = 0; i < kFrames; ++i) {
        const auto frame = static_cast<std::size_t>(cursor >> 32);
        const float weight =
            static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor) >> 8)) * 0x1p-24f;
        const float first = voice[frame];
        const float second = voice[frame + 1 == count ? 0 : frame + 1];
        side[i] += first + (second - first) * weight;
        cursor += step;
        if ((cursor >> 32) >= count) cursor -= count << 32;
      }
      cursors[v] = cursor;
    }
    for (std::uint32_t i = 0; i < kFrames; ++i) {
      out[2 * i] = static_cast<std::int16_t>(std::clamp(left[i], -32768.0f, 32767.0f));
      out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(right[i], -32768.0f, 32767.0f));
    }
  }

  std::uint64_t step;
  std::vector<std::uint64_t> cursors;
  std::vector<float> left;
  std::vector<float> right;
};

// The timed frequency: three quarters of the output rate.
constexpr std::uint32_t kResampledRate = 33075;

// Mixed at the output rate and resampled, the first three seconds (the
// third crosses the end of the voices' buffers and loops) equal the
// baseline's, sample for sample.
void CheckMix() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  for (const std::uint32_t frequency : {kOutputRate, kResampledRate}) {
    MixWorld world(frequency);
    PlainResampler plain(frequency);
    std::vector<std::int16_t> mixed(2 * kFrames);
    std::vector<std::int16_t> expected(2 * kFrames);
    for (int second = 0; second < 3; ++second) {
      world.sink.Mix(mixed.data(), kFrames);
      plain.Mix(world.samples, expected);
      BenchCheck(mixed == expected, "32 voices mixed equal the plain resampled sum");
    }
  }
}

void BM_Mix32ResampledVoices(benchmark::State& state) {
  CheckMix();
  MixWorld world(kResampledRate);
  std::vector<std::int16_t> out(2 * kFrames);
  for (auto _ : state) {
    world.sink.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix32ResampledVoices)->Unit(benchmark::kMillisecond);

void BM_Mix32PlainBaseline(benchmark::State& state) {
  CheckMix();
  MixWorld world(kResampledRate);
  PlainResampler plain(kResampledRate);
  std::vector<std::int16_t> out(2 * kFrames);
  for (auto _ : state) {
    plain.Mix(world.samples, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix32PlainBaseline)->Unit(benchmark::kMillisecond);

// ---- Files ---------------------------------------------------------------

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string WriteWave(const std::string& name, std::uint32_t frames) {
  std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
  PutU32(file, 36 + frames * 2);
  for (char c : std::string("WAVEfmt ")) file.push_back(static_cast<std::uint8_t>(c));
  PutU32(file, 16);
  PutU32(file, 0x00010001u);  // PCM, mono
  PutU32(file, 22050);
  PutU32(file, 44100);
  PutU32(file, 0x00100002u);  // alignment 2, 16 bits
  for (char c : std::string("data")) file.push_back(static_cast<std::uint8_t>(c));
  PutU32(file, frames * 2);
  for (std::uint32_t i = 0; i < frames * 2; ++i) file.push_back(static_cast<std::uint8_t>(i * 7));
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

constexpr std::uint32_t kWaveFrames = 22050 * 20;
constexpr std::uint32_t kBlock = 44100;

void BM_WavDecoderRead(benchmark::State& state) {
  const std::string path = WriteWave("calvorn_bench_read.wav", kWaveFrames);
  QyAudioDataStreamWav stream;
  BenchCheck(stream.OpenFile(
                 std::make_unique<QyPcDiskFile>(platform::PlatformFile::OpenForReading(path.c_str()))) == 1,
             "the WAV file opens");
  std::vector<std::uint8_t> block(kBlock);
  // The decoder's bytes equal the plain read's.
  {
    QyPcDiskFile plain(platform::PlatformFile::OpenForReading(path.c_str()));
    std::vector<std::uint8_t> expected(kBlock);
    plain.Seek(44);
    plain.ReadExact(kBlock, expected.data());
    BenchCheck(stream.Read(block.data(), kBlock) == static_cast<int>(kBlock) && block == expected,
               "the decoder reads the data chunk's bytes");
  }
  for (auto _ : state) {
    stream.Rewind();
    std::uint64_t total = 0;
    for (int got; (got = stream.Read(block.data(), kBlock)) > 0;) total += static_cast<std::uint64_t>(got);
    benchmark::DoNotOptimize(total);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WavDecoderRead)->Unit(benchmark::kMillisecond);

void BM_WavPlainFileRead(benchmark::State& state) {
  const std::string path = WriteWave("calvorn_bench_plain.wav", kWaveFrames);
  QyPcDiskFile file(platform::PlatformFile::OpenForReading(path.c_str()));
  std::vector<std::uint8_t> block(kBlock);
  for (auto _ : state) {
    file.Seek(44);
    std::uint64_t total = 0;
    for (std::uint32_t left = kWaveFrames * 2; left > 0;) {
      const std::uint32_t count = left < kBlock ? left : kBlock;
      file.ReadExact(count, block.data());
      total += count;
      left -= count;
    }
    benchmark::DoNotOptimize(total);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WavPlainFileRead)->Unit(benchmark::kMillisecond);

// ---- MP3 decoding ----------------------------------------------------------

// Ten seconds of a stereo 44.1 kHz tone at 128 kbps, written once.
const std::string& Mp3Path() {
  static const std::string path = [] {
    std::vector<std::int16_t> samples(2 * 44100 * 10);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(((i / 2) * (i % 2 ? 7 : 5)) % 20000 - 10000);
    const std::vector<std::uint8_t> file = MakeMp3(samples, 44100, 2);
    std::string name = (std::filesystem::temp_directory_path() / "calvorn_bench_tone.mp3").string();
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return name;
  }();
  return path;
}

// The whole file's PCM through the engine's stream.
std::vector<std::uint8_t> EngineMp3Pcm(QyAudioDataStreamMP3& stream, std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> pcm;
  stream.Rewind();
  for (int got; (got = stream.Read(block.data(), kBlock)) > 0;)
    pcm.insert(pcm.end(), block.begin(), block.begin() + got);
  return pcm;
}

// libmpg123 on the same file, set as the platform's decoder sets it
// (gapless, 16-bit), read in the same blocks.
struct RawMp3 {
  RawMp3() {
    handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    ok = mpg123_open(handle, Mp3Path().c_str()) == MPG123_OK;
  }
  ~RawMp3() {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
  RawMp3(const RawMp3&) = delete;
  RawMp3& operator=(const RawMp3&) = delete;
  std::uint64_t Decode(std::vector<std::uint8_t>& block, std::vector<std::uint8_t>* pcm) {
    mpg123_seek(handle, 0, SEEK_SET);
    std::uint64_t total = 0;
    for (;;) {
      size_t done = 0;
      const int result = mpg123_read(handle, block.data(), block.size(), &done);
      if (pcm) pcm->insert(pcm->end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(done));
      total += done;
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
    }
    return total;
  }
  mpg123_handle* handle = nullptr;
  bool ok = false;
};

void BM_Mp3StreamRead(benchmark::State& state) {
  QyAudioDataStreamMP3 stream;
  BenchCheck(stream.OpenFile(std::make_unique<QyPcDiskFile>(
                 platform::PlatformFile::OpenForReading(Mp3Path().c_str()))) == 1,
             "the MP3 file opens");
  std::vector<std::uint8_t> block(kBlock);
  {
    RawMp3 raw;
    BenchCheck(raw.ok, "libmpg123 opens the file");
    std::vector<std::uint8_t> expected;
    raw.Decode(block, &expected);
    BenchCheck(!expected.empty() && EngineMp3Pcm(stream, block) == expected,
               "the stream's PCM is libmpg123's");
  }
  for (auto _ : state) {
    stream.Rewind();
    std::uint64_t total = 0;
    for (int got; (got = stream.Read(block.data(), kBlock)) > 0;) total += static_cast<std::uint64_t>(got);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Mp3StreamRead)->Unit(benchmark::kMillisecond);

void BM_Mp3RawLibmpg123(benchmark::State& state) {
  RawMp3 raw;
  BenchCheck(raw.ok, "libmpg123 opens the file");
  std::vector<std::uint8_t> block(kBlock);
  for (auto _ : state) benchmark::DoNotOptimize(raw.Decode(block, nullptr));
}
BENCHMARK(BM_Mp3RawLibmpg123)->Unit(benchmark::kMillisecond);

// ---- Worker pass -----------------------------------------------------------

void BM_WorkerPass64Nodes(benchmark::State& state) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "calvorn_bench_audio";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  WriteWave("calvorn_bench_audio/loop.Wav", 22050 * 4);
  {
    QyApp app;
    QyFileManager files;
    TestSoundOutput sink;
    QyAudioManager audio;
    QyAudioManagerBase::ComputeStreamBufferFactors();
    audio.SetDevice(&sink);
    audio.SetSingleThreaded(1);
    audio.Init();
    QyNodePtr made = audio.CreateAudioDefinition();
    auto* definition = static_cast<QyDefAudioNode*>(made.Get());
    definition->SetAudioFilename("loop.wav");
    definition->SetFlag(QY_AUDIODEFFLAG_PLAYLOOPED, true);
    std::vector<QyNodePtr> nodes(64);
    for (QyNodePtr& node : nodes) {
      definition->CreateInstance(node, 0, "n", nullptr);
      static_cast<QySgAudioNode*>(node.Get())->Play();
    }
    audio.Update();
    audio.PostUpdate();
    BenchCheckEqual(audio.GetActiveList().GetCount(), 64u, "64 nodes play");
    audio.SetAudioDeltaTime(0.001f);
    audio.ServiceActiveNodes();  // the first refill is due at once
    for (auto _ : state) audio.ServiceActiveNodes();
    audio.Shutdown();
    for (QyNodePtr& node : nodes) node->Detach();
    definition->Detach();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WorkerPass64Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
