// WAV files: the input is a whole file, opened by the WAV decoder (RIFF
// walk, format, data chunk) and read to its end in blocks, and by the
// header reader. Neither may read out of bounds, loop or allocate beyond
// the file; what they accept must agree with the file's size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/QyAudioDataStreamWav.h"
#include "engine/audio/QyWaveFileReader.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/WaveWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> bytes(data, data + size);
  QyAudioDataStreamWav stream;
  if (stream.OpenFile(std::make_unique<MemoryFile>(bytes)) == 1) {
    FuzzCheck(static_cast<std::uint64_t>(stream.GetDataOffset()) + stream.GetDataSize() <= size);
    std::vector<std::uint8_t> block(4096);
    std::uint64_t total = 0;
    for (int got; (got = stream.Read(block.data(), static_cast<std::uint32_t>(block.size()))) > 0;) {
      total += static_cast<std::uint64_t>(got);
    }
    FuzzCheck(total == stream.GetDataSize());
    FuzzCheck(stream.Rewind() == 1);
  }
  QyWaveFileReader reader;
  if (reader.OpenFile(std::make_unique<MemoryFile>(bytes)) == QY_WAVE_OK) {
    FuzzCheck(reader.GetFormat() != nullptr);
    FuzzCheck(reader.GetExtraBytes().size() <= size);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const platform::SoundFormat mono = WaveWriter::Pcm(22050, 1, 16);
  platform::SoundFormat adpcm = WaveWriter::Pcm(22050, 1, 4);
  adpcm.formatTag = 2;
  adpcm.extraSize = 2;
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"mono16", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 300))});
  seeds.push_back(
      {"stereo8", WaveWriter().Format(WaveWriter::Pcm(8000, 2, 8)).Data({1, 2, 3, 4, 5, 6}).Build()});
  seeds.push_back({"extra", WaveWriter().Chunk("LIST", {1, 2, 3}).Format(mono, 40).Data({9, 9}).Build()});
  seeds.push_back({"adpcm", WaveWriter().Format(adpcm, 20).Data({1, 2, 3, 4}).Build()});
  seeds.push_back({"long data", WaveWriter().Format(mono).Data({1, 2}, 0x7FFFFFFFu).Build()});
  seeds.push_back({"no data", WaveWriter().Format(mono).Build()});
  return seeds;
}
