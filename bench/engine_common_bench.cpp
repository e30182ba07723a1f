// Hot paths of the engine's strings and pack files, each against a plain
// baseline in the same run; before timing, each checks that both sides give
// the same answer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/common/QyString.h"
#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyPcDiskFile.h"
#include "platform/posix/PlatformFile.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// ---- Packs -------------------------------------------------------------

char Fold(char c) {
  // ASCII letters only: 'Q' (81) becomes 'q' (113), while digits, '_', '\\' and bytes above 127
  // pass through unchanged.
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Fold(c);
  return out;
}

/// Writes a pack of the names (sorted as the reader expects, in place), entry
/// i holding `dataSize` bytes of the value i, and returns its path.
std::string WritePack(const std::string& path, uint32_t dataSize, std::vector<std::string>* names) {
  // Sorting the caller's vector ties everything together: afterwards entry i of the pack is
  // (*names)[i], which is what lets callers use an index as the expected lookup result.
  std::sort(names->begin(), names->end(),
            [](const std::string& a, const std::string& b) { return Folded(a) < Folded(b); });
  std::size_t namesSize = 0;
  for (const std::string& n : *names) namesSize += n.size() + 1;
  // The directory block is a 24-byte header, 12 bytes per entry, then the names with one
  // terminating zero each. For "a" and "bc" that is 24 + 24 + 2 + 3 = 53 bytes.
  const std::size_t block = 24 + 12 * names->size() + namesSize;
  std::vector<uint8_t> image(block);
  // Stores v with its lowest byte first, whatever the host's byte order. Bytes that nothing writes
  // keep the vector's initial zero.
  auto put = [&image](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(12, static_cast<uint32_t>(block));
  put(16, static_cast<uint32_t>(names->size()));
  put(20, 4);
  std::size_t name = 24 + 12 * names->size();
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::size_t entry = 24 + 12 * i;
    // The name offset counts from the entry itself, not from the start of the file. With the names
    // "a" and "bc", entry 0 at 24 stores 48 - 24 = 24 and entry 1 at 36 stores 50 - 36 = 14.
    put(entry, static_cast<uint32_t>(name - entry));
    put(entry + 4, dataSize);
    // The data offset, by contrast, counts from the start of the file. With a dataSize of 0, every
    // entry points at the end of the block.
    put(entry + 8, static_cast<uint32_t>(block + i * dataSize));
    std::copy((*names)[i].begin(), (*names)[i].end(), image.begin() + static_cast<std::ptrdiff_t>(name));
    // The extra byte skipped here is already zero in the image and terminates the name.
    name += (*names)[i].size() + 1;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  std::vector<char> data(dataSize);
  // The contents must follow in entry order and without gaps, because the offsets above were
  // computed as block + i * dataSize. The stream is flushed and closed when the function returns,
  // so the caller can open the path at once.
  for (std::size_t i = 0; i < names->size(); ++i) {
    std::fill(data.begin(), data.end(), static_cast<char>(i));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  return path;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

/// 10,000 names that share one long prefix and differ in their last digits,
/// looked up as stored.
std::vector<std::string> SharedPrefixNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) {
    char name[96];
    // Zero padding makes the generated order the sorted order too. For i = 1234 the name is
    // \Data\Scenes\Area012\Object_01234.Qpc.
    std::snprintf(name, sizeof name, "\\Data\\Scenes\\Area%03d\\Object_%05d.Qpc", i / 100, i);
    names.push_back(name);
  }
  return names;
}

/// 10,000 mixed-case names as a game's packs hold them: folders of varied
/// names and depths, files named after what they hold, varied extensions.
std::vector<std::string> GameNames() {
  static const char* const kTop[] = {"Data",    "Sound", "Textures", "Models",
                                     "Scripts", "Music", "Video",    "Fonts"};
  static const char* const kMiddle[] = {"Scenes",    "Characters", "Props",   "Effects",
                                        "Interface", "Voices",     "Ambient", "Levels"};
  static const char* const kPlace[] = {"Hall",  "TowerTop", "Harbour", "Cellar", "Library",   "GardenEast",
                                       "Forge", "Crypt",    "Market",  "Bridge", "throneRoom"};
  static const char* const kThing[] = {"Barrel",    "DoorLeft", "Torch",     "KnightHelmet",
                                       "waterfall", "Gate",     "Chest_Lid", "Lantern",
                                       "ropeEnd",   "Shield",   "MapPiece",  "Key"};
  static const char* const kExtension[] = {".Qpc", ".wav", ".Tga", ".qmd", ".LUA", ".Ogg", ".txt"};
  // A fixed seed keeps the set of names the same from run to run, so timings stay comparable.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of a linear congruential generator with a power-of-two modulus repeat after
    // short periods, so the lowest eight are dropped before the remainder is taken.
    return (seed >> 8) % n;
  };
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) {
    std::string name = kTop[next(8)];
    name += '\\';
    // About three names in four get this folder and two in three the next one, so paths are one to
    // three folders deep.
    if (next(4) != 0) name += std::string(kMiddle[next(8)]) + '\\';
    if (next(3) != 0) name += std::string(kPlace[next(11)]) + std::to_string(next(4)) + '\\';
    name += kThing[next(12)];
    // The running number keeps names distinct even when all the random picks agree, and also after
    // folding. LookupSet relies on this, since a duplicate would have no single expected index.
    name += '_' + std::to_string(i);
    name += kExtension[next(7)];
    if (next(5) == 0) name = Folded(name);  // some names were stored all in lower case
    names.push_back(name);
  }
  return names;
}

