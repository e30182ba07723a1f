#pragma once
// An input whose value the program sets itself.

#include "xq/input/XQInput.h"

/// An input without a device, over the range (-1, 1): its raw value, 0 at
/// start, runs from -1 (the minimum) to 1 (the maximum).
class XQInputNoHardware : public XQInput {
 public:
  explicit XQInputNoHardware(const char* name) : XQInput(name, -1.0f, 1.0f) {}

  /// min + (raw + 1) / 2 * (max - min).
  float GetValue() override;
  /// Active while the raw value is not 0.
  bool IsActive(bool newlyOnly) override { return Report(m_raw != 0.0f, newlyOnly); }
  /// raw = (value - min) / (max - min) * 2 - 1.
  void SetRaw(float value) override;

  float GetRaw() const { return m_raw; }

 private:
  float m_raw = 0.0f;
};
