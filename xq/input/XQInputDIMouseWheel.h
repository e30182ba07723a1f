#pragma once
// The mouse wheel as a named input.

#include <cstdint>

#include "xq/input/XQInput.h"

/// The wheel's movement at the last update, over the range (-1, 1); its
/// value is the movement in notches (movement / granularity).
class XQInputDIMouseWheel : public XQInput {
 public:
  XQInputDIMouseWheel(const char* name, std::int32_t offset, std::uint32_t granularity)
      : XQInput(name, -1.0f, 1.0f), m_offset(offset), m_granularity(granularity) {}

  /// Movement / granularity; 0 for a wheel that reported a granularity of 0.
  float GetValue() override;
  bool IsActive(bool newlyOnly) override { return Report(m_movement != 0, newlyOnly); }
  /// The movement becomes the whole number of value x granularity.
  void SetRaw(float value) override;

  std::int32_t GetOffset() const { return m_offset; }
  std::uint32_t GetGranularity() const { return m_granularity; }
  std::int32_t GetMovement() const { return m_movement; }
  /// Set by the mouse controller at each update.
  void SetMovement(std::int32_t movement) { m_movement = movement; }

 private:
  std::int32_t m_offset;
  std::uint32_t m_granularity;
  std::int32_t m_movement = 0;
};
