// Text and random-number services against plain baselines in the same run:
// - the engine's Mersenne twister (351 words) against std::mt19937, one
//   32-bit output per step;
// - loading a 1 MB numbered UTF-16 text file into the framework's text table
//   against one plain pass that decodes the same bytes and splits the lines.
// Before timing, each is checked: both generators repeat their sequence from
// the same seed and spread their values; every line the plain pass splits
// is found in the table under its number, with its text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyMTRand.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQUnicodeTextArray.h"

namespace {

// From one seed, two generators give the same 10,000 values; their top bits
// are set about half the time.
template <typename Generator, typename Draw>
void CheckGenerator(Draw draw, const char* what) {
  Generator first(1);
  Generator second(1);
  int high = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::uint32_t value = draw(first);
    BenchCheck(value == draw(second), what);
    high += static_cast<int>(value >> 31);
  }
  BenchCheck(high > 4500 && high < 5500, what);
}

void BM_QyMTRandNext(benchmark::State& state) {
  CheckGenerator<QyMTRand>([](QyMTRand& g) { return g.Next(); }, "the engine's generator");
  QyMTRand generator(1);
  for (auto _ : state) benchmark::DoNotOptimize(generator.Next());
}
BENCHMARK(BM_QyMTRandNext);

void BM_StdMt19937Next(benchmark::State& state) {
  CheckGenerator<std::mt19937>([](std::mt19937& g) { return static_cast<std::uint32_t>(g()); },
                               "the standard generator");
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

std::vector<std::u16string> PlainDecodeAndSplit(const std::vector<unsigned char>& bytes);

// Every line of the plain pass, "<number> <text>\r", is in the table under
// its number with its text up to the first escape.
void CheckLines() {
  static const bool checked = [] {
    const std::vector<unsigned char>& bytes = TextFile();
    BytesFile file(bytes);
    XQStreamFile stream(&file);
    XQUnicodeTextArray table;
    BenchCheck(table.Load(stream), "the text file did not load");
    const std::vector<std::u16string> lines = PlainDecodeAndSplit(bytes);
    BenchCheck(lines.size() > 1000, "too few lines");
    for (const std::u16string& line : lines) {
      const std::size_t space = line.find(u' ');
      const std::string number(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(space));
      const char16_t* text = table.Find(std::stoi(number));
      const std::u16string plain = line.substr(space + 1, line.find(u'\\') - space - 1);
      BenchCheck(text != nullptr && std::u16string(text).compare(0, plain.size(), plain) == 0,
                 "a line's text differs from the table's");
    }
    return true;
  }();
  benchmark::DoNotOptimize(checked);
}

void BM_XQUnicodeTextArrayLoad1MB(benchmark::State& state) {
  CheckLines();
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
std::vector<std::u16string> PlainDecodeAndSplit(const std::vector<unsigned char>& bytes) {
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
  return lines;
}

void BM_PlainDecodeAndSplit1MB(benchmark::State& state) {
  CheckLines();
  const std::vector<unsigned char>& bytes = TextFile();
  for (auto _ : state) {
    std::vector<std::u16string> lines = PlainDecodeAndSplit(bytes);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainDecodeAndSplit1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
