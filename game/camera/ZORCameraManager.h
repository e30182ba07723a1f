#pragma once
// The game's camera manager.

#include <cstdint>

#include "xq/camera/XQCameraManagerForSets.h"

/// The game's set camera manager: the framework's manager of a set's
/// cameras, made by the game application as the application's camera
/// manager and updated once per logic sub-step. Which point the camera
/// follows (the player, a logic object or one of its bones) comes with the
/// game's camera targets. Main thread only.
class ZORCameraManager : public XQCameraManagerForSets {
 public:
  ZORCameraManager() = default;

  /// Places the camera for a sub-step of `dt` seconds: the framework
  /// manager's update and its answer.
  std::int32_t Update(float dt) override;
};
