/*
 * Builds, sizes, draws and carries out a popup menu whose entries are the children of a hidden
 * root item. Each drawn frame first measures the labels and sets the window size, then finds the
 * entry under the mouse from that size, and then draws. The highlighted index is the state shared
 * between drawing and execution.
 */
#include "engine/overlay/QyRosMenuWindowNode.h"

#include "engine/input/QyInputManager.h"
#include "engine/input/QyMouse.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyWindowManager.h"

QyEditorMenuItem* QyRosMenuWindowNode::AddEntry(const QyEditorMenuItemDesc& description) {
  return m_pEntries->AddItem(description);
}

void QyRosMenuWindowNode::ClearEntries() {
  // Replacing the root drops all entries at once and leaves a root in place, which Entries()
  // dereferences unchecked. The highlight goes too, as its index would refer to the old list.
  m_pEntries = std::make_unique<QyEditorMenuItem>();
  m_iHighlighted = -1;
}

std::uint32_t QyRosMenuWindowNode::MeasureEntry(const char* text) {
  if (!text) return 0;
  const QyRosFont& font = QyRosFont::Get();
  std::uint32_t width = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // The blank's spacing is 0, which would make it a full 16 wide, hence the fixed 8. If both
    // letters have spacing 5, "a b" measures 11 + 8 + 11 = 30.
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
  // Without this test a cursor in the top row would give a row between -1 and 0, which the cast
  // truncates to entry 0. With screen height 1000, window height 500 at y 100 and cells of 16, a
  // cursor at 120 gives localY 40 and row 1.5, so entry 1.
  if (!(localY >= ch)) return;
  const float row = localY / ch - 1.0f;
  if (row < static_cast<float>(Entries().GetCount())) m_iHighlighted = static_cast<std::int32_t>(row);
}

void QyRosMenuWindowNode::RenderContents() {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  float targetWidth = screenWidth;
  float targetHeight = screenHeight;
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    if (windows->GetBackBufferWidth() != 0) targetWidth = static_cast<float>(windows->GetBackBufferWidth());
    if (windows->GetBackBufferHeight() != 0)
      targetHeight = static_cast<float>(windows->GetBackBufferHeight());
  }
  std::uint32_t widest = 0;
  for (const QyEditorMenuItem* entry : Entries()) {
    const std::uint32_t width = MeasureEntry(entry->GetLabel().GetText());
    if (width > widest) widest = width;
  }
  // One spare cell on each side and one spare row above and below hold the frame. Two entries on a
  // 500-high back buffer with a 1000-high virtual screen give 4 * 16 * 1000 / 500 = 128. This must
  // precede UpdateHighlight, which divides by the height.
  SetSize(static_cast<float>(widest + 32) * screenWidth / targetWidth,
          static_cast<float>(Entries().GetCount() + 2) * 16.0f * screenHeight / targetHeight);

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
  for (std::uint32_t i = 0; i < Entries().GetCount(); ++i) {
    // The offset of one row matches the one UpdateHighlight subtracts; change both together.
    Text(TEXT_COLOUR, metrics.cellWidth, static_cast<float>(i + 1) * ch, Entries()[i]->GetLabel().GetText(),
         -1);
  }
  DrawFrame();
}

void QyRosMenuWindowNode::ExecuteHighlighted() {
  const std::int32_t entry = m_iHighlighted;
  // Cleared before the dispatch, so a handler sees no highlight and a second call sends nothing.
  // The range check covers indices set through SetHighlightedEntry.
  m_iHighlighted = -1;
  if (entry < 0 || static_cast<std::uint32_t>(entry) >= Entries().GetCount()) return;
  // The target is held through the delivery: its handler may change the menu.
  const QyNodePtr owner = m_pTarget;
  Entries()[static_cast<std::uint32_t>(entry)]->Dispatch(owner.Get());
}
