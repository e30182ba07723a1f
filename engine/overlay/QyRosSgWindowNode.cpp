/*
 * Gives overlay windows their frame, their mouse handling and the drawing helpers that derived
 * windows use. Two coordinate systems meet here: position, size and cursor are in virtual-screen
 * units, while contents are laid out over the whole virtual screen and scaled into the window. A
 * press picks a drag mode and stores the cursor's distances to the window's sides, drags rebuild
 * the rectangle from these, and the release clears the mode. Drawing the frame also records the
 * close box that later presses are tested against, so a derived window that draws its own contents
 * has to call DrawFrame as well.
 */
#include "engine/overlay/QyRosSgWindowNode.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyWindowManager.h"

namespace {

// With line feeds the glyphs stand one below the other, which turns the text into a vertical edge.
QyString RepeatGlyph(std::uint8_t glyph, std::uint32_t count, bool lineFeeds) {
  QyString text;
  for (std::uint32_t i = 0; i < count; ++i) {
    text.AppendChar(static_cast<char>(glyph));
    if (lineFeeds) text.AppendChar('\n');
  }
  return text;
}

QyString BarPattern(bool startWithMark) {
  QyString text = RepeatGlyph(QY_ROS_GLYPH_SCALE_LINE, 10, false);
  for (std::uint32_t i = 0; i < 10; ++i) {
    // True puts marks at the even places, false at the odd ones, so the two patterns are each
    // other's inverse in their second half.
    const bool mark = (i % 2 == 0) == startWithMark;
    text.AppendChar(static_cast<char>(mark ? QY_ROS_GLYPH_SCALE_MARK : QY_ROS_GLYPH_SCALE_TICK));
  }
  return text;
}

}  // namespace

void QyRosSgWindowNode::ScreenSize(float& width, float& height) {
  width = 1000.0f;
  height = 1000.0f;
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    width = windows->GetVirtualScreenWidth();
    height = windows->GetVirtualScreenHeight();
  }
}

float QyRosSgWindowNode::Text(std::uint32_t colour, float x, float y, const char* text, std::int32_t limit) {
  QyROSManager* overlay = QyROSManager::Find();
  if (!overlay) return 0.0f;
  return overlay->DrawText2D(colour, QyVector3(x, y, 0.0f), QY_ROS_ALIGN_TOP_LEFT, text, limit);
}

// The strings are built once at full length, and DrawFrame cuts them to the screen with a glyph
// limit. On a screen of more than 120 cells the edges end early.
QyRosSgWindowNode::QyRosSgWindowNode()
    : m_strLeftEdge(RepeatGlyph(QY_ROS_GLYPH_EDGE_LEFT, FRAME_LENGTH, true)),
      m_strRightEdge(RepeatGlyph(QY_ROS_GLYPH_EDGE_RIGHT, FRAME_LENGTH, true)),
      m_strBottomEdge(RepeatGlyph(QY_ROS_GLYPH_EDGE_BOTTOM, FRAME_LENGTH, false)),
      m_strTopEdge(RepeatGlyph(QY_ROS_GLYPH_EDGE_TOP, FRAME_LENGTH, false)),
      m_strSeparator(RepeatGlyph(QY_ROS_GLYPH_EDGE_TOP, FRAME_LENGTH, false)),
      m_strBarPattern{BarPattern(true), BarPattern(false)} {}

void QyRosSgWindowNode::RenderContents() {
  DrawBackground(1);
  DrawFrame();
}

