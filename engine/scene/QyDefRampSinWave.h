#pragma once
// The definition of a ramp sine-wave.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp sine-wave.
class QyDefRampSinWave : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampSinWave();

  QY_DECLARE_CLASS(QyDefRampSinWave);
};
