// The framework's storage paths against plain baselines in the same run:
// - the named-data text reader and writer on a store of about 1 MB, against a
//   byte scan and a byte copy of the same text; the reader also on the same
//   kind of text and on an irregular hand-written one (comments, line
//   breaks of both kinds, signs, odd spacing, long strings, arrays), each
//   from 256 KB to 16 MB, where the bytes per second should stay flat;
// - a chunk lookup by identifier across 10,000 chunks, against a scan of
//   10,000 8-byte keys;
// - writing a 200-byte record through a saved-field table, against encoding
//   the same 50 little-endian words into a reserved vector.
// Before timing, each checks its answer: values read and the text written
// again, bytes scanned and copied, the chunk found, the record's bytes.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// The baseline's line count. memchr searches bytes: no terminator is involved.
std::size_t CountLines(const std::string& text) {
  // Counts line breaks, not lines: "a\nb" gives 1, because the unended last piece has no '\n'.
  // After each hit the loop steps one past it, so no break is counted twice. When the text ends in
  // '\n', p reaches end, the length left is 0 and memchr returns null, which stops the loop.
  std::size_t lines = 0;
  const char* end = text.data() + text.size();
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) {
    ++lines;
  }
  return lines;
}

// About 1 MB of text: blocks of integers, floats, strings, vectors, booleans
// and an array, as object lists and state variables look.
void FillStore(XQNamedDataStore& store) {
  // The 37 set names repeat, but the block number in the object name keeps every name distinct.
  // Each block adds 31 entries: five single values for each of six suffixes, then one array.
  for (int block = 0; std::string::size_type(block) < 960; ++block) {
    const std::string name =
        "objects/set" + std::to_string(block % 37) + "/object" + std::to_string(block) + ".txt";
    for (int i = 0; i < 6; ++i) {
      const std::string suffix = std::to_string(i);
      // Unique across blocks, since i stays below 1000: block 959 with i = 5 gives 959005. Numbers
      // up to 2^24 fit a float exactly and 0.125 is a power of two, so the product below loses
      // nothing: 959005 becomes 119875.625.
      const std::int32_t number = block * 1000 + i;
      const float real = static_cast<float>(number) * 0.125f;
      const float xyz[3] = {real, -real, 0.5f};
      const std::int32_t flag = i & 1;
      store.NewSingleValue(name.c_str(), ("count" + suffix).c_str(), XQ_NDT_INTEGER, &number);
      store.NewSingleValue(name.c_str(), ("speed" + suffix).c_str(), XQ_NDT_FLOAT, &real);
      store.NewSingleValue(name.c_str(), ("label" + suffix).c_str(), XQ_NDT_STRING, "a label of a few words");
      store.NewSingleValue(name.c_str(), ("place" + suffix).c_str(), XQ_NDT_VECTOR3, xyz);
      store.NewSingleValue(name.c_str(), ("ready" + suffix).c_str(), XQ_NDT_BOOLEAN, &flag);
    }
    const std::int32_t list[4] = {block, 2, 3, 4};
    store.NewArrayWithValues(name.c_str(), "list", XQ_NDT_INTEGER, 4, list, 0);
  }
}

// The string is built from pointer and length, so it needs no terminator, and it owns its bytes
// once the local stream is gone.
std::string WrittenText(XQNamedDataStore& store) {
  XQStreamGrowableMemory stream;
  store.TextWrite(stream);
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetSize());
}

// Filled by the initializer in StoreText(), so it holds 0 until that function has run once.
// CheckText calls StoreText() before comparing against it.
std::uint32_t g_storeValues = 0;

// The text is built on the first call and kept for the rest of the run, so the benchmarks share
// the same bytes and the returned reference stays valid. The store that produced it is gone by
// then; only its value count is kept.
const std::string& StoreText() {
  static const std::string text = [] {
    XQNamedDataStore store;
    FillStore(store);
    g_storeValues = store.GetNumValues();
    return WrittenText(store);
  }();
  return text;
}

