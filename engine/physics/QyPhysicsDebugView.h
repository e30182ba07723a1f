#pragma once
// What the physics manager's debug dump needs from the layers above it.

#include <string>
#include <vector>

#include "engine/common/QyVector3.h"

/// The pick ray and the text output of the physics debug dump. The cursor
/// and the overlay's text live above the physics layer, so the engine's
/// start-up hands the manager an implementation (`QyPhysicsManager::SetDebugView`).
/// Main thread only.
class QyPhysicsDebugView {
 public:
  virtual ~QyPhysicsDebugView() = default;

  /// The world ray through the mouse cursor in the current window; false
  /// when there is none (no mouse, window or camera).
  virtual bool GetPickRay(QyVector3& origin, QyVector3& direction) = 0;
  /// Shows the dump's lines in order, one line height apart; an empty line
  /// keeps its place and shows nothing.
  virtual void DrawLines(const std::vector<std::string>& lines) = 0;
};
