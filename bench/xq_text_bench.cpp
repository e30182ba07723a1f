// Text and random-number services against plain baselines in the same run:
// - the engine's Mersenne twister (351 words) against std::mt19937, one
//   32-bit output per step;
// - loading a 1 MB numbered UTF-16 text file into the framework's text table
//   against one plain pass that decodes the same bytes and splits the lines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/QyMTRand.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQUnicodeTextArray.h"

namespace {

void BM_QyMTRandNext(benchmark::State& state) {
  QyMTRand generator(1);
  for (auto _ : state) benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(BM_QyMTRandNext);

void BM_StdMt19937Next(benchmark::State& state) {
  std::mt19937 generator(1);
  for (auto _ : state) benchmark::DoNotOptimize(generator());
}
BENCHMARK(BM_StdMt19937Next);

// About 1 MB: the mark, then numbered lines of mixed text with escapes.
const std::vector<unsigned char>& TextFile() {
  static const std::vector<unsigned char> bytes = [] {
    std::u16string body(1, u'\uFEFF');
    for (int number = 1; body.size() * 2 < (1u << 20); ++number) {
      const std::string head = std::to_string(number * 3 - 1000) + " Line " + std::to_string(number);
      body.append(head.begin(), head.end());
      body.append(
          u" of the global texts, caf\u00e9 \u00fcber \u00e9t\u00e9,\\n with a tab\\t and a backslash "
          u"\\\\.\r\n");
    }
    std::vector<unsigned char> out;
    out.reserve(body.size() * 2);
    for (char16_t unit : body) {
      out.push_back(static_cast<unsigned char>(unit & 0xFF));
      out.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return out;
  }();
  return bytes;
}

// A framework file over bytes in memory.
class BytesFile : public XQFile {
 public:
  explicit BytesFile(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {
    SetPathAndName("bench.txt");
  }
  bool Exists() override { return true; }
  bool Open(std::uint32_t) override { return true; }
  void Close() override {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    const std::uint32_t copied =
        std::min<std::uint32_t>(count, static_cast<std::uint32_t>(m_bytes.size()) - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, copied);
    m_position += copied;
    return copied;
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::int32_t Seek(std::int32_t, std::uint32_t) override { return -1; }
  std::uint32_t GetPos() override { return m_position; }
  std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }

 private:
  const std::vector<unsigned char>& m_bytes;
  std::uint32_t m_position = 0;
};

void BM_XQUnicodeTextArrayLoad1MB(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = TextFile();
  for (auto _ : state) {
    BytesFile file(bytes);
    XQStreamFile stream(&file);
    XQUnicodeTextArray table;
    benchmark::DoNotOptimize(table.Load(stream));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_XQUnicodeTextArrayLoad1MB)->Unit(benchmark::kMillisecond);

// The plain pass: copy the bytes, decode the units, cut the lines into strings.
void BM_PlainDecodeAndSplit1MB(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = TextFile();
  for (auto _ : state) {
    std::vector<unsigned char> copy(bytes);
    std::u16string units(copy.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(copy[2 * i] | (copy[2 * i + 1] << 8));
    std::vector<std::u16string> lines;
    std::size_t start = 1;
    for (std::size_t i = 1; i < units.size(); ++i) {
      if (units[i] == u'\n') {
        lines.emplace_back(units, start, i - start);
        start = i + 1;
      }
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainDecodeAndSplit1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
