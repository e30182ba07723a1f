#pragma once
// A blend from one camera to another.

class XQSaveItems;

/// A camera transition record: how long the blend from one camera to the next
/// takes. Records of a set live in its camera-track file; the set camera
/// manager also keeps one of its own for blends asked for by the logic.
struct XQCameraTransitionData {
  /// The blend's duration in seconds.
  float time = 0.0f;

  /// The saved-field list "XQCameraTransitionData": "time" (float), 4 bytes.
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQCameraTransitionData) == 4);
