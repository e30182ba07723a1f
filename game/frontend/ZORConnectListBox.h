#pragma once
// A list box of rows with a picture and a text, one row height each.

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

/// A vertical list of rows, each an optional picture beside a text, filled
/// through "HandleMessage" (command 1 empties the list, command 2 adds a
/// row: text0 is the row's text, text1 what it shows when not empty (the
/// text itself otherwise), string0 its picture and string1 the picture's
/// highlighted frame). Every row is one row height
/// high (the larger of "TextSize" and the height of "ImageSize"); with
/// "CenterV" the rows are centred vertically. The row under the mouse is
/// selected: it shows the highlighted frame and white text over a
/// "SelectColour" bar, and a click sends its text on "Select". Made by the
/// game's control factory. Main thread only.
class ZORConnectListBox : public Control {
 public:
  /// One row: the renderer of what it shows, its text (`entry.value`, what
  /// a click sends), its line sum and height, and its picture (null when
  /// the row has none).
  struct Row {
    explicit Row(Gui* gui) : entry(gui) {}
    ListBoxEntry entry;
    std::unique_ptr<RenderRect> picture;
  };

  explicit ZORConnectListBox(const ControlDef& definition);
  ~ZORConnectListBox() override;
  void Init(const ControlDef& definition) override;
  void OnMouseMove(const MouseState& mouse) override;
  void OnMouseExit() override;
  void OnLeftReleased() override;
  void Update(float seconds) override;
  void Render() override;

  std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_rows.size()); }
  /// Row `index` (below the row count).
  const Row& GetRow(std::uint32_t index) const { return *m_rows[index]; }
  /// The selected row, or -1.
  std::int32_t GetSelected() const { return m_selected; }
  /// The top of the first row and the row height, as the last update laid
  /// them out.
  std::int32_t GetContentTop() const { return m_contentTop; }
  std::int32_t GetRowHeight() const { return m_rowHeight; }
  const RenderRect& GetHighlight() const { return m_highlight; }

 private:
  void OnHandleMessage(MessageListBoxEntry& message);
  void AddRow(const MessageListBoxEntry& message);

  std::int32_t m_contentTop = 0;
  std::vector<std::unique_ptr<Row>> m_rows;
  ValueIn<std::int32_t>* m_pTextSize = nullptr;
  ValueIn<Vector2>* m_pImageSize = nullptr;
  ValueIn<bool>* m_pCenterV = nullptr;
  ValueIn<std::int32_t>* m_pBorderX = nullptr;
  ValueIn<GuiColour>* m_pSelectColour = nullptr;
  std::int32_t m_rowHeight = 0;
  Signal<MessageText>* m_pSelect = nullptr;
  GuiFont* m_pFont = nullptr;
  RenderRect m_highlight;
  std::int32_t m_selected = -1;
};

}  // namespace Gui
