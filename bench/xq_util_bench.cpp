// Framework utilities against plain baselines in the same run:
// - the name hash of a 32-character name against the same hash one byte per step;
// - 1-byte reads over 1 MB through the buffered file stream against 1-byte
//   fread calls on a C stream over the same file.
// Before timing, both sides are checked to give the same hash and the same
// sum of the bytes read.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchCheck.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQHashStr.h"

namespace {

constexpr char kName[] = "Data\\Global\\logic\\ObjectList_07.";  // 32 characters
static_assert(sizeof kName - 1 == 32);

// The hash exactly as defined, one byte per step.
std::uint32_t PlainHash(const char* text) {
  std::uint32_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char c = *p;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    h = h * 131u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  }
  return h;
}

// Both hashes agree on the benchmark's name and on names with every byte.
void CheckHashes() {
  BenchCheckEqual(XQHashStr::Hash(kName), PlainHash(kName), "hash of the name");
  char text[256];
  for (int i = 0; i < 255; ++i) text[i] = static_cast<char>(255 - i);
  text[255] = '\0';
  for (int start = 0; start < 255; start += 17)
    BenchCheckEqual(XQHashStr::Hash(text + start), PlainHash(text + start), "hash of a text of every byte");
}

void BM_XQHashStr32(benchmark::State& state) {
  CheckHashes();
  const char* name = kName;
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(XQHashStr::Hash(name));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_XQHashStr32);

void BM_PlainHash32(benchmark::State& state) {
  CheckHashes();
  const char* name = kName;
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(PlainHash(name));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_PlainHash32);

constexpr std::uint32_t kFileSize = 1 << 20;

// A temporary file of 1 MB, shared by both reads.
std::FILE* SharedFile() {
  static std::FILE* file = [] {
    std::FILE* f = std::tmpfile();
    std::vector<unsigned char> bytes(kFileSize);
    for (std::uint32_t i = 0; i < kFileSize; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    return f;
  }();
  return file;
}

// A framework file over an open C stream, reading in the blocks asked for.
class CStreamFile : public XQFile {
 public:
  explicit CStreamFile(std::FILE* file) : m_file(file) {}
  bool Exists() override { return true; }
  bool Open(std::uint32_t) override { return true; }
  void Close() override {}
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    return static_cast<std::uint32_t>(std::fread(buffer, 1, count, m_file));
  }
  std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
  std::int32_t Seek(std::int32_t offset, std::uint32_t) override {
    return std::fseek(m_file, offset, SEEK_SET) == 0 ? offset : -1;
  }
  std::uint32_t GetPos() override { return static_cast<std::uint32_t>(std::ftell(m_file)); }
  std::uint32_t GetSize() override { return kFileSize; }

 private:
  std::FILE* m_file;
};

std::uint32_t StreamSum(std::FILE* file) {
  std::fseek(file, 0, SEEK_SET);
  CStreamFile source(file);
  XQStreamFile stream(&source);
  unsigned char byte;
  std::uint32_t sum = 0;
  while (stream.Read(&byte, 1) == 1) sum += byte;
  return sum;
}

std::uint32_t FreadSum(std::FILE* file) {
  std::fseek(file, 0, SEEK_SET);
  unsigned char byte;
  std::uint32_t sum = 0;
  while (std::fread(&byte, 1, 1, file) == 1) sum += byte;
  return sum;
}

// Both read every byte of the file: their sums are the file's.
void CheckSums() {
  std::uint32_t expected = 0;
  for (std::uint32_t i = 0; i < kFileSize; ++i) expected += static_cast<unsigned char>(i * 7);
  BenchCheckEqual(StreamSum(SharedFile()), expected, "sum of the bytes read through the stream");
  BenchCheckEqual(FreadSum(SharedFile()), expected, "sum of the bytes read by fread");
}

void BM_XQStreamFileByteReads1MB(benchmark::State& state) {
  CheckSums();
  std::FILE* file = SharedFile();
  for (auto _ : state) benchmark::DoNotOptimize(StreamSum(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_XQStreamFileByteReads1MB);

void BM_FreadByteReads1MB(benchmark::State& state) {
  CheckSums();
  std::FILE* file = SharedFile();
  for (auto _ : state) benchmark::DoNotOptimize(FreadSum(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_FreadByteReads1MB);

}  // namespace

BENCHMARK_MAIN();
