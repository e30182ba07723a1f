#pragma once
// The runtime random ramp, with its optional damped walk.

#include <cstdint>

#include "engine/scene/QySgRamp.h"

/// A runtime ramp of a random definition. With DampenRandom its values are a
/// walk: each evaluation adds AccumMultiplier x (2r - 1) for the definition's
/// random value r (output mapping skipped) to an accumulator clamped to 0..1,
/// and answers the accumulator (mapped to the definition's output range
/// unless skipped). Every evaluation advances the walk. Reset puts the
/// accumulator back to 0.5.
class QySgRampRandom : public QySgRamp {
 public:
  QySgRampRandom();

  /// "DampenRandom", "AccumMultiplier" and the icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRampRandom);

  /// Accumulator 0.5, then the ramp's reset.
  int Reset() override;
  float EvaluateInput(float x, int inputIsNormalised, int skipOutputMapping) override;

  bool GetDampenRandom() const { return (m_uiDampen & 1u) != 0; }
  void SetDampenRandom(bool on) { m_uiDampen = on ? 1u : 0u; }
  float GetAccumMultiplier() const { return m_fAccumMultiplier; }
  void SetAccumMultiplier(float value) { m_fAccumMultiplier = value; }
  float GetAccumulator() const { return m_fAccumulator; }

 private:
  std::uint32_t m_uiDampen = 0;
  float m_fAccumMultiplier = 1.0f;
  float m_fAccumulator = 0.5f;
};
