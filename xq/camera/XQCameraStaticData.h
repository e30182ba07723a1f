#pragma once
// A static camera: a standard camera record with a fixed orientation.

#include "xq/camera/XQCameraNonTrackerData.h"
#include "xq/camera/XQCameraStdData.h"

class XQSaveItems;

/// A static camera record: the standard part followed by its orientation.
struct XQCameraStaticData {
  XQCameraStdData sd;
  XQCameraNonTrackerData ntd;

  /// The saved-field list "XQCameraStaticData": "sd" then "ntd", 32 bytes.
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQCameraStaticData) == 32);
