/*
 * Keeps text rows and finds the entry for a row on screen as m_first plus that row. Messages and
 * mouse events change the entries, m_first, m_hovered and m_wheel; Update then limits the scroll,
 * lays out the shown rows and places the highlight, and Render draws the result. Init has to run
 * before these, since they use the inputs and the signal it creates.
 */
#include "gui/ListBox.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"
#include "gui/GuiSoundCallback.h"
#include "gui/MouseState.h"

namespace Gui {

ListBox::ListBox(const ControlDef& definition) : Control(definition), m_highlight(definition.GetGui()) {}

ListBox::~ListBox() = default;

void ListBox::Init(const ControlDef& definition) {
  m_pBorder = CreateValueIn<std::int32_t>("Border", 2);
  m_pRowGap = CreateValueIn<std::int32_t>("RowGap", 4);
  m_pCenterEntries = CreateValueIn<bool>("CenterEntries", true);
  m_pHoverColour = CreateValueIn<GuiColour>("HoverColour", GuiColour{});
  m_pSelectRectColour = CreateValueIn<GuiColour>("SelectRectColour", GuiColour{});
  m_pShadowDist = CreateValueIn<std::int32_t>("ShadowDist", 0);
  m_pTextSize = CreateValueIn<std::int32_t>("TextSize", 20);
  m_highlight.ClearTextures();
  // The size needs RowGap and TextSize, so this follows their creation; the defaults give 4 + 20 =
  // 24 pixels. Update later replaces the height with that of the hovered row.
  if (definition.GetData().GetCount() > 0) {
    AddDataTextures(m_highlight, definition);
    m_highlight.SetSize(QyFloatToInt(GetSize().x), m_pRowGap->Peek() + m_pTextSize->Peek());
  }
  AddMessageSlot("HandleMessage", this, &ListBox::OnHandleMessage);
  AddParameterSlot<ListBox, std::int32_t>("ScrollUp", this, &ListBox::Scroll, -1);
  AddParameterSlot<ListBox, std::int32_t>("ScrollDown", this, &ListBox::Scroll, 1);
  m_pSelect = AddControlSignal<MessageText>(*this, "Select");
  m_pFont = nullptr;
  if (definition.GetFonts().GetCount() > 0 && GetGui())
    m_pFont = LoadFontDef(GetGui()->GetDataManager(), definition.GetFonts()[0].c_str());
}

// Clearing leaves m_first alone: lookups check the index against the entries, and Scroll(0) in the
// next Update brings it back in range. Commands other than 1 and 2 do nothing.
void ListBox::OnHandleMessage(MessageListBoxEntry& message) {
  if (message.value == 1) {
    m_entries.clear();
    m_hovered = -1;
  } else if (message.value == 2) {
    auto entry = std::make_unique<ListBoxEntry>(GetGui());
    entry->value = message.text0;
    entry->render.SetText(std::u16string_view(message.text1.c_str(), message.text1.Length()));
    ValueIn<GuiColour>* colour = GetColourInput();
    entry->render.SetColour(colour ? colour->Get() : GuiColour{});
    entry->render.SetTextSize(static_cast<float>(m_pTextSize->Get()));
    if (m_pFont) entry->render.SetFont(m_pFont);
    m_entries.push_back(std::move(entry));
  }
}

void ListBox::Scroll(std::int32_t delta) {
  const auto rows = static_cast<std::int64_t>(m_entries.size());
  std::int64_t first = static_cast<std::int64_t>(m_first) + delta;
  // The order of the two limits matters: 2 rows with 4 visible give an upper limit of -2, which
  // the second check raises to 0.
  if (first > rows - m_visible) first = rows - m_visible;
  if (first < 0) first = 0;
  m_first = static_cast<std::int32_t>(first);
}

void ListBox::ComputeRows() {
  // Summed in 64 bits and clamped before narrowing, so extreme inputs cannot overflow. A gap of 4
  // and a size of 20 give 24, and a box 100 high then shows 100 / 24 = 4 rows.
  const std::int64_t height = static_cast<std::int64_t>(m_pRowGap->Get()) + m_pTextSize->Get();
  m_rowHeight = static_cast<std::int32_t>(std::clamp<std::int64_t>(height, -1, 1 << 30));
  // A row height below 1 shows no row.
  m_visible = m_rowHeight >= 1 ? std::max(0, QyFloatToInt(GetSize().y) / m_rowHeight) : 0;
}

ListBoxEntry* ListBox::HoveredEntry() const {
  if (m_hovered < 0) return nullptr;
  const std::int64_t index = static_cast<std::int64_t>(m_first) + m_hovered;
  return index < static_cast<std::int64_t>(m_entries.size())
             ? m_entries[static_cast<std::size_t>(index)].get()
             : nullptr;
}

void ListBox::OnMouseMove(const MouseState& mouse) {
  m_wheel = static_cast<float>(mouse.GetWheel());
  ComputeRows();
  m_hovered = -1;
  const std::int32_t a = mouse.GetY() - QyFloatToInt(GetAbsolutePosition().y);
  // The sign is tested before dividing, since integer division rounds toward zero and -1 / 24
  // would pick row 0.
  if (a >= 0 && m_rowHeight >= 1) {
    const std::int32_t row = a / m_rowHeight;
    if (row < static_cast<std::int64_t>(m_entries.size()) && row < m_visible) m_hovered = row;
  }
}

void ListBox::OnLeftReleased() {
  ListBoxEntry* entry = HoveredEntry();
  if (!entry) return;
  MessageText message;
  message.value = entry->value;
  // `entry` is not read after Send, so a receiver that clears the list leaves nothing used here
  // pointing at a freed row.
  m_pSelect->Send(message);
  if (GetGui()) GetGui()->GetSoundCallback()->PlayPressSound();
}

void ListBox::OnMouseExit() {
  m_hovered = -1;
  // A wheel step of the last move must not go on scrolling after the mouse
  // has left.
  m_wheel = 0.0f;
}

void ListBox::Update(float /*seconds*/) {
  // 1-2: the wheel, then the rows that fit.
  const double wheel = std::trunc(static_cast<double>(m_wheel));
  // m_wheel is not reset here, so a step repeats on each update until the next mouse move or exit.
  // A wheel of 1 takes m_first from 6 to 5; fractions of a step are dropped.
  const std::int64_t first = static_cast<std::int64_t>(m_first) - static_cast<std::int64_t>(wheel);
  m_first = static_cast<std::int32_t>(std::clamp<std::int64_t>(first, 0, 1 << 30));
  // Limits m_first by the m_visible of the last ComputeRows, before the new count is known.
  Scroll(0);
  ComputeRows();

  // 3-4: the rows shown.
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  const std::int32_t border = m_pBorder->Get();
  const float left = static_cast<float>(QyFloatToInt(at.x + static_cast<float>(border)));
  const float width = static_cast<float>(QyFloatToInt(size.x - 2.0f * static_cast<float>(border)));
  const float height = static_cast<float>(QyFloatToInt(size.y));
  float top = static_cast<float>(QyFloatToInt(at.y + static_cast<float>(m_pRowGap->Get()) * 0.5f));
  const ValueIn<GuiColour>* colourInput = GetColourInput();
  const GuiColour colour = colourInput ? colourInput->Peek() : GuiColour{};
  const GuiColour hoverColour = m_pHoverColour->Get();
  const auto textSize = static_cast<float>(m_pTextSize->Get());
  const auto shadow = static_cast<float>(m_pShadowDist->Get());
  const bool centre = m_pCenterEntries->Get();
  const float alpha = DrawnAlpha(*this);
  std::int32_t lines = 0;
  for (std::int32_t i = 0; i < m_visible; ++i) {
    const std::int64_t index = static_cast<std::int64_t>(m_first) + i;
    if (index >= static_cast<std::int64_t>(m_entries.size())) break;
    ListBoxEntry& entry = *m_entries[static_cast<std::size_t>(index)];
    TextRender& render = entry.render;
    render.SetColour(i == m_hovered ? hoverColour : colour);
    render.SetBounds(height, width);
    render.SetTextSize(textSize);
    render.SetAlpha(alpha);
    render.SetPosition(left, top);
    render.SetCentering(centre, false);
    render.SetShadowOffset(shadow, shadow);
    render.Refresh();
    // Read after Refresh, so it reflects the bounds and text size just set. Rows of 1, 2 and 1
    // lines at 24 pixels get offsets 0, 1 and 3 and heights 24, 48 and 24.
    const std::int32_t count = render.GetLastLineIndex() + 1;
    entry.lineOffset = lines;
    entry.pixelHeight = count * m_rowHeight;
    lines += count;
    top += static_cast<float>(count * m_rowHeight);
  }

  // 5: the highlight.
  if (const ListBoxEntry* hovered = HoveredEntry()) {
    m_highlight.SetColour(m_pSelectRectColour->Get());
    m_highlight.SetSize(QyFloatToInt(size.x), hovered->pixelHeight);
    // Starts half a RowGap above the row's text: in a box at y 20, a row at line offset 1 is
    // highlighted from 44 while its text is placed at 46.
    m_highlight.SetPosition(QyFloatToInt(at.x), QyFloatToInt(at.y) + hovered->lineOffset * m_rowHeight);
    m_highlight.SetAlpha(alpha);
  }
}

void ListBox::Render() {
  // Drawn first so that the row texts lie over it.
  if (HoveredEntry()) m_highlight.Render();
  for (std::int32_t i = 0; i < m_visible; ++i) {
    const std::int64_t index = static_cast<std::int64_t>(m_first) + i;
    if (index >= static_cast<std::int64_t>(m_entries.size())) break;
    m_entries[static_cast<std::size_t>(index)]->render.Render(0.0f);
  }
}

}  // namespace Gui
