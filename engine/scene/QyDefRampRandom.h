#pragma once
// The random ramp curve.

#include "engine/scene/QyDefRamp.h"

/// The random curve: every evaluation gives (n mod 1000) x 0.001 for the next
/// output n of the process-wide `QyMTRand`; t is ignored. Constructing one
/// (the class prototype included) re-seeds the engine's shared 15-bit
/// generator with the clock manager's delta in whole seconds. Its instances
/// are `QySgRampRandom`. Curve type name "QyRampRamdom".
class QyDefRampRandom : public QyDefRamp {
 public:
  QyDefRampRandom();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRampRandom);

  /// A `QySgRampRandom`, taking the attribute name and transition time as
  /// every ramp does.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  float Curve(float t) override;
};
