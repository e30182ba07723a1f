#pragma once
// The part that begins every camera record of a set.

#include <cstdint>

#include "xq/maths/XQVector3.h"

class XQSaveItems;

/// The standard part of a camera record: the camera type (an index into the
/// set data's camera-type table), the position and the horizontal field of
/// view. Every camera record of a set data file begins with this layout.
struct XQCameraStdData {
  unsigned int type = 0;
  XQVector3 position{0.0f, 0.0f, 0.0f};
  float hfov = 0.0f;

  /// The saved-field list "XQCameraStdData": "type" (unsigned), "position"
  /// (vector), "hfov" (float), 20 bytes.
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQCameraStdData) == 20);
