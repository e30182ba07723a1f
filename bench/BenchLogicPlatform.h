#pragma once
// The logic test platform with the real clock, for benchmarks that time
// waits and steps against the platform time.

#include <chrono>
#include <memory>

#include "tests/support/MemoryLogic.h"
#include "xq/platform/XQTimer.h"

/// The platform time as the real timer reads it.
class SteadyTimer : public XQTimer {
 public:
  float GetTime() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<float>(now).count();
  }
  void Reset() override {}
  void Resume() override {}
  void Pause() override {}
};

/// `LogicTestPlatform` whose timer is the steady clock.
class BenchPlatform : public LogicTestPlatform {
 public:
  BenchPlatform() { m_timer = std::make_unique<SteadyTimer>(); }
};
