#pragma once
// The classes a ramp or set-attribute node needs, registered for a test.

#include "engine/scene/QyRampManager.h"

/// Makes the ramp manager and registers the node bases and the eleven ramp
/// classes (so their attribute lists exist); clears the frame delta and the
/// pause flag. Empties the class registry at the end.
class RampWorld {
 public:
  RampWorld();
  ~RampWorld();
  RampWorld(const RampWorld&) = delete;
  RampWorld& operator=(const RampWorld&) = delete;

  QyRampManager manager;
};
