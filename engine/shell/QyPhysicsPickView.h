#pragma once
// The physics debug dump's pick ray and text, from the mouse and the overlay.

#include <string>
#include <vector>

#include "engine/physics/QyPhysicsDebugView.h"

/// Gives the physics manager's debug dump what the physics layer cannot
/// reach: the ray through the mouse cursor (the first mouse's cursor in
/// virtual-screen units through the window manager's current window) and
/// the overlay's text output. The engine's start-up hands the one object
/// (`Get`) to the physics manager. Main thread only.
class QyPhysicsPickView : public QyPhysicsDebugView {
 public:
  /// The one view.
  static QyPhysicsPickView& Get();

  /// False without a mouse, a current window or a camera in it.
  bool GetPickRay(QyVector3& origin, QyVector3& direction) override;
  /// In colour 0x80808080 at the overlay's text margin (its cell width),
  /// from ten line heights above the bottom of the virtual screen down, one
  /// line height apart. Nothing without the overlay.
  void DrawLines(const std::vector<std::string>& lines) override;
};
