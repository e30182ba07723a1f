// Hot paths of the engine's strings and pack files, each against a plain
// baseline in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/common/QyString.h"
#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyPcDiskFile.h"
#include "platform/posix/PlatformFile.h"

// Counts every allocation of the program, so lookups can show they make none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<uint64_t> g_allocations{0};
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// ---- Packs -------------------------------------------------------------

uint32_t Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + 32u : c;
}

/// Writes a pack of `count` entries (names sorted as the reader expects) and
/// returns its path; entry i holds `dataSize` bytes.
std::string WritePack(const std::string& path, int count, uint32_t dataSize,
                      std::vector<std::string>* names) {
  for (int i = 0; i < count; ++i) {
    char name[96];
    std::snprintf(name, sizeof name, "\\Data\\Scenes\\Area%03d\\Object_%05d.Qpc", i / 100, i);
    names->push_back(name);
  }
  std::sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
    });
  });
  std::size_t namesSize = 0;
  for (const std::string& n : *names) namesSize += n.size() + 1;
  const std::size_t block = 24 + 12 * names->size() + namesSize;
  std::vector<uint8_t> image(block);
  auto put = [&image](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(12, static_cast<uint32_t>(block));
  put(16, static_cast<uint32_t>(names->size()));
  put(20, 4);
  std::size_t name = 24 + 12 * names->size();
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::size_t entry = 24 + 12 * i;
    put(entry, static_cast<uint32_t>(name - entry));
    put(entry + 4, dataSize);
    put(entry + 8, static_cast<uint32_t>(block + i * dataSize));
    std::copy((*names)[i].begin(), (*names)[i].end(), image.begin() + static_cast<std::ptrdiff_t>(name));
    name += (*names)[i].size() + 1;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  std::vector<char> data(dataSize);
  for (std::size_t i = 0; i < names->size(); ++i) {
    std::fill(data.begin(), data.end(), static_cast<char>(i));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  return path;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_PackFindEntry(benchmark::State& state) {
  std::vector<std::string> names;
  const std::string path = WritePack(TempPath("calvorn-bench-find.pack"), 10000, 0, &names);
  QyPackFile pack(QyString("bench"));
  auto* file = new QyPcDiskFile(platform::PlatformFile::OpenForReading(path.c_str()));
  if (!pack.ReadDirectory(file)) {
    state.SkipWithError("pack not read");
    delete file;
    return;
  }
  std::size_t i = 0;
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pack.FindEntry(names[i].c_str()));
    i = (i + 7919) % names.size();
  }
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PackFindEntry);

constexpr uint32_t k64K = 65536;

void BM_PackedRead64K(benchmark::State& state) {
  std::vector<std::string> names;
  const std::string path = WritePack(TempPath("calvorn-bench-read.pack"), 64, k64K, &names);
  QyPackFile pack(QyString("bench"));
  auto* file = new QyPcDiskFile(platform::PlatformFile::OpenForReading(path.c_str()));
  if (!pack.ReadDirectory(file)) {
    state.SkipWithError("pack not read");
    delete file;
    return;
  }
  std::vector<QyPackedFile*> files;
  for (const std::string& n : names) files.push_back(pack.OpenFile(n.c_str()));
  std::vector<char> buffer(k64K);
  std::size_t i = 0;
  for (auto _ : state) {
    QyPackedFile* f = files[i++ % files.size()];
    f->Seek(0);
    uint32_t got = 0;
    f->Read(k64K, buffer.data(), &got);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * k64K);
  for (QyPackedFile* f : files) delete f;
  std::filesystem::remove(path);
}
BENCHMARK(BM_PackedRead64K);

void BM_PlainPread64K(benchmark::State& state) {
  std::vector<std::string> names;
  const std::string path = WritePack(TempPath("calvorn-bench-pread.pack"), 64, k64K, &names);
  platform::PlatformFile file = platform::PlatformFile::OpenForReading(path.c_str());
  const uint64_t dataStart = static_cast<uint64_t>(file.GetSize()) - 64ull * k64K;
  std::vector<char> buffer(k64K);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(file.ReadAt(buffer.data(), k64K, dataStart + (i++ % 64) * k64K));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * k64K);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlainPread64K);

// ---- Strings -----------------------------------------------------------

const char* const kText32 = "Data\\Scenes\\Hall\\Object_0001.Q";  // 31 characters + terminator

void BM_QyStringCopy32(benchmark::State& state) {
  QyString source(kText32);
  for (auto _ : state) {
    QyString copy(source);
    benchmark::DoNotOptimize(copy.GetText());
  }
}
BENCHMARK(BM_QyStringCopy32);

void BM_StdStringCopy32(benchmark::State& state) {
  std::string source = std::string(kText32) + "x";  // 32 characters: beyond the small-string buffer
  for (auto _ : state) {
    std::string copy(source);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StdStringCopy32);

void BM_QyStringAppendCharMillion(benchmark::State& state) {
  for (auto _ : state) {
    QyString s;
    for (int i = 0; i < 1000000; ++i) s.AppendChar(static_cast<char>('a' + (i & 15)));
    benchmark::DoNotOptimize(s.GetText());
  }
}
BENCHMARK(BM_QyStringAppendCharMillion)->Unit(benchmark::kMillisecond);

void BM_StdStringPushBackMillion(benchmark::State& state) {
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < 1000000; ++i) s.push_back(static_cast<char>('a' + (i & 15)));
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_StdStringPushBackMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
