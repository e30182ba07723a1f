#pragma once
// The framed, draggable, resizable base of the overlay's windows.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/render/QySgWindowNode.h"

/// Node flag of an overlay window that is highlighted (it took the last
/// press of the left button).
inline constexpr std::uint32_t QY_ROS_WINDOW_HIGHLIGHT = 0x400000;

/// Drag modes of an overlay window.
enum : std::uint32_t {
  QY_ROS_DRAG_MOVE = 1,
  QY_ROS_DRAG_HEIGHT = 2,
  QY_ROS_DRAG_WIDTH = 4,
};

/// An overlay window with a frame drawn in the overlay font: a title bar
/// with the window's name and a close box, edges all round. The left button
/// moves it by its title bar and resizes it by its right and bottom edges;
/// a press in the close box hides it.
///
/// The overlay manager routes the mouse to it (`OnMousePress`,
/// `OnMouseDrag`, `OnMouseRelease`, `OnSecondPress`, each with the cursor
/// in virtual-screen units) and draws it in debug mode. Its contents are
/// laid out in the whole virtual screen (W x H) and scaled into its
/// rectangle. It reports the class of `QySgWindowNode` and draws no debug
/// view. Main thread only.
class QyRosSgWindowNode : public QySgWindowNode {
 public:
  /// Glyphs in each frame string.
  static constexpr std::uint32_t FRAME_LENGTH = 120;
  /// Glyphs in each bar pattern.
  static constexpr std::uint32_t BAR_PATTERN_LENGTH = 20;
  /// Smallest width and height a drag leaves.
  static constexpr float MIN_SIZE = 64.0f;
  /// Depth of a window's edge zones, in virtual-screen units.
  static constexpr float EDGE_ZONE = 16.0f;
  /// Text colour of frames and labels.
  static constexpr std::uint32_t TEXT_COLOUR = 0x80808080;

  /// Builds the frame strings; resizable, no drag under way.
  QyRosSgWindowNode();

  void DebugRender() override {}
  /// Nothing.
  void Update() override {}
  /// The background (`DrawBackground(1)`) and the frame.
  void RenderContents() override;

  /// Press of the left button at (x, y): in the close box it hides the
  /// window; otherwise it remembers the offsets and picks the drag mode
  /// (right edge: width, bottom edge: height, title bar: move).
  virtual void OnMousePress(float x, float y);
  /// The left button is held at (x, y): moves or resizes by the drag mode,
  /// at least 64 x 64, and keeps a moved window on the screen.
  virtual void OnMouseDrag(float x, float y);
  /// Release of the left button: the drag ends.
  virtual void OnMouseRelease(float x, float y);
  /// Press of the right button; the base does nothing.
  virtual void OnSecondPress(float /*x*/, float /*y*/) {}

  /// Shown: the render flag (0x80).
  bool IsShown() const;
  void SetShown(bool shown);
  /// Highlighted: node flag `QY_ROS_WINDOW_HIGHLIGHT`.
  bool IsHighlighted() const;
  void SetHighlighted(bool highlighted);

  bool IsResizable() const { return m_bResizable; }
  void SetResizable(bool resizable) { m_bResizable = resizable; }
  std::uint32_t GetDragMode() const { return m_uiDragMode; }

  /// The close box in window-local units (x, y, width, height), as the last
  /// frame drawn left it.
  const float* GetCloseBox() const { return m_afCloseBox; }

  /// Fills the window with black at alpha 64 (highlighted) or 32, when
  /// `draw` is non-zero.
  void DrawBackground(std::uint32_t draw);
  /// Draws the frame, the name ("NoName" without one) and the close box,
  /// and remembers the close box.
  void DrawFrame();
  /// A rectangle shaded from `colourTop` to `colourBottom`, layer 10.
  static void DrawRect(float x, float y, float width, float height, std::uint32_t colourTop,
                       std::uint32_t colourBottom);

  /// The virtual screen's size (1000 x 1000 without a window manager).
  static void ScreenSize(float& width, float& height);

 protected:
  /// Draws a left-aligned text at depth 0 through the overlay manager's
  /// `DrawText2D`; nothing without an overlay manager.
  static float Text(std::uint32_t colour, float x, float y, const char* text, std::int32_t limit);
  /// The separator line: 120 top-edge glyphs.
  const QyString& GetSeparator() const { return m_strSeparator; }
  /// The two bar patterns (0 or 1).
  const QyString& GetBarPattern(std::uint32_t which) const { return m_strBarPattern[which & 1]; }

 private:
  QyString m_strLeftEdge;
  QyString m_strRightEdge;
  QyString m_strBottomEdge;
  QyString m_strTopEdge;
  QyString m_strSeparator;
  QyString m_strBarPattern[2];
  float m_afCloseBox[4] = {};
  bool m_bResizable = true;
  // x - X, y - Y, x + w - X, y + h - Y at the press.
  float m_afDragOffset[4] = {};
  std::uint32_t m_uiDragMode = 0;
};
