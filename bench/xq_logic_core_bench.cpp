// The logic core's hot paths against plain baselines in the same run:
// - the MD5 digest of a script array against a plain textbook MD5;
// - decoding "code_block" lines by hand against the C library's "%2x";
// - one scheduling pass over 300 game processes that each wait on a native
//   function, against calling each process's logic object directly.
// Before timing, both sides are checked to give the same answer (digest,
// bytes decoded, processes visited).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "bench/BenchLogicPlatform.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/platform/XQTimer.h"
#include "xq/util/XQMD5.h"

namespace {

// Times three pairs of a hot path and its baseline, where both members of a pair build the same
// input for themselves. The generators use fixed seeds, so the digest pair hashes the same bytes
// and the decoding pair reads the same lines. Each benchmark prepares its input, runs its check
// and only then enters the timed loop, so neither setup nor checking is counted. The scheduling
// pair works on a WaitingSection whose native calls stay pending, which lets one pass follow
// another without resetting anything. This helper keeps the low byte of each draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n) {
  std::mt19937 random(42);
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// MD5 as its definition states it, one 64-byte block at a time, with the
// sine table computed.
class PlainMD5 {
 public:
  PlainMD5() {
    // Entry i comes from the sine of i + 1 in radians, scaled by 2^32. For i = 0, sin(1) is about
    // 0.84147, which gives 0xd76aa478.
    for (int i = 0; i < 64; ++i)
      m_k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
  }

  void Digest(const std::uint8_t* data, std::size_t size, std::uint8_t digest[16]) const {
    std::uint32_t h[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::size_t at = 0;
    for (; at + 64 <= size; at += 64) Block(data + at, h);
    // The tail, the 0x80 byte, zeros and the length in bits.
    std::uint8_t last[128] = {};
    // After the loop fewer than 64 bytes remain, so rest is 0 to 63 and the tail always fits the
    // buffer with its padding.
    const std::size_t rest = size - at;
    std::memcpy(last, data + at, rest);
    last[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the tail. With rest = 55 they just
    // fill one block (55 + 9 = 64); with rest = 56 they spill over and a second block is needed.
    const std::size_t total = rest + 9 <= 64 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    // The length goes out low byte first into the last 8 bytes of the final block. A 3-byte
    // message gives 24 bits, so the first of them is 0x18 and the others are 0.
    for (int i = 0; i < 8; ++i) last[total - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t b = 0; b < total; b += 64) Block(last + b, h);
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (8 * (i % 4)));
  }

 private:
  // Mixes one 64-byte block into the four state words. It keeps nothing between calls except h, so
  // the blocks must be given in message order.
  void Block(const std::uint8_t* block, std::uint32_t h[4]) const {
    static const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      // Words are read low byte first whatever the host's byte order. The top byte is cast before
      // its shift because, as an int, a value of 0x80 or more moved up by 24 would not fit.
      m[i] = block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 |
             static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      // Picks the message word for the step. Each group of 16 steps uses all 16 words once, in its
      // own order: steps 16, 17 and 18 take words 1, 6 and 11.
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The sum needs the old a and the f made from the old b, c and d, so it is taken before the
      // four variables rotate.
      const std::uint32_t sum = a + f + m_k[i] + m[g];
      const int s = kShift[i / 16][i % 4];
      a = d;
      d = c;
      c = b;
      // A left rotation by s added to b, which still holds its old value here. The shifts in the
      // table run from 4 to 23, so neither s nor 32 - s reaches 32, where a shift would be
      // undefined.
      b += sum << s | sum >> (32 - s);
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }

  std::uint32_t m_k[64];
};

// Both digests agree on the benchmark's bytes and on lengths around the
// padding's edges.
void CheckDigests() {
  // The library may call a benchmark function several times while it settles on an iteration
  // count. The static makes the comparison run once for both digest benchmarks.
  static const bool checked = [] {
    const PlainMD5 plain;
    const auto bytes = RandomBytes(1 << 20);
    // 55 and 119 leave a tail of 55 bytes, the longest that pads into one block; 56 is the first
    // that needs two. 64 leaves no tail, so its last block is padding alone, and 0 reads no data
    // at all.
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{55}, std::size_t{56},
                                   std::size_t{64}, std::size_t{119}, std::size_t{1} << 20}) {
      std::uint8_t digest[16];
      std::uint8_t expected[16];
      XQMD5::Digest(bytes.data(), size, digest);
      plain.Digest(bytes.data(), size, expected);
      BenchCheck(std::memcmp(digest, expected, 16) == 0, "MD5 digests differ");
    }
    return true;
  }();
  benchmark::DoNotOptimize(checked);
}