// Swaps the case of each ASCII letter, so "Data" becomes "dATA". The result folds to the same key
// as the original but never matches the stored spelling byte for byte if it has a letter.
std::string OtherCase(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  }
  return out;
}

/// The baseline: binary search over the case-folded names, the query folded
/// into a buffer first. Index of the name or -1.
int LowerBoundFind(const std::vector<std::string>& keys, const char* name) {
  char folded[256];
  std::size_t length = 0;
  // Only the first 256 bytes of a query take part. No terminator is written, because the view
  // below carries the length.
  for (; name[length] != '\0' && length < sizeof folded; ++length) folded[length] = Fold(name[length]);
  const std::string_view key(folded, length);
  const auto it = std::lower_bound(keys.begin(), keys.end(), key);
  // lower_bound gives the first key not less than the query, which may be a different name or the
  // end, so both have to be ruled out. An empty query lands on the first key and is rejected by
  // the comparison.
  return it != keys.end() && *it == key ? static_cast<int>(it - keys.begin()) : -1;
}

/// A pack of 10,000 names and the same names as folded keys, with the
/// queries; every query is checked on both sides before anything is timed.
struct LookupSet {
  // The names are taken by value because WritePack reorders them.
  explicit LookupSet(std::vector<std::string> names, bool otherCase) : pack(QyString("bench")) {
    const std::string path = WritePack(TempPath("calvorn-bench-find.pack"), 0, &names);
    auto* file = new QyPcDiskFile(platform::PlatformFile::OpenForReading(path.c_str()));
    const bool read = pack.ReadDirectory(file);
    // The file object is deleted here only when reading the directory fails; after a success this
    // code leaves it to the pack.
    if (!read) delete file;
    // Removing the name while the file is open is fine on POSIX, where the open descriptor stays
    // valid. Doing it before the check means a failed read leaves no temporary file either.
    std::filesystem::remove(path);
    BenchCheck(read, "the pack's directory was not read");
    // WritePack has sorted the names by now, so keys[i], names[i] and pack entry i all refer to
    // the same name.
    for (const std::string& name : names) keys.push_back(Folded(name));
    BenchCheck(std::is_sorted(keys.begin(), keys.end()) &&
                   std::adjacent_find(keys.begin(), keys.end()) == keys.end(),
               "the folded names are not sorted and distinct");
    for (std::size_t i = 0; i < names.size(); ++i) {
      queries.push_back(otherCase ? OtherCase(names[i]) : names[i]);
      const int expected = static_cast<int>(i);
      BenchCheckEqual(pack.FindEntry(queries[i].c_str()), expected, "pack lookup of a stored name");
      BenchCheckEqual(LowerBoundFind(keys, queries[i].c_str()), expected, "lower_bound of a stored name");
    }
    // Besides the empty string and a missing file, these include bare folder prefixes of stored
    // names, which must not count as matches.
    for (const char* absent : {"", "Data", "Data\\", "Sound\\Missing.wav", "\\Data\\Scenes\\Area000"}) {
      BenchCheckEqual(pack.FindEntry(absent), -1, "pack lookup of an absent name");
      BenchCheckEqual(LowerBoundFind(keys, absent), -1, "lower_bound of an absent name");
    }
  }

  QyPackFile pack;
  std::vector<std::string> keys;
  std::vector<std::string> queries;
};

const LookupSet& SharedPrefixSet() {
  // A function-local static is built on the first call and kept, so repeated calls of a benchmark
  // function by the library don't write and check the pack again.
  static const LookupSet set(SharedPrefixNames(), false);
  return set;
}

const LookupSet& GameNameSet() {
  static const LookupSet set(GameNames(), true);
  return set;
}

