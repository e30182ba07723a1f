#pragma once
// The overlay's text output window: a ring of lines.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/overlay/QyRosSgWindowNode.h"

/// Shows the lines of a ring of 1,024, the newest on the bottom row; the
/// mouse wheel scrolls them while lines lie beyond the window's edges.
/// Main thread only.
class QyRosSgOutputWindowNode : public QyRosSgWindowNode {
 public:
  /// Lines the ring holds; a line added to a full ring replaces the oldest.
  static constexpr std::uint32_t RING_SIZE = 1024;

  /// Scrolls by the wheel of the input manager's first mouse (none without
  /// a mouse).
  void Update() override;
  /// The background, the lines, the frame.
  void RenderContents() override;

  /// Appends a line to the ring.
  void AddLine(const char* text);
  /// Scrolls by `notches` of the wheel: the offset moves by a cell height
  /// per notch while the first line stays above the top row and the last
  /// below the bottom row.
  void Scroll(float notches);

  std::uint32_t GetLineCount() const { return m_uiLineCount; }
  /// The `index`-th line from the oldest.
  const QyString& GetLine(std::uint32_t index) const { return m_aLines[(m_uiRead + index) % RING_SIZE]; }
  float GetScrollOffset() const { return m_fScrollOffset; }

 private:
  float StartOffset(float cellHeight, float screenHeight) const;

  QyString m_aLines[RING_SIZE];
  std::uint32_t m_uiRead = 0;
  std::uint32_t m_uiWrite = 0;
  std::uint32_t m_uiLineCount = 0;
  float m_fScrollOffset = 0.0f;
};
