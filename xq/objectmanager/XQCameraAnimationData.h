#pragma once
// The head of a camera-animation record of a set data file.

#include <cstdint>

#include "xq/maths/XQVector3.h"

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

/// One key of a camera animation, as stored after the head (32 bytes): the
/// hold flags, the position, the horizontal field of view and the three
/// stored angles a, b, c (the camera's pan is a - pi, its tilt -b, its roll
/// c). A hold bit set in a key keeps that component at the previous key's
/// value instead of moving towards this key's.
struct XQCameraAnimationKey {
  enum HoldBits : std::uint32_t {
    kHoldX = 0x1,
    kHoldY = 0x2,
    kHoldZ = 0x4,
    kHoldA = 0x8,
    kHoldB = 0x10,
    kHoldC = 0x20,
    kHoldFov = 0x40,
  };
  std::uint32_t holdFlags = 0;
  XQVector3 position{0.0f, 0.0f, 0.0f};
  float hfov = 0.0f;
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
};

static_assert(sizeof(XQCameraAnimationKey) == 32);
