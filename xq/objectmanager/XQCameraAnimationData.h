#pragma once
// The head of a camera-animation record of a set data file.

#include <cstdint>

/// A camera animation of a set: the record in the set data image, which the
/// set's camera animations point at. Only its fixed head is declared here:
/// the key rate and the key count; the keys and the name follow it in the
/// image.
struct XQCameraAnimationData {
  std::uint32_t unused0 = 0;
  /// Keys per second.
  float keyRate = 0.0f;
  std::uint16_t unused8 = 0;
  std::uint16_t numKeys = 0;
};

static_assert(sizeof(XQCameraAnimationData) == 12);