void QyRosSgWindowNode::OnMousePress(float x, float y) {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const float left = GetX();
  const float top = GetY();
  const float width = GetWidth();
  const float height = GetHeight();
  // Cleared before the close box test, so a press that hides the window leaves no drag mode
  // behind.
  m_uiDragMode = 0;

  // The press in window-local units, where the close box lies.
  const float localX = width > 0.0f ? screenWidth / width * (x - left) : 0.0f;
  // Undoes the scaling of the contents. In a window 600 high at top 100 on a 1000-unit screen, a
  // press at y = 106 gives 1000 / 600 * 6 = 10. An extent of 0 yields 0 instead of a division by
  // zero.
  const float localY = height > 0.0f ? screenHeight / height * (y - top) : 0.0f;
  // Tested before the edge zones, because the box lies in the top right corner, where the press
  // would otherwise start a resize. Until a frame has been drawn the box has width 0 and cannot be
  // hit.
  if (localX >= m_afCloseBox[0] && localX <= m_afCloseBox[0] + m_afCloseBox[2] && localY >= m_afCloseBox[1] &&
      localY <= m_afCloseBox[1] + m_afCloseBox[3] && m_afCloseBox[2] > 0.0f) {
    SetShown(false);
    return;
  }

  // Distances from the cursor to the four sides. Adding the cursor's later position gives the side
  // back, so the window does not jump to the cursor when a drag begins.
  m_afDragOffset[0] = left - x;
  m_afDragOffset[1] = top - y;
  m_afDragOffset[2] = left + width - x;
  m_afDragOffset[3] = top + height - y;
  // Unlike the close box, the zones are measured in virtual-screen units and do not shrink with
  // the window.
  const bool rightZone = x > left + width - EDGE_ZONE;
  const bool bottomZone = y > top + height - EDGE_ZONE;
  if (rightZone && m_bResizable) m_uiDragMode = QY_ROS_DRAG_WIDTH;
  // Or-ed in, so a press in the bottom right corner drags both width and height.
  if (bottomZone && m_bResizable) m_uiDragMode |= QY_ROS_DRAG_HEIGHT;
  // The title bar's right end belongs to the right zone even when the window is not resizable, so
  // a press there starts no move.
  if (!rightZone && !bottomZone && y < top + EDGE_ZONE) m_uiDragMode = QY_ROS_DRAG_MOVE;
}

void QyRosSgWindowNode::OnMouseDrag(float x, float y) {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  float left = GetX();
  float top = GetY();
  float width = GetWidth();
  float height = GetHeight();
  if (m_uiDragMode & QY_ROS_DRAG_WIDTH) {
    // With left 100, width 550 and a press at x = 645 the stored distance is 5; a drag to x = 700
    // gives 700 + 5 - 100 = 605.
    width = x + m_afDragOffset[2] - left;
    // Written as a negation so that a NaN ends up at the minimum too.
    if (!(width >= MIN_SIZE)) width = MIN_SIZE;
  }
  if (m_uiDragMode & QY_ROS_DRAG_HEIGHT) {
    height = y + m_afDragOffset[3] - top;
    if (!(height >= MIN_SIZE)) height = MIN_SIZE;
  }
  if (m_uiDragMode & QY_ROS_DRAG_MOVE) {
    left = x + m_afDragOffset[0];
    top = y + m_afDragOffset[1];
    // Back inside past the right and bottom edges; stopped at 0 past the
    // left and top ones, where the grip moves so that the window stays put
    // under the cursor (a window larger than the screen keeps its title bar
    // on the screen).
    if (left + width > screenWidth) left = screenWidth - width;
    if (top + height > screenHeight) top = screenHeight - height;
    // Has to follow the right and bottom limits: a window 1200 wide on a 1000-unit screen is first
    // put at -200 and then back at 0. For the grip, take a stored distance of -50 and a drag to x
    // = 30: left would be -20, becomes 0, and the distance becomes -30. A drag back to x = 40 then
    // moves the window to 10 at once.
    if (left < 0.0f) {
      left = 0.0f;
      m_afDragOffset[0] = -x;
    }
    if (top < 0.0f) {
      top = 0.0f;
      m_afDragOffset[1] = -y;
    }
  }
  SetPosition(left, top);
  SetSize(width, height);
}

void QyRosSgWindowNode::OnMouseRelease(float /*x*/, float /*y*/) {
  m_uiDragMode = 0;
}