// Read back, the text gives the store's values, and written again, the same
// text; the baselines count its lines and copy its bytes.
void CheckText() {
  // The initializer of a local static runs once, so the checks are made once however often the
  // benchmark functions are entered.
  static const bool checked = [] {
    const std::string& text = StoreText();
    XQNamedDataStore store;
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store.TextRead(stream);
    // Without this, a store that wrote nothing and read nothing would pass the next comparison as
    // 0 equal to 0.
    BenchCheck(g_storeValues > 0, "the store is empty");
    BenchCheckEqual(store.GetNumValues(), g_storeValues, "values read from the text");
    // Equal counts alone would not show a changed value or name; comparing the whole text does.
    BenchCheck(WrittenText(store) == text, "the text written again differs");
    BenchCheckEqual(CountLines(text), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
                    "lines counted");
    // The same Write call that BM_TextBaselineCopy times, checked here for its bytes.
    XQStreamGrowableMemory copy;
    copy.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    BenchCheck(std::string(reinterpret_cast<const char*>(copy.GetBuffer()), copy.GetSize()) == text,
               "the copied text differs");
    return true;
  }();
  benchmark::DoNotOptimize(checked);
}

void BM_TextBaselineLineCount(benchmark::State& state) {
  CheckText();
  const std::string& text = StoreText();
  for (auto _ : state) benchmark::DoNotOptimize(CountLines(text));
  // The library divides this total by the measured time to give bytes per second. Both factors are
  // widened to 64 bits before they are multiplied.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TextBaselineLineCount);

void BM_NamedDataTextRead(benchmark::State& state) {
  CheckText();
  const std::string& text = StoreText();
  // A new store for each pass, so that every read starts from empty. Its construction and
  // destruction therefore count in the time, as they do in ReadText.
  for (auto _ : state) {
    XQNamedDataStore store;
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store.TextRead(stream);
    benchmark::DoNotOptimize(store.GetNumValues());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NamedDataTextRead)->Unit(benchmark::kMillisecond);

// One hand-written block, as a person types a logic text: `#` stands for the
// block's number. Every block gives kIrregularValues values.
constexpr const char* kIrregularBlock =
    "/* Object # - written by hand, not by the store. */\r\n"
    "{logic\\chapter1/Door#.txt}\n"
    "  $$ the door's state\n"
    "\tI:OpenCount=   +12\n"
    "I :  closedTurns = -3   // a comment after a value\r\n"
    "\tF:\tswingSpeed=0.25\n"
    "F: weight = -1250.125\n\n"
    "  S: description = \"A heavy oak door with iron bands; it creaks when it opens, and a "
    "small brass plate above the lock reads 'Door #'.\"\n"
    "B:locked=TRUE  B: Hidden = FALSE\n"
    "V: hinge = [ 1.5 , -0.0 ,+2.75 ]\n"
    "H: key = \"00FF10A0\"\n"
    "I[3]: codes\n"
    "  [0] = 7 [1]=-8\n"
    "  [2] =    9\n"
    "S[2]:names /* two names */\n"
    "\t\t[0] = \"north\"\r\n"
    "\t\t[1] = \"door # of the hall\"\n"
    "V[2]: path\n"
    "  [0] = [0.0, 1.0, 2.0]\n"
    "  [1] = [ -3.5, 4.0, -5.25 ]\n"
    "{\\logic\\chapter1/Door#.txt}\r\n\n";
// Nine single values (OpenCount, closedTurns, swingSpeed, weight, description, locked, Hidden,
// hinge, key) and three arrays (codes, names, path). An array counts as one value whatever its
// length, so this number must change with any entry added to the block.
constexpr std::uint32_t kIrregularValues = 12;

// Texts of about `bytes` bytes: the generated store's kind, or the
// hand-written blocks numbered in turn.
std::string RegularText(std::size_t bytes) {
  XQNamedDataStore store;
  // FillStore's 960 blocks give StoreText(): as many more as the size asks.
  const int blocks = static_cast<int>(960 * bytes / StoreText().size()) + 1;
  // The block count multiplies before it divides, as a size below that of StoreText() would
  // otherwise give 0. If StoreText() had 1,000,000 bytes, 262144 would give 251 + 1 = 252 blocks.
  // The body follows FillStore's pattern, and the estimate rests on that: a change to one belongs
  // in the other.
  for (int block = 0; block < blocks; ++block) {
    const std::string name =
        "objects/set" + std::to_string(block % 37) + "/object" + std::to_string(block) + ".txt";
    for (int i = 0; i < 6; ++i) {
      const std::string suffix = std::to_string(i);
      const std::int32_t number = block * 1000 + i;
      const float real = static_cast<float>(number) * 0.125f;
      const float xyz[3] = {real, -real, 0.5f};
      const std::int32_t flag = i & 1;
      store.NewSingleValue(name.c_str(), ("count" + suffix).c_str(), XQ_NDT_INTEGER, &number);
      store.NewSingleValue(name.c_str(), ("speed" + suffix).c_str(), XQ_NDT_FLOAT, &real);
      store.NewSingleValue(name.c_str(), ("label" + suffix).c_str(), XQ_NDT_STRING, "a label of a few words");
      store.NewSingleValue(name.c_str(), ("place" + suffix).c_str(), XQ_NDT_VECTOR3, xyz);
      store.NewSingleValue(name.c_str(), ("ready" + suffix).c_str(), XQ_NDT_BOOLEAN, &flag);
    }
  }
  return WrittenText(store);
}

// Whole blocks are added until the size is reached, so the text may run past `bytes` by part of a
// block but is never cut inside one. That is what lets the caller expect exactly blocks *
// kIrregularValues values.
std::string IrregularText(std::size_t bytes, std::uint32_t& blocks) {
  std::string text;
  const std::string block = kIrregularBlock;
  blocks = 0;
  while (text.size() < bytes) {
    // The first block is number 0, and after the loop `blocks` is the count, so the last block's
    // number is blocks - 1.
    const std::string number = std::to_string(blocks++);
    // Every '#' in a block gets the same number, so the opening and closing names agree and no two
    // blocks share a name.
    for (const char c : block) {
      if (c == '#') {
        text += number;
      } else {
        text += c;
      }
    }
  }
  return text;
}

// Reads `text` once; the values read.
std::uint32_t ReadText(const std::string& text) {
  XQNamedDataStore store;
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);
  return store.GetNumValues();
}

void BM_NamedDataTextReadBySize(benchmark::State& state) {
  const std::string text = RegularText(static_cast<std::size_t>(state.range(0)));
  // Only asks that something was read; CheckText compares counts and text for this kind of data.
  BenchCheck(ReadText(text) > 0, "the regular text gave no values");
  for (auto _ : state) benchmark::DoNotOptimize(ReadText(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
// Each Arg is a run of its own and arrives as state.range(0): 256 << 10 is 262144 bytes, 16 << 20
// is 16777216.
BENCHMARK(BM_NamedDataTextReadBySize)
    ->Unit(benchmark::kMillisecond)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20);

void BM_NamedDataIrregularTextRead(benchmark::State& state) {
  std::uint32_t blocks = 0;
  const std::string text = IrregularText(static_cast<std::size_t>(state.range(0)), blocks);
  {
    // The inner scope destroys this store before the timed loop starts.
    XQNamedDataStore store;
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store.TextRead(stream);
    BenchCheckEqual(store.GetNumValues(), blocks * kIrregularValues, "values of the hand-written text");
    // The last block is looked up because a reader that stopped early or lost its place would miss
    // it. The doubled backslash is a single one in the name, as in the block's own text.
    const std::string last = "logic\\chapter1/Door" + std::to_string(blocks - 1) + ".txt";
    const XQNamedDataValue* weight = store.GetVar(last.c_str(), "weight", XQ_NDT_FLOAT);
    // -1250.125 and -5.25 are exact in binary, so comparing with == is sound here. The pointer is
    // tested first, since a null result must not be dereferenced.
    BenchCheck(weight && weight->GetFloat() == -1250.125f, "the last block's weight");
    const XQNamedDataValue* path = store.GetVar(last.c_str(), "path", XQ_NDT_VECTOR3);
    // Index 1 is the array's second vector, [ -3.5, 4.0, -5.25 ], and [2] its third component.
    BenchCheck(path && path->GetVector3(1)[2] == -5.25f, "the last block's path");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadText(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NamedDataIrregularTextRead)
    ->Unit(benchmark::kMillisecond)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20);

void BM_TextBaselineCopy(benchmark::State& state) {
  CheckText();
  const std::string& text = StoreText();
  for (auto _ : state) {
    // Starts empty in each pass, so the growth of the buffer is timed here just as in
    // BM_NamedDataTextWrite.
    XQStreamGrowableMemory stream;
    stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    benchmark::DoNotOptimize(stream.GetBuffer());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TextBaselineCopy);

void BM_NamedDataTextWrite(benchmark::State& state) {
  CheckText();
  const std::string& text = StoreText();
  XQNamedDataStore store;
  XQStreamMemory source(text.data(), static_cast<std::uint32_t>(text.size()));
  // The store is filled once, outside the timing. CheckText has shown that a store read from this
  // text writes the same text again, so text.size() is also the number of bytes written per pass.
  store.TextRead(source);
  for (auto _ : state) {
    XQStreamGrowableMemory stream;
    store.TextWrite(stream);
    benchmark::DoNotOptimize(stream.GetBuffer());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NamedDataTextWrite)->Unit(benchmark::kMillisecond);

constexpr int kChunks = 10000;

// A miss returns 0, the same as a hit in the first place; the caller's check asks for 9999, which
// only a real hit at the end can give.
std::size_t ScanKeys(const std::vector<std::uint64_t>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0x5F5F544547524154ull) return i;
  }
  return 0;
}

void BM_ChunkKeyBaselineScan(benchmark::State& state) {
  // The wanted key is only in the last place, so every scan has to pass all 10,000 entries.
  std::vector<std::uint64_t> keys(kChunks, 0x5F5F52454C4C4946ull);
  keys.back() = 0x5F5F544547524154ull;
  BenchCheckEqual(ScanKeys(keys), std::size_t{kChunks - 1}, "position of the key found");
  for (auto _ : state) {
    // Hands the array's address to the library's barrier, so the compiler cannot treat the keys as
    // known and work out the scan just once.
    benchmark::DoNotOptimize(keys.data());
    benchmark::DoNotOptimize(ScanKeys(keys));
  }
}
BENCHMARK(BM_ChunkKeyBaselineScan)->Unit(benchmark::kMicrosecond);

void BM_SaveImageFindChunkByIdent(benchmark::State& state) {
  XQSaveGame save(20);
  const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint32_t last = 0;
  for (int i = 0; i < kChunks; ++i) {
    // Only the last chunk carries the wanted identifier; the 9,999 before it share another.
    XQSaveGameChunkWriter writer(i + 1 == kChunks ? "TARGET__" : "FILLER__", 0);
    writer.GetDataBuffer().Assign(data, sizeof data);
    // Overwritten on each turn, so it ends as the number of the target chunk, which the check
    // below compares.
    last = save.AddChunk(writer);
  }
  // Built after every chunk has been added and before the loop, so only the lookup is timed.
  const XQSaveGameImage image(save);
  const XQSaveGameChunkId target("TARGET__", 0, 0);
  const XQSaveGameChunkHeader* found = image.FindChunk(nullptr, target, 0);
  BenchCheck(
      found != nullptr && std::memcmp(found->GetIdent(), "TARGET__", 8) == 0 && found->GetNumber() == last,
      "the image found another chunk than the last");
  for (auto _ : state) {
    benchmark::DoNotOptimize(image.FindChunk(nullptr, target, 0));
  }
}
BENCHMARK(BM_SaveImageFindChunkByIdent)->Unit(benchmark::kMicrosecond);

// A 200-byte record: 25 integer fields and an array of 25 floats.
struct Record {
// Each field defaults to its own number, RECORD_FIELD(7) giving `int m_field7 = 7`, so two fields
// written in the wrong order would show in the byte comparison.
#define RECORD_FIELD(n) int m_field##n = n
  RECORD_FIELD(0);
  RECORD_FIELD(1);
  RECORD_FIELD(2);
  RECORD_FIELD(3);
  RECORD_FIELD(4);
  RECORD_FIELD(5);
  RECORD_FIELD(6);
  RECORD_FIELD(7);
  RECORD_FIELD(8);
  RECORD_FIELD(9);
  RECORD_FIELD(10);
  RECORD_FIELD(11);
  RECORD_FIELD(12);
  RECORD_FIELD(13);
  RECORD_FIELD(14);
  RECORD_FIELD(15);
  RECORD_FIELD(16);
  RECORD_FIELD(17);
  RECORD_FIELD(18);
  RECORD_FIELD(19);
  RECORD_FIELD(20);
  RECORD_FIELD(21);
  RECORD_FIELD(22);
  RECORD_FIELD(23);
  RECORD_FIELD(24);
#undef RECORD_FIELD
  float m_weights[25] = {};

  // The table is a local static filled on the first call; the HasItems test keeps later calls from
  // adding the items again. The items are added in the order EncodeRecord writes the fields,
  // integers first and then the weights, which CheckRecord's comparison relies on.
  static XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Record>;
    static Items items(nullptr, "Record");
    if (!items.HasItems()) {
// RECORD_ITEM(7) adds &Record::m_field7 under the name "m_field7".
#define RECORD_ITEM(n) items.AddSingleItem<Items::TypeT<int>>(&Record::m_field##n, "m_field" #n, -1)
      RECORD_ITEM(0);
      RECORD_ITEM(1);
      RECORD_ITEM(2);
      RECORD_ITEM(3);
      RECORD_ITEM(4);
      RECORD_ITEM(5);
      RECORD_ITEM(6);
      RECORD_ITEM(7);
      RECORD_ITEM(8);
      RECORD_ITEM(9);
      RECORD_ITEM(10);
      RECORD_ITEM(11);
      RECORD_ITEM(12);
      RECORD_ITEM(13);
      RECORD_ITEM(14);
      RECORD_ITEM(15);
      RECORD_ITEM(16);
      RECORD_ITEM(17);
      RECORD_ITEM(18);
      RECORD_ITEM(19);
      RECORD_ITEM(20);
      RECORD_ITEM(21);
      RECORD_ITEM(22);
      RECORD_ITEM(23);
      RECORD_ITEM(24);
#undef RECORD_ITEM
      items.AddArrayItem<Items::TypeT<float>>(&Record::m_weights, "m_weights", -1);
    }
    return items;
  }
};

void EncodeRecord(const Record& record, std::vector<std::uint8_t>& out) {
  // clear() keeps the capacity, so a vector reserved by the caller is not allocated again on later
  // passes.
  out.clear();
  const int* fields = &record.m_field0;
  // 25 integers and then 25 floats, four bytes each: 200 bytes.
  for (int i = 0; i < 50; ++i) {
    std::uint32_t value;
    if (i < 25) {
      value = static_cast<std::uint32_t>(fields[i]);
    } else {
      // Copies the float's bits; a cast would convert the value instead. 0.5f has the bits
      // 0x3F000000, where a cast would give 0.
      std::memcpy(&value, &record.m_weights[i - 25], 4);
    }
    // Lowest byte first whatever the host's byte order: 7 becomes 07 00 00 00.
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
  }
}

// The saved-field table writes the record's 200 bytes as the plain encoding does.
void CheckRecord() {
  Record record;
  // The weights default to zero, which would hide a misplaced element; here they run from 0 to 12
  // in steps of 0.5.
  for (int i = 0; i < 25; ++i) record.m_weights[i] = static_cast<float>(i) * 0.5f;
  std::vector<std::uint8_t> plain;
  EncodeRecord(record, plain);
  XQSaveGame save(20);
  XQSaveGameChunkWriter writer("RECORD__", 0);
  Record::GetSaveItems().WriteToChunk(&record, XQSaveItemsWriteContext{&save, &writer});
  // The sizes are compared as well because memcmp looks at plain.size() bytes only and would not
  // notice extra ones after them.
  BenchCheckEqual(writer.GetDataBuffer().GetSize(), static_cast<std::uint32_t>(plain.size()), "record bytes");
  BenchCheck(std::memcmp(writer.GetDataBuffer().GetData(), plain.data(), plain.size()) == 0,
             "the written record differs from the plain encoding");
}

void BM_RecordBaselineEncode(benchmark::State& state) {
  CheckRecord();
  Record record;
  std::vector<std::uint8_t> out;
  // Room for the whole record, so the timed loop measures encoding and not allocation.
  out.reserve(200);
  for (auto _ : state) {
    EncodeRecord(record, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RecordBaselineEncode);

void BM_SaveItemsWriteRecord(benchmark::State& state) {
  CheckRecord();
  Record record;
  XQSaveGame save(20);
  XQSaveGameChunkWriter writer("RECORD__", 0);
  // Fetched before the loop, which also fills the table if needed, so neither the filling nor the
  // HasItems test is timed.
  XQSaveItems& items = Record::GetSaveItems();
  for (auto _ : state) {
    items.WriteToChunk(&record, XQSaveItemsWriteContext{&save, &writer});
    benchmark::DoNotOptimize(writer.GetDataBuffer().GetData());
  }
  state.counters["bytes"] = static_cast<double>(writer.GetDataBuffer().GetSize());
}
BENCHMARK(BM_SaveItemsWriteRecord);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace; it runs what the BENCHMARK lines
// above registered.
BENCHMARK_MAIN();
