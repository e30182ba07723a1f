#pragma once
// The sine-wave ramp curve.

#include "engine/scene/QyDefRamp.h"

/// The sine wave c = (sin(2 pi x Frequency x w + 2 pi x Phase) + 1) x 0.5 of
/// the wrapped parameter w, 2 pi taken as the float 6.2831855 and each product
/// rounded to float; repeat-with-offset adds (c(1) - c(0)) x the cycle count.
/// Frequency and Phase are in cycles, stored with the definition (no
/// attributes). Curve type name "QyDefRampSinWave".
class QyDefRampSinWave : public QyDefRamp {
 public:
  /// Frequency 1, phase 0.
  QyDefRampSinWave();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRampSinWave);

  float Curve(float t) override;

  float GetFrequency() const { return m_fFrequency; }
  void SetFrequency(float cycles) { m_fFrequency = cycles; }
  float GetPhase() const { return m_fPhase; }
  void SetPhase(float cycles) { m_fPhase = cycles; }

 private:
  // The wave at a parameter already in range.
  float Wave(float w) const;

  float m_fFrequency = 1.0f;
  float m_fPhase = 0.0f;
};