bool QyRosSgWindowNode::IsShown() const {
  return (GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0;
}

void QyRosSgWindowNode::SetShown(bool shown) {
  const std::uint32_t flags = GetBaseFlags();
  // The flag word also carries the highlight and other node flags, so only this one bit may
  // change.
  SetBaseFlags(shown ? flags | QY_BASEFLAG_ACTIVERENDER : flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
}

bool QyRosSgWindowNode::IsHighlighted() const {
  return (GetBaseFlags() & QY_ROS_WINDOW_HIGHLIGHT) != 0;
}

void QyRosSgWindowNode::SetHighlighted(bool highlighted) {
  const std::uint32_t flags = GetBaseFlags();
  SetBaseFlags(highlighted ? flags | QY_ROS_WINDOW_HIGHLIGHT : flags & ~QY_ROS_WINDOW_HIGHLIGHT);
}

void QyRosSgWindowNode::DrawBackground(std::uint32_t draw) {
  if (draw == 0) return;
  if (QyDebugManager* debug = QyDebugManager::Find()) {
    debug->DrawScreenFill(IsHighlighted() ? 0x40000000u : 0x20000000u, QyRosTextRenderer::LAYER);
  }
}

void QyRosSgWindowNode::DrawFrame() {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float cw = metrics.cellWidth;
  const float ch = metrics.cellHeight;
  // Adding 0.5 makes a partly covered last cell count: 1000 / 16 + 0.5 = 63.
  const std::int32_t rows = QyFloatToInt(screenHeight / ch + 0.5f);
  const std::int32_t columns = QyFloatToInt(screenWidth / cw + 0.5f);

  Text(TEXT_COLOUR, 0.0f, ch, m_strLeftEdge.GetText(), rows);
  Text(TEXT_COLOUR, screenWidth - cw, ch, m_strRightEdge.GetText(), rows);
  Text(TEXT_COLOUR, 0.0f, screenHeight - ch, m_strBottomEdge.GetText(), columns);
  Text(TEXT_COLOUR, 0.0f, 0.0f, m_strTopEdge.GetText(), columns);
  const char* name = GetName();
  Text(TEXT_COLOUR, cw, 0.0f, name && *name ? name : "NoName", -1);

  static constexpr char topLeft[] = {static_cast<char>(QY_ROS_GLYPH_CORNER_TOP_LEFT), 0};
  static constexpr char closeBox[] = {static_cast<char>(QY_ROS_GLYPH_CLOSE_LEFT),
                                      static_cast<char>(QY_ROS_GLYPH_CLOSE_BOX), 0};
  static constexpr char bottomLeft[] = {static_cast<char>(QY_ROS_GLYPH_CORNER_BOTTOM_LEFT), 0};
  static constexpr char bottomRight[] = {static_cast<char>(QY_ROS_GLYPH_CORNER_BOTTOM_RIGHT), 0};
  // Corners and close box come after the edges and share their cells, so they are drawn on top of
  // them.
  Text(TEXT_COLOUR, 0.0f, 0.0f, topLeft, -1);
  // The text is two glyphs wide, but only the second one's cell is recorded as the close box
  // below.
  Text(TEXT_COLOUR, screenWidth - 2.0f * cw, 0.0f, closeBox, -1);
  Text(TEXT_COLOUR, 0.0f, screenHeight - ch, bottomLeft, -1);
  Text(TEXT_COLOUR, screenWidth - cw, screenHeight - ch, bottomRight, -1);

  // Kept in window-local units for OnMousePress, which converts the cursor to match. Refreshed
  // with each frame drawn, so it follows changes of the screen size and the font cell.
  m_afCloseBox[0] = screenWidth - cw;
  m_afCloseBox[1] = 0.0f;
  m_afCloseBox[2] = cw;
  m_afCloseBox[3] = ch;
}

void QyRosSgWindowNode::DrawRect(float x, float y, float width, float height, std::uint32_t colourTop,
                                 std::uint32_t colourBottom) {
  if (QyDebugManager* debug = QyDebugManager::Find()) {
    debug->DrawRect2D(x, y, width, height, colourTop, colourBottom, QyRosTextRenderer::LAYER);
  }
}
