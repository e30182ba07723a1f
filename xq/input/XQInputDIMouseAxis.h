#pragma once
// A mouse axis as a named input.

#include <cstdint>

#include "xq/input/XQInput.h"

/// The movement of a mouse axis at the last update, over the range (-1, 1);
/// its value is the movement itself, not limited to the range. The offset
/// names the axis in the mouse state: 0 x, 4 y, 8 the wheel, -1 none (never
/// moves).
class XQInputDIMouseAxis : public XQInput {
 public:
  XQInputDIMouseAxis(const char* name, std::int32_t offset) : XQInput(name, -1.0f, 1.0f), m_offset(offset) {}

  float GetValue() override { return static_cast<float>(m_movement); }
  bool IsActive(bool newlyOnly) override { return Report(m_movement != 0, newlyOnly); }
  /// The movement becomes the value's whole number (toward zero).
  void SetRaw(float value) override;

  std::int32_t GetOffset() const { return m_offset; }
  std::int32_t GetMovement() const { return m_movement; }
  /// Set by the mouse controller at each update.
  void SetMovement(std::int32_t movement) { m_movement = movement; }

 private:
  std::int32_t m_offset;
  std::int32_t m_movement = 0;
};
