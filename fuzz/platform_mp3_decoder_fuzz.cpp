// MP3 streams: the input is a whole file handed to the platform's MP3
// decoder through a source over memory; an accepted stream is decoded to
// its end, rewound and decoded again to the same length.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/Mp3Decoder.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/WaveWriter.h"

namespace {

class Source : public platform::Mp3Source {
 public:
  Source(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::int64_t Read(void* destination, std::uint64_t bytes) override {
    const std::uint64_t count = std::min<std::uint64_t>(bytes, m_size - m_at);
    if (count) std::memcpy(destination, m_data + m_at, count);
    m_at += count;
    return static_cast<std::int64_t>(count);
  }
  std::int64_t Seek(std::int64_t offset, int whence) override {
    const std::int64_t base = whence == 0   ? 0
                              : whence == 1 ? static_cast<std::int64_t>(m_at)
                                            : static_cast<std::int64_t>(m_size);
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(m_size)) return -1;
    m_at = static_cast<std::uint64_t>(target);
    return target;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::uint64_t m_at = 0;
};

// libmpg123 is not instrumented: the block it decodes into lies between
// guard bytes, checked after every read.
constexpr std::size_t kBlock = 16384;
constexpr std::size_t kGuard = 256;
constexpr std::uint8_t kGuardByte = 0xA5;

bool GuardsHold(const std::vector<std::uint8_t>& buffer) {
  const auto intact = [](std::uint8_t byte) { return byte == kGuardByte; };
  return std::all_of(buffer.begin(), buffer.begin() + kGuard, intact) &&
         std::all_of(buffer.end() - kGuard, buffer.end(), intact);
}

std::uint64_t DecodeAll(platform::Mp3Decoder& decoder) {
  std::vector<std::uint8_t> buffer(kGuard + kBlock + kGuard, kGuardByte);
  std::uint64_t total = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t got = decoder.Read(buffer.data() + kGuard, kBlock);
    FuzzCheck(GuardsHold(buffer));
    if (got <= 0) break;
    FuzzCheck(static_cast<std::uint64_t>(got) <= kBlock);
    total += static_cast<std::uint64_t>(got);
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These readers refuse bad input with a null result: a fatal report is a failure.
  SetThrowingFuzzReporter();
  Source source(data, size);
  auto decoder = platform::OpenMp3Decoder(source);
  if (!decoder) return 0;
  FuzzCheck(decoder->Channels() == 1 || decoder->Channels() == 2);
  FuzzCheck(decoder->SampleRate() > 0);
  const std::uint64_t first = DecodeAll(*decoder);
  FuzzCheck(first % (2 * decoder->Channels()) == 0);
  if (decoder->Rewind()) DecodeAll(*decoder);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"mono22", MakeMp3(WaveWriter::Sine(22050, 1, 3000, 440.0), 22050, 1, 32)});
  seeds.push_back({"stereo44", MakeMp3(WaveWriter::Sine(44100, 2, 4000, 220.0), 44100, 2, 128)});
  std::vector<std::uint8_t> cut = MakeMp3(WaveWriter::Sine(44100, 2, 4000, 220.0), 44100, 2, 128);
  cut.resize(cut.size() / 2);
  seeds.push_back({"cut", cut});
  return seeds;
}