// Queries stride through the set so neighbouring lookups share no cache lines.
void PackFindEntry(benchmark::State& state, const LookupSet& set) {
  std::size_t i = 0;
  // The set is already built when this is read, so the difference taken after the loop leaves out
  // the set-up's allocations. It is a total over all iterations, not a figure per lookup.
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.pack.FindEntry(set.queries[i].c_str()));
    // 7919 is prime and shares no factor with 10,000, so the walk 0, 7919, 5838, 3757 and so on
    // reaches every query once before it repeats.
    i = (i + 7919) % set.queries.size();
  }
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}

void LowerBoundBaseline(benchmark::State& state, const LookupSet& set) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LowerBoundFind(set.keys, set.queries[i].c_str()));
    // The same stride as in PackFindEntry, so both sides look up the same names in the same order.
    i = (i + 7919) % set.queries.size();
  }
}

void BM_PackFindEntrySharedPrefix(benchmark::State& state) {
  PackFindEntry(state, SharedPrefixSet());
}
BENCHMARK(BM_PackFindEntrySharedPrefix);

void BM_LowerBoundSharedPrefix(benchmark::State& state) {
  LowerBoundBaseline(state, SharedPrefixSet());
}
BENCHMARK(BM_LowerBoundSharedPrefix);

void BM_PackFindEntryGameNamesOtherCase(benchmark::State& state) {
  PackFindEntry(state, GameNameSet());
}
BENCHMARK(BM_PackFindEntryGameNamesOtherCase);

void BM_LowerBoundGameNamesOtherCase(benchmark::State& state) {
  LowerBoundBaseline(state, GameNameSet());
}
BENCHMARK(BM_LowerBoundGameNamesOtherCase);

constexpr uint32_t k64K = 65536;
constexpr int kReadFiles = 64;

/// A pack of 64 files of 64 KiB, file i filled with the byte i; the packed
/// files and a plain read at each file's offset are checked to read the same
/// bytes before anything is timed.
struct ReadSet {
  ReadSet() : pack(QyString("bench")) {
    // The numbers aren't padded, so sorting changes the order: File10.bin comes right after
    // File1.bin and becomes names[2]. The fill byte follows the sorted position, so that file
    // holds the byte 2.
    for (int i = 0; i < kReadFiles; ++i) names.push_back("\\Data\\Read\\File" + std::to_string(i) + ".bin");
    path = WritePack(TempPath("calvorn-bench-read.pack"), k64K, &names);
    auto* file = new QyPcDiskFile(platform::PlatformFile::OpenForReading(path.c_str()));
    const bool read = pack.ReadDirectory(file);
    if (!read) delete file;
    BenchCheck(read, "the pack's directory was not read");
    for (const std::string& n : names) files.push_back(pack.OpenFile(n.c_str()));
    // A second handle on the same file, separate from the one given to the pack.
    plain = platform::PlatformFile::OpenForReading(path.c_str());
    // The contents are the last 64 * 65,536 = 4,194,304 bytes of the file, so their start follows
    // from the size without parsing the directory. Offset() depends on this being set.
    dataStart = static_cast<uint64_t>(plain.GetSize()) - uint64_t{kReadFiles} * k64K;
    std::vector<char> packed(k64K);
    std::vector<char> direct(k64K);
    for (int i = 0; i < kReadFiles; ++i) {
      BenchCheck(files[i] != nullptr, "a packed file did not open");
      uint32_t got = 0;
      BenchCheck(files[i]->Seek(0) && files[i]->Read(k64K, packed.data(), &got) && got == k64K,
                 "a packed file did not read in full");
      BenchCheckEqual(plain.ReadAt(direct.data(), k64K, Offset(i)), int64_t{k64K}, "a plain read's length");
      // Comparing the first byte with i as well catches the case where both sides agree but read
      // the wrong file's bytes.
      BenchCheck(packed == direct && packed[0] == static_cast<char>(i), "packed and plain reads differ");
    }
  }
  ~ReadSet() {
    // The packed files are deleted in the destructor's body, hence before the pack they were
    // opened from, which is destroyed with the other members afterwards.
    for (QyPackedFile* f : files) delete f;
    std::filesystem::remove(path);
  }
  uint64_t Offset(std::size_t i) const { return dataStart + i * k64K; }

  std::vector<std::string> names;
  std::string path;
  QyPackFile pack;
  std::vector<QyPackedFile*> files;
  platform::PlatformFile plain;
  uint64_t dataStart = 0;
};

ReadSet& TheReadSet() {
  static ReadSet set;
  return set;
}

