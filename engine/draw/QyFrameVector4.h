#pragma once
// A four-float value kept once per frame buffer, so that updating the next
// frame never changes what the frame being drawn reads.

#include <cstdint>

#include "engine/common/QyVector4.h"

/// Two copies of a four-float value, one per frame buffer. Writers store into
/// the copy of the frame being updated (`Set`); readers take the copy of the
/// frame being drawn (`Get`). Main thread only.
class QyFrameVector4 {
 public:
  QyFrameVector4() = default;
  /// Both copies hold `value`.
  explicit QyFrameVector4(const QyVector4& value) : m_aValues{value, value} {}

  /// Stores `value` into the copy of the frame being updated.
  void Set(const QyVector4& value);
  /// The copy of the frame being drawn.
  const QyVector4& Get() const;
  /// The copy of frame buffer `index` (0 or 1).
  const QyVector4& Get(std::uint32_t index) const { return m_aValues[index & 1u]; }

 private:
  QyVector4 m_aValues[2];
};