void BM_MD5(benchmark::State& state) {
  CheckDigests();
  const auto bytes = RandomBytes(1 << 20);
  std::uint8_t digest[16];
  for (auto _ : state) {
    XQMD5::Digest(bytes.data(), bytes.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MD5);

void BM_Baseline_PlainMD5(benchmark::State& state) {
  CheckDigests();
  const PlainMD5 plain;
  const auto bytes = RandomBytes(1 << 20);
  std::uint8_t digest[16];
  for (auto _ : state) {
    plain.Digest(bytes.data(), bytes.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Baseline_PlainMD5);

// 4,096 lines of 32 bytes each, "xx xx ...", digits in either case.
std::vector<std::string> CodeLines() {
  std::mt19937 random(7);
  const char* digits[2] = {"0123456789abcdef", "0123456789ABCDEF"};
  std::vector<std::string> lines(4096);
  for (auto& line : lines) {
    for (int i = 0; i < 32; ++i) {
      // The case is drawn once per byte, so both digits of a pair come from the same set. A
      // finished line has 32 * 2 digits and 31 spaces, 95 characters.
      const char* set = digits[random() & 1];
      if (i) line += ' ';
      line += set[random() % 16];
      line += set[random() % 16];
    }
  }
  return lines;
}

// Counts characters of text, not decoded bytes, so both decoders report their speed by the input
// they read: 4,096 * 95 = 389,120 bytes an iteration.
std::size_t TextSize(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size();
  return size;
}

// Steps 3 characters at a time, two digits and a space, and stops at the first place that holds no
// hex number. A 95-character line is read at 0, 3 and so on up to 93, giving 32 bytes. The output
// size is not checked, so out must have room for one byte per step.
std::uint32_t ScanfLine(const std::string& line, std::uint8_t* out) {
  std::uint32_t count = 0;
  for (std::size_t at = 0; at < line.size(); at += 3) {
    unsigned value = 0;
    if (std::sscanf(line.c_str() + at, "%2x", &value) != 1) break;
    out[count++] = static_cast<std::uint8_t>(value);
  }
  return count;
}

// The decoder gives the bytes sscanf gives on every line.
void CheckDecoder(const std::vector<std::string>& lines) {
  std::uint8_t out[64];
  std::uint8_t expected[64];
  for (const auto& line : lines) {
    const std::uint32_t n = XQLogicCore::DecodeHexLine(line.c_str(), out, sizeof out);
    BenchCheckEqual(n, ScanfLine(line, expected), "bytes decoded from a line");
    // The count is tested first, so memcmp compares only bytes that both decoders have written.
    BenchCheck(n == 32 && std::memcmp(out, expected, n) == 0, "decoder differs from sscanf");
  }
}

void BM_CodeBlockDecode(benchmark::State& state) {
  const auto lines = CodeLines();
  CheckDecoder(lines);
  std::uint8_t out[64];
  for (auto _ : state) {
    for (const auto& line : lines)
      benchmark::DoNotOptimize(XQLogicCore::DecodeHexLine(line.c_str(), out, sizeof out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextSize(lines)));
}
BENCHMARK(BM_CodeBlockDecode);

void BM_Baseline_CodeBlockSscanf(benchmark::State& state) {
  const auto lines = CodeLines();
  CheckDecoder(lines);
  std::uint8_t out[64];
  for (auto _ : state) {
    for (const auto& line : lines) benchmark::DoNotOptimize(ScanfLine(line, out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextSize(lines)));
}
BENCHMARK(BM_Baseline_CodeBlockSscanf);

constexpr int kProcesses = 300;

// A section of 300 running processes, each waiting on a native function.
struct WaitingSection {
  WaitingSection() {
    MemoryLogicCore& core = logic.Core();
    core.objectsWait = true;
    core.SetSectionName("bench");
    std::string objects;
    for (int i = 0; i < kProcesses; ++i) {
      const std::string name = "object" + std::to_string(i);
      // Each object carries lob_type 1, the same number as the single script block below.
      objects += BlockText(name, "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = 1\r\n");
    }
    core.files["bench/object_list.txt"] = objects;
    const std::vector<unsigned char> code = ScriptAssembler().Call(0x1005, 0).Finish();
    core.files["bench/script_list.txt"] = BlockText(
        "t", "\tI:\tlob_type = 1\r\n" + CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end())));
    core.LoadObjectList();
    core.LoadScriptList();
    // Process ids run from 1, not 0, here and in the loops below.
    for (std::uint32_t id = 1; id <= kProcesses; ++id) core.GetProcessById(id)->SetStatus(RS_RUNNING);
    core.RunGameProcesses();  // every process now waits in its call
  }
  // Declared before the logic so that it is constructed first and destroyed last.
  BenchPlatform xqPlatform;
  MemoryLogic logic;
};

// Native calls made on the section's objects so far.
int WaitingCalls(MemoryLogicCore& core) {
  int calls = 0;
  for (std::uint32_t id = 1; id <= kProcesses; ++id)
    calls += static_cast<MemoryLogicObject*>(core.GetLogicObjectById(id))->waitingCalls;
  return calls;
}

void BM_RunGameProcesses300Waiting(benchmark::State& state) {
  WaitingSection section;
  MemoryLogicCore& core = section.logic.Core();
  const int before = WaitingCalls(core);
  core.RunGameProcesses();
  BenchCheckEqual(WaitingCalls(core) - before, kProcesses, "processes visited by a pass");
  for (auto _ : state) core.RunGameProcesses();
  // The rate is iterations * 1e-6 divided by the measured seconds, and inverting it leaves
  // microseconds per pass. For example, 2,000 passes in 0.01 s give 0.002 / 0.01 = 0.2, inverted
  // to 5.
  state.counters["us_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunGameProcesses300Waiting);

void BM_Baseline_CallEachObject300(benchmark::State& state) {
  WaitingSection section;
  MemoryLogicCore& core = section.logic.Core();
  // The pointers are collected once, before timing, so the baseline pays for the calls but not for
  // finding the objects by id.
  std::vector<XQLogicObject*> objects;
  for (std::uint32_t id = 1; id <= kProcesses; ++id) objects.push_back(core.GetLogicObjectById(id));
  const int before = WaitingCalls(core);
  for (XQLogicObject* object : objects)
    BenchCheckEqual(object->CallScriptFunction(), 0, "a waiting call completed");
  BenchCheckEqual(WaitingCalls(core) - before, kProcesses, "objects called");
  for (auto _ : state) {
    for (XQLogicObject* object : objects) benchmark::DoNotOptimize(object->CallScriptFunction());
  }
  state.counters["us_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_CallEachObject300);

}  // namespace

BENCHMARK_MAIN();