void BM_PackedRead64K(benchmark::State& state) {
  ReadSet& set = TheReadSet();
  std::vector<char> buffer(k64K);
  std::size_t i = 0;
  for (auto _ : state) {
    QyPackedFile* f = set.files[i++ % kReadFiles];
    // Each file comes round again every 64 iterations and was already read to its end by the set's
    // checks, so it has to be rewound before each read.
    f->Seek(0);
    uint32_t got = 0;
    f->Read(k64K, buffer.data(), &got);
    benchmark::DoNotOptimize(got);
  }
  // Counts a full 64 KiB per iteration; the constructor has checked that each file delivers that
  // much.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * k64K);
}
BENCHMARK(BM_PackedRead64K);

void BM_PlainPread64K(benchmark::State& state) {
  ReadSet& set = TheReadSet();
  std::vector<char> buffer(k64K);
  std::size_t i = 0;
  for (auto _ : state) {
    // The offset is passed with each call, so no seek is needed. The files are visited in the same
    // order as in BM_PackedRead64K.
    benchmark::DoNotOptimize(set.plain.ReadAt(buffer.data(), k64K, set.Offset(i++ % kReadFiles)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * k64K);
}
BENCHMARK(BM_PlainPread64K);

// ---- Strings -----------------------------------------------------------

// Copying a string whose characters live in a shared buffer: the engine's
// string against a shared pointer to a standard string. Both copies only
// count a reference. The copies are what is measured: clang-tidy's advice to
// avoid them is turned off on their lines.
const char* const kText32 = "Data\\Scenes\\Hall\\Object_0001.Qpc";  // 32 characters

void BM_QyStringCopy32(benchmark::State& state) {
  const QyString source(kText32);
  const QyString check(source);  // NOLINT(performance-unnecessary-copy-initialization)
  // Equal pointers show that the copy shares the characters rather than duplicating them, which is
  // what makes the comparison with a shared pointer fair.
  BenchCheck(check.GetText() == source.GetText() && std::strcmp(check.GetText(), kText32) == 0,
             "a string copy does not share the text");
  for (auto _ : state) {
    // The copy is destroyed at the end of each iteration, so the time covers both taking and
    // dropping a reference.
    QyString copy(source);  // NOLINT(performance-unnecessary-copy-initialization)
    benchmark::DoNotOptimize(copy.GetText());
  }
}
BENCHMARK(BM_QyStringCopy32);

void BM_SharedStdStringCopy32(benchmark::State& state) {
  const auto source = std::make_shared<const std::string>(kText32);
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::shared_ptr<const std::string> check(source);
  BenchCheck(check.get() == source.get() && *check == kText32,
             "a shared pointer copy does not share the text");
  for (auto _ : state) {
    std::shared_ptr<const std::string> copy(source);  // NOLINT(performance-unnecessary-copy-initialization)
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_SharedStdStringCopy32);

constexpr int kMillion = 1000000;

QyString AppendMillion() {
  QyString s;
  // Cycles through 'a' to 'p', so i = 17 gives 'b'. No zero byte occurs, which lets CheckMillion
  // compare the result as a C string. Nothing is reserved up front, so the cost of growing is part
  // of the measurement.
  for (int i = 0; i < kMillion; ++i) s.AppendChar(static_cast<char>('a' + (i & 15)));
  return s;
}

std::string PushBackMillion() {
  std::string s;
  for (int i = 0; i < kMillion; ++i) s.push_back(static_cast<char>('a' + (i & 15)));
  return s;
}

void CheckMillion() {
  // Both benchmarks call this, and the static makes whichever runs first do the comparison, once
  // and outside the timed loop.
  static const bool checked = [] {
    const QyString appended = AppendMillion();
    const std::string pushed = PushBackMillion();
    BenchCheck(appended.GetLength() == pushed.size() && pushed == appended.GetText(),
               "appended and pushed strings differ");
    return true;
  }();
  benchmark::DoNotOptimize(checked);
}

void BM_QyStringAppendCharMillion(benchmark::State& state) {
  CheckMillion();
  for (auto _ : state) {
    // Each iteration starts from an empty string and also pays for destroying the full one.
    QyString s = AppendMillion();
    benchmark::DoNotOptimize(s.GetText());
  }
}
BENCHMARK(BM_QyStringAppendCharMillion)->Unit(benchmark::kMillisecond);

void BM_StdStringPushBackMillion(benchmark::State& state) {
  CheckMillion();
  for (auto _ : state) {
    std::string s = PushBackMillion();
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_StdStringPushBackMillion)->Unit(benchmark::kMillisecond);

}  // namespace

// Expands to the program's main function, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
