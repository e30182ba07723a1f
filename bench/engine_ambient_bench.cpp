// The ambient-device layer: writing a time into a document against one
// bounded snprintf of the same four integers, and a whole device cycle
// (64 scene lights, 16 object records, all 18 devices changed) sent to the
// recording runtime. The cycle has no plain baseline; nothing here is hot
// (one cycle per half second).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchCheck.h"
#include "engine/ambient/amBXLite.h"
#include "tests/support/TestPlatform.h"

namespace {

// 1 * 3600 + 2 * 60 + 3.25 seconds. The quarter second is exact in a float, so the expected 25
// hundredths do not depend on rounding.
constexpr float kTime = 3723.25f;  // +1:2:3.25

// Four ints of at most 11 characters each, plus the punctuation, fit in 64 bytes, so n is the full
// length and never a truncated one.
std::string Baseline(int hours, int minutes, int seconds, int hundredths) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "+%i:%i:%i.%i", hours, minutes, seconds, hundredths);
  return std::string(buffer, static_cast<std::size_t>(n));
}

void BM_AppendTime(benchmark::State& state) {
  std::string text;
  amBXL_AppendTime(kTime, text);
  BenchCheckEqual(text, Baseline(1, 2, 3, 25), "time text");
  // A mutable copy, so that DoNotOptimize can make the compiler treat the value as unknown in each
  // pass instead of folding the constant.
  float seconds = kTime;
  for (auto _ : state) {
    text.clear();
    benchmark::DoNotOptimize(seconds);
    amBXL_AppendTime(seconds, text);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_AppendTime);

// The fields arrive already split, so this times the formatting alone, without breaking a float
// into hours, minutes and seconds.
void BM_AppendTimeBaselineSnprintf(benchmark::State& state) {
  int fields[4] = {1, 2, 3, 25};
  char buffer[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(fields);
    const int n =
        std::snprintf(buffer, sizeof buffer, "+%i:%i:%i.%i", fields[0], fields[1], fields[2], fields[3]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_AppendTimeBaselineSnprintf);

// The search resumes one character after each hit, so overlapping matches would count too;
// "<retract>" cannot overlap itself.
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// One cycle: 64 scene lights refilled, 16 object records, every device moved.
void Cycle(int round) {
  // Odd rounds use 0.6 and even ones 0.2, a step far above the 0.01 thresholds set by the caller,
  // so successive cycles always carry new levels.
  const float level = (round % 2) ? 0.6f : 0.2f;
  amBXL_ResetLightRecords();
  for (int i = 0; i < 64; ++i) {
    amBXL_Object* light = amBXL_AcquireLightRecord();
    light->category = AMBXL_CAT_LIGHT;
    light->type = (i % 3 == 0) ? AMBXL_FALLOFF_AMB : (1u << 8) | AMBXL_FALLOFF_PNT;
    // An 8 by 8 grid with x and z from -4 to 3: light 19 stands at x = 3 - 4 = -1, z = 2 - 4 = -2.
    light->position = QyVector3(static_cast<float>(i % 8) - 4.0f, 1.0f, static_cast<float>(i / 8) - 4.0f);
    light->values[0] = level / 16.0f;
    light->values[1] = level / 32.0f;
    light->values[2] = level / 64.0f;
  }
  amBXL_SetLightColourOffset(level, level, level);
  const amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  for (std::uint32_t slot : pool.order) pool.slots[slot].record->values[0] = level;
  amBXL_SendUpdate();
}

void BM_DeviceCycle(benchmark::State& state) {
  TestPlatform platform;
  platform::CurrentPlatformScope current(platform);
  TestAmbientRuntime& runtime = platform.scriptedAmbientRuntime();
  // The ambient state is global and the library may run this function several times, so each run
  // starts and ends with a reset.
  amBXL_ResetForTests();
  runtime.ScriptReady();
  BenchCheck(amBXL_Init() == 1, "connected to the recording runtime");
  amBXL_SetLightThreshold(0.01f);
  amBXL_SetFanThreshold(0.01f);
  amBXL_SetActive(1);
  for (int i = 0; i < 16; ++i) {
    amBXL_Object* record = amBXL_GetObject(amBXL_CreateObject());
    record->category = AMBXL_CAT_WIND;
    record->type = AMBXL_FALLOFF_AMB;
  }
  // Drops what was recorded during set-up, so that the count below sees only the one cycle.
  runtime.ClearRecords();
  Cycle(1);
  BenchCheck(runtime.documents().size() == 1, "one update document");
  BenchCheckEqual(Count(runtime.documents()[0], "<retract>"), std::size_t{18}, "devices in the update");
  // The check used round 1, so starting at 0 makes the first timed cycle change the level as well.
  int round = 0;
  for (auto _ : state) {
    Cycle(round++);
    // Keeps the recorded documents from piling up over the iterations; its cost is part of the
    // measured time.
    runtime.ClearRecords();
  }
  amBXL_ResetForTests();
}
BENCHMARK(BM_DeviceCycle);

}  // namespace

BENCHMARK_MAIN();
