#pragma once
// The area and portal diagnostics' pick ray, cursor and text, from the mouse
// and the overlay.

#include "engine/scene/QySceneDebugView.h"

/// Gives the area and portal managers' diagnostics what the scene layer
/// cannot reach: the ray through the mouse cursor (as the physics debug
/// dump takes it), the cursor's y position and the overlay's text. The
/// engine's start-up hands the one object (`Get`) to the area manager.
/// Main thread only.
class QyScenePickView : public QySceneDebugView {
 public:
  /// The one view.
  static QyScenePickView& Get();

  bool GetPickRay(QyVector3& origin, QyVector3& direction) override;
  /// The first mouse's y in virtual-screen units and the buttons it holds
  /// (the middle button is `QY_SCENE_CURSOR_SELECT`). False without a mouse.
  bool GetCursor(float& y, std::uint32_t& state) override;
  /// Through the overlay's 2D text; nothing without the overlay.
  void DrawText(float x, float y, std::uint32_t colour, const char* text) override;
  /// The overlay's cell height (16 without the overlay).
  float GetLineStep() override;
};
