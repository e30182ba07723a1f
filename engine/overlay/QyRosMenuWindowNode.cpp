#include "engine/overlay/QyRosMenuWindowNode.h"

#include "engine/input/QyInputManager.h"
#include "engine/input/QyMouse.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyWindowManager.h"

void QyRosMenuWindowNode::AddEntry(const char* text, const QyMessage& message, QyNodeBase* node) {
  m_aEntries.push_back(Entry{QyString(text ? text : ""), message, QyNodePtr(node)});
}

void QyRosMenuWindowNode::ClearEntries() {
  m_aEntries.clear();
  m_iHighlighted = -1;
}

std::uint32_t QyRosMenuWindowNode::MeasureEntry(const char* text) {
  if (!text) return 0;
  const QyRosFont& font = QyRosFont::Get();
  std::uint32_t width = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    width += *p == ' ' ? 8 : QyRosFont::CELL_SIZE - font.GetSpacing(*p);
  }
  return width;
}

void QyRosMenuWindowNode::UpdateHighlight(float cursorY) {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const float ch = QyRosTextRenderer::ComputeMetrics().cellHeight;
  m_iHighlighted = -1;
  if (!(GetHeight() > 0.0f) || !(ch > 0.0f)) return;
  // The cursor in window-local rows; the entries start one row down.
  const float localY = (cursorY - GetY()) * screenHeight / GetHeight();
  if (!(localY >= ch)) return;
  const float row = localY / ch - 1.0f;
  if (row < static_cast<float>(m_aEntries.size())) m_iHighlighted = static_cast<std::int32_t>(row);
}

void QyRosMenuWindowNode::RenderContents() {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  float targetWidth = screenWidth;
  float targetHeight = screenHeight;
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    if (windows->GetBackBufferWidth() != 0) targetWidth = static_cast<float>(windows->GetBackBufferWidth());
    if (windows->GetBackBufferHeight() != 0) targetHeight = static_cast<float>(windows->GetBackBufferHeight());
  }
  std::uint32_t widest = 0;
  for (const Entry& entry : m_aEntries) {
    const std::uint32_t width = MeasureEntry(entry.text.GetText());
    if (width > widest) widest = width;
  }
  SetSize(static_cast<float>(widest + 32) * screenWidth / targetWidth,
          static_cast<float>(m_aEntries.size() + 2) * 16.0f * screenHeight / targetHeight);

  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float ch = metrics.cellHeight;
  // Slot 0 of a kind without devices is the null device: the mouse is read
  // only while one exists.
  m_iHighlighted = -1;
  QyInputManager* input = QyInputManager::Find();
  if (input && input->GetMouseCount() != 0) {
    if (auto* mouse = dynamic_cast<QyMouse*>(input->GetMouseSlot(0))) UpdateHighlight(mouse->GetRawAxis(2));
  }
  if (m_iHighlighted >= 0) {
    DrawRect(0.0f, static_cast<float>(m_iHighlighted + 1) * ch, screenWidth, ch, 0x80708070u, 0x80706070u);
  }
  for (std::uint32_t i = 0; i < m_aEntries.size(); ++i) {
    Text(TEXT_COLOUR, metrics.cellWidth, static_cast<float>(i + 1) * ch, m_aEntries[i].text.GetText(), -1);
  }
  DrawFrame();
}

void QyRosMenuWindowNode::ExecuteHighlighted() {
  const std::int32_t entry = m_iHighlighted;
  m_iHighlighted = -1;
  if (entry < 0 || entry >= static_cast<std::int32_t>(m_aEntries.size())) return;
  const Entry& chosen = m_aEntries[static_cast<std::size_t>(entry)];
  if (QyNodeBase* target = m_pTarget.Get()) target->HandleMessage(chosen.message);
  if (QyNodeBase* node = chosen.node.Get()) node->HandleMessage(chosen.message);
}
