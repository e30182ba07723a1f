#pragma once
// What the area and portal diagnostics need from the layers above the scene.

#include <cstdint>

#include "engine/common/QyVector3.h"

/// The cursor state bit that selects a line of the portal listing: the
/// mouse's middle button held.
inline constexpr std::uint32_t QY_SCENE_CURSOR_SELECT = 0x40;

/// The pick ray, the cursor and the screen text of the area and portal
/// diagnostics. The mouse and the overlay live above the scene layer, so the
/// engine's start-up hands the area and portal managers an implementation
/// (`QyAreaManager::SetDebugView`). Main thread only.
class QySceneDebugView {
 public:
  virtual ~QySceneDebugView() = default;

  /// The world ray through the mouse cursor in the current window; false
  /// when there is none.
  virtual bool GetPickRay(QyVector3& origin, QyVector3& direction) = 0;
  /// The cursor's y position and its state word (the mouse's held buttons,
  /// `QY_SCENE_CURSOR_SELECT` among them); false without a mouse.
  virtual bool GetCursor(float& y, std::uint32_t& state) = 0;
  /// Draws one line of text with its top-left corner at (x, y) of the
  /// virtual screen in `colour` (ARGB).
  virtual void DrawText(float x, float y, std::uint32_t colour, const char* text) = 0;
  /// The height of a line of text.
  virtual float GetLineStep() = 0;
};
