/*
 * Keeps text lines in a ring and draws them as one block with the newest at the bottom. AddLine
 * fills the ring, Update feeds the wheel to Scroll, and RenderContents walks the lines from oldest
 * to newest. Scroll and RenderContents both place the first line by StartOffset plus the scroll
 * offset, so limits and drawing agree.
 */
#include "engine/overlay/QyRosSgOutputWindowNode.h"

#include <cmath>

#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputDevice.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyRosTextRenderer.h"

void QyRosSgOutputWindowNode::AddLine(const char* text) {
  m_aLines[m_uiWrite] = text ? text : "";
  m_uiWrite = (m_uiWrite + 1) % RING_SIZE;
  if (m_uiLineCount < RING_SIZE) {
    ++m_uiLineCount;
  } else {
    // The slot just overwritten held the oldest line, so the read index moves on too.
    m_uiRead = (m_uiRead + 1) % RING_SIZE;
  }
}

float QyRosSgOutputWindowNode::StartOffset(float cellHeight, float screenHeight) const {
  // The newest line sits on the bottom row.
  const float rows = std::floor(screenHeight / cellHeight);
  // With 16-unit cells on 1000 units, rows is 62, so 100 lines start at -16 * 39 = -624.
  return -cellHeight * (static_cast<float>(m_uiLineCount) - rows + 1.0f);
}

void QyRosSgOutputWindowNode::Scroll(float notches) {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const float ch = QyRosTextRenderer::ComputeMetrics().cellHeight;
  const float offset = m_fScrollOffset + ch * notches;
  const float first = offset + StartOffset(ch, screenHeight);
  const float afterLast = first + ch * static_cast<float>(m_uiLineCount);
  // A step past a limit is dropped whole, not shortened: those 100 lines accept offset 624 but
  // refuse 640.
  if (first < ch && afterLast > screenHeight - ch) m_fScrollOffset = offset;
}

void QyRosSgOutputWindowNode::Update() {
  QyInputManager* input = QyInputManager::Find();
  if (!input || input->GetMouseCount() == 0) return;
  if (QyInputDevice* mouse = input->GetMouseSlot(0)) Scroll(mouse->GetAxis(QY_MOUSE_AXIS_WHEEL));
}

void QyRosSgOutputWindowNode::RenderContents() {
  DrawBackground(1);
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float ch = metrics.cellHeight;
  const std::uint32_t colour = IsHighlighted() ? 0x80808080u : 0x80404040u;
  float y = m_fScrollOffset + StartOffset(ch, screenHeight);
  // y advances in the loop header, so skipped lines still take up their row.
  for (std::uint32_t i = 0; i < m_uiLineCount; ++i, y += ch) {
    if (y + ch < 0.0f || y > screenHeight) continue;  // outside the window
    Text(colour, metrics.cellWidth, y, GetLine(i).GetText(), -1);
  }
  DrawFrame();
}
