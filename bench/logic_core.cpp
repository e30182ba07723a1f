// The logic core's hot paths against plain baselines in the same run:
// - the MD5 digest of a script array against summing its bytes;
// - decoding "code_block" lines by hand against the C library's "%2x" (the
//   decoder is checked against it on the same random lines first);
// - one scheduling pass over 300 game processes that each wait on a native
//   function, against calling each process's logic object directly.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/platform/XQTimer.h"
#include "xq/util/XQMD5.h"

namespace {

// The fixed seed gives the digest and its baseline the same bytes on every run; each byte is the
// low 8 bits of one 32-bit draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n) {
  std::mt19937 random(42);
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

void BM_MD5(benchmark::State& state) {
  // 1 << 20 is 1,048,576 bytes, filled before the loop so that generating them is not timed.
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

void BM_Baseline_ByteSum(benchmark::State& state) {
  const auto bytes = RandomBytes(1 << 20);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    // Unsigned arithmetic wraps modulo 2^32, so overflow over a megabyte is well defined.
    for (std::uint8_t b : bytes) sum = sum * 31u + b;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Baseline_ByteSum);

// 4,096 lines of 32 bytes each, "xx xx ...", digits in either case.
std::vector<std::string> CodeLines() {
  std::mt19937 random(7);
  const char* digits[2] = {"0123456789abcdef", "0123456789ABCDEF"};
  std::vector<std::string> lines(4096);
  for (auto& line : lines) {
    for (int i = 0; i < 32; ++i) {
      // The case is drawn once per byte, so both digits of a pair share it while a line mixes the
      // two.
      const char* set = digits[random() & 1];
      // No space before the first pair or after the last: a line is 32 * 2 + 31 = 95 characters.
      if (i) line += ' ';
      line += set[random() % 16];
      line += set[random() % 16];
    }
  }
  return lines;
}

// Counts characters of text, not decoded bytes: 4,096 * 95 = 389,120 per iteration, the unit of
// both decoders' throughput.
std::size_t TextSize(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size();
  return size;
}

// Steps three characters per byte, two digits and a space, so byte i is read at offset 3 * i and
// the last at 93. It stops at the first group that does not parse. No capacity is passed, so `out`
// must have room for a byte per group.
std::uint32_t ScanfLine(const std::string& line, std::uint8_t* out) {
  std::uint32_t count = 0;
  for (std::size_t at = 0; at < line.size(); at += 3) {
    unsigned value = 0;
    if (std::sscanf(line.c_str() + at, "%2x", &value) != 1) break;
    out[count++] = static_cast<std::uint8_t>(value);
  }
  return count;
}

void BM_CodeBlockDecode(benchmark::State& state) {
  const auto lines = CodeLines();
  std::uint8_t out[64];
  std::uint8_t expected[64];
  for (const auto& line : lines) {
    const std::uint32_t n = XQLogicCore::DecodeHexLine(line.c_str(), out, sizeof out);
    // The counts are compared first, so memcmp only looks at bytes that both decoders wrote.
    if (n != ScanfLine(line, expected) || std::memcmp(out, expected, n) != 0) {
      state.SkipWithError("decoder differs from sscanf");
      // SkipWithError only marks the run as failed; leaving the function is up to this return.
      return;
    }
  }
  for (auto _ : state) {
    for (const auto& line : lines)
      benchmark::DoNotOptimize(XQLogicCore::DecodeHexLine(line.c_str(), out, sizeof out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextSize(lines)));
}
BENCHMARK(BM_CodeBlockDecode);

void BM_Baseline_CodeBlockSscanf(benchmark::State& state) {
  const auto lines = CodeLines();
  std::uint8_t out[64];
  for (auto _ : state) {
    for (const auto& line : lines) benchmark::DoNotOptimize(ScanfLine(line, out));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TextSize(lines)));
}
BENCHMARK(BM_Baseline_CodeBlockSscanf);

// The platform time as the real timer reads it.
class SteadyTimer : public XQTimer {
 public:
  float GetTime() override {
    // The steady clock never runs backwards, and each call pays for a real clock read.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<float>(now).count();
  }
  void Reset() override {}
  void Resume() override {}
  void Pause() override {}
};

class BenchPlatform : public LogicTestPlatform {
 public:
  // The body runs after the base constructor, so this timer is the one that stays in `m_timer`.
  BenchPlatform() { m_timer = std::make_unique<SteadyTimer>(); }
};

constexpr int kProcesses = 300;

// A section of 300 running processes, each waiting on a native function.
struct WaitingSection {
  WaitingSection() {
    MemoryLogicCore& core = logic.Core();
    // Set before the first pass, so that the calls started there stay pending.
    core.objectsWait = true;
    core.SetSectionName("bench");
    std::string objects;
    for (int i = 0; i < kProcesses; ++i) {
      // Names differ, but every object has lob_type 1, the type of the one script below.
      const std::string name = "object" + std::to_string(i);
      objects += BlockText(name, "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = 1\r\n");
    }
    core.files["bench/object_list.txt"] = objects;
    const std::vector<unsigned char> code = ScriptAssembler().Call(0x1005, 0).Finish();
    core.files["bench/script_list.txt"] = BlockText(
        "t", "\tI:\tlob_type = 1\r\n" + CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end())));
    core.LoadObjectList();
    core.LoadScriptList();
    // Ids run from 1 to 300 inclusive, not from 0.
    for (std::uint32_t id = 1; id <= kProcesses; ++id) core.GetProcessById(id)->SetStatus(RS_RUNNING);
    // Starting the calls here, untimed, leaves the timed passes with processes that are already
    // waiting.
    core.RunGameProcesses();  // every process now waits in its call
  }
  // Declared before `logic`, so the platform is built first and destroyed last.
  BenchPlatform xqPlatform;
  MemoryLogic logic;
};

void BM_RunGameProcesses300Waiting(benchmark::State& state) {
  WaitingSection section;
  MemoryLogicCore& core = section.logic.Core();
  for (auto _ : state) core.RunGameProcesses();
  // The rate is iterations * 1e-6 per second, and inverting it gives microseconds per pass: 1,000
  // passes in 0.02 s make 0.001 / 0.02 = 0.05, inverted 20.
  state.counters["us_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunGameProcesses300Waiting);

void BM_Baseline_CallEachObject300(benchmark::State& state) {
  WaitingSection section;
  MemoryLogicCore& core = section.logic.Core();
  std::vector<XQLogicObject*> objects;
  // Looked up ahead of the loop, so that only the calls themselves are timed.
  for (std::uint32_t id = 1; id <= kProcesses; ++id) objects.push_back(core.GetLogicObjectById(id));
  for (auto _ : state) {
    for (XQLogicObject* object : objects) benchmark::DoNotOptimize(object->CallScriptFunction());
  }
  state.counters["us_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_CallEachObject300);

}  // namespace

// Outside the unnamed namespace because it defines main, which must be at global scope.
BENCHMARK_MAIN();
