#pragma once
// The fixed orientation of a camera that does not track its target.

class XQSaveItems;

/// Pan, tilt and roll in radians: the optional field of a camera record whose
/// camera looks in a fixed direction.
struct XQCameraNonTrackerData {
  float pan = 0.0f;
  float tilt = 0.0f;
  float roll = 0.0f;

  /// The saved-field list "XQCameraNonTrackerData": "pan", "tilt", "roll"
  /// (floats), 12 bytes.
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQCameraNonTrackerData) == 12);
