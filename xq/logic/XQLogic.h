#pragma once
// The logic module: the logic core and the logic clock.

#include <cstdint>
#include <memory>

class XQLogicCore;
class XQRandomMersenneTwister;

/// The global logic clock in seconds: the sum of all logic time steps.
/// Saved times are stored relative to it.
extern float g_logicClock;

/// The logic module. `Init` makes it and its core the ones that logic objects
/// reach (`XQLogicObject::GetLogic`, `XQLogicObject::GetLogicCore`);
/// destroying it takes that back.
class XQLogic {
 public:
  /// Makes the random generator, seeded with the engine clock's tick count
  /// (0 without a clock).
  XQLogic();
  virtual ~XQLogic();
  XQLogic(const XQLogic&) = delete;
  XQLogic& operator=(const XQLogic&) = delete;

  /// Makes this module and its core the ones logic objects reach.
  void Init();

  /// The module's core. Asserts "m_ptrCore".
  XQLogicCore* GetCore() const;

  /// `g_logicClock`.
  float GetLogicClock() const { return g_logicClock; }

  /// The time step of the last logic update, seconds.
  float GetLastTimeStep() const { return m_lastTimeStep; }
  /// With a step: it becomes the last time step and the clock advances by it.
  void AdvanceClock(const float* timeStep);

  /// A random integer from `low` to `high` inclusive from the module's
  /// generator; the most negative 32-bit integer when `high` < `low`.
  std::int32_t GetRandomInteger(std::int32_t low, std::int32_t high);

 protected:
  XQLogicCore* m_ptrCore = nullptr;
  float m_lastTimeStep = 0.0f;
  std::unique_ptr<XQRandomMersenneTwister> m_ptrRandomGenerator;
};
