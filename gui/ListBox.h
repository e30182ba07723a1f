#pragma once
// A scrolling list with a selection.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/ListBoxEntry.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"

namespace Gui {

class GuiFont;

/// Text rows filled and cleared by "HandleMessage" (command 2 adds a row of
/// value text0 showing text1, command 1 clears), scrolled by the wheel and
/// by "ScrollUp" / "ScrollDown"; the row under the mouse takes the hover
/// colour over the highlight (the Data textures), and a click sends its
/// value by "Select". Rows are found under the mouse by uniform row
/// heights (RowGap + TextSize).
class ListBox : public Control {
 public:
  explicit ListBox(const ControlDef& definition);
  ~ListBox() override;
  void Init(const ControlDef& definition) override;
  void OnHoverStart() override {}
  void OnPressSound() override {}
  void OnLeftReleased() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  void OnMouseMove(const MouseState& mouse) override;

  std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_entries.size()); }
  /// The display text of row `row` (below the row count).
  TextRender& GetRowText(std::uint32_t row) const { return m_entries[row]->render; }
  const ListBoxEntry& GetRow(std::uint32_t index) const { return *m_entries[index]; }
  std::int32_t GetFirst() const { return m_first; }
  std::int32_t GetVisible() const { return m_visible; }
  std::int32_t GetHovered() const { return m_hovered; }
  std::int32_t GetRowHeight() const { return m_rowHeight; }
  const RenderRect& GetHighlight() const { return m_highlight; }

 private:
  void OnHandleMessage(MessageListBoxEntry& message);
  void Scroll(std::int32_t delta);
  void ComputeRows();
  /// The hovered row when it exists, else null.
  ListBoxEntry* HoveredEntry() const;

  std::vector<std::unique_ptr<ListBoxEntry>> m_entries;
  std::int32_t m_first = 0;
  std::int32_t m_visible = 0;
  std::int32_t m_rowHeight = 0;
  std::int32_t m_hovered = -1;
  float m_wheel = 0.0f;
  RenderRect m_highlight;
  GuiFont* m_pFont = nullptr;
  Signal<MessageText>* m_pSelect = nullptr;
  ValueIn<std::int32_t>* m_pBorder = nullptr;
  ValueIn<std::int32_t>* m_pRowGap = nullptr;
  ValueIn<bool>* m_pCenterEntries = nullptr;
  ValueIn<GuiColour>* m_pHoverColour = nullptr;
  ValueIn<GuiColour>* m_pSelectRectColour = nullptr;
  ValueIn<std::int32_t>* m_pShadowDist = nullptr;
  ValueIn<std::int32_t>* m_pTextSize = nullptr;
};

}  // namespace Gui
