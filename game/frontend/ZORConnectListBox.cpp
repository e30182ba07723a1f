/*
 * Shows a list of rows, each with a text and an optional picture, and reports the one that is
 * clicked. Messages fill or empty the list; each update then lays the rows out from top to bottom
 * and stores the top and the row height, which the mouse code uses to turn a pointer height into a
 * row index. That index is the one piece of state shared by hovering, clicking, layout and
 * drawing, with -1 for no row. Mouse hits thus follow the layout of the last update, not rows
 * added since.
 */
#include "game/frontend/ZORConnectListBox.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"
#include "gui/MouseState.h"

namespace Gui {

namespace {

constexpr GuiColour kSelectColour{255, 255, 255, 50};
constexpr GuiColour kWhite{255, 255, 255, 255};

// Positions are computed in 64 bits (screen files may give any sizes) and
// kept within what a pixel position can hold.
std::int32_t ToPixel(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ZORConnectListBox::ZORConnectListBox(const ControlDef& definition)
    : Control(definition), m_highlight(definition.GetGui()) {
  // The highlight is a bar of "SelectColour" without a texture.
  m_highlight.SetPlain(true);
}

ZORConnectListBox::~ZORConnectListBox() = default;

void ZORConnectListBox::Init(const ControlDef& definition) {
  m_pTextSize = CreateValueIn<std::int32_t>("TextSize", 32);
  m_pImageSize = CreateValueIn<Vector2>("ImageSize", Vector2{32.0f, 32.0f});
  m_pCenterV = CreateValueIn<bool>("CenterV", true);
  m_pBorderX = CreateValueIn<std::int32_t>("BorderX", 10);
  m_pSelectColour = CreateValueIn<GuiColour>("SelectColour", kSelectColour);
  AddMessageSlot("HandleMessage", this, &ZORConnectListBox::OnHandleMessage);
  m_pSelect = AddControlSignal<MessageText>(*this, "Select");
  // The font stays null when the definition names none or there is no GUI; rows then keep the font
  // their text renderer starts with.
  m_pFont = nullptr;
  if (definition.GetFonts().GetCount() > 0 && GetGui())
    m_pFont = LoadFontDef(GetGui()->GetDataManager(), definition.GetFonts()[0].c_str());
  m_rows.clear();
  m_selected = -1;
}

// Command 1 empties the list and 2 adds a row; other values are ignored. The selection is cleared
// with the rows because it is an index into them.
void ZORConnectListBox::OnHandleMessage(MessageListBoxEntry& message) {
  if (message.value == 1) {
    m_rows.clear();
    m_selected = -1;
  } else if (message.value == 2) {
    AddRow(message);
  }
}

void ZORConnectListBox::AddRow(const MessageListBoxEntry& message) {
  auto row = std::make_unique<Row>(GetGui());
  // The first text is kept as the row's value and is what a click sends, even when the second text
  // is the one shown.
  row->entry.value = message.text0;
  // A row shows its second text when it has one: senders give a name there
  // and a display text here (the phone book), or the same text twice.
  const GString<char16_t>& shown = message.text1.Length() > 0 ? message.text1 : message.text0;
  row->entry.render.SetText(std::u16string_view(shown.c_str(), shown.Length()));
  const ValueIn<GuiColour>* colour = GetColourInput();
  row->entry.render.SetColour(colour ? colour->Peek() : kWhite);
  if (m_pFont) row->entry.render.SetFont(m_pFont);
  // The second picture is added only after a first one, so index 0 is the normal picture and index
  // 1 the one for the selected row.
  if (message.string0.Length() > 0) {
    row->picture = std::make_unique<RenderRect>(GetGui());
    row->picture->AddTextureByName(message.string0.c_str());
    if (message.string1.Length() > 0) row->picture->AddTextureByName(message.string1.c_str());
  }
  m_rows.push_back(std::move(row));
}

void ZORConnectListBox::OnMouseMove(const MouseState& mouse) {
  // With a top of 100 and rows 32 high, a pointer at 170 is 70 below the top and hits row 2, if
  // there are three rows or more.
  const std::int64_t below = static_cast<std::int64_t>(mouse.GetY()) - m_contentTop;
  // A row height below 1 selects nothing (rows would never end).
  if (below < 0 || m_rowHeight < 1) {
    m_selected = -1;
    return;
  }
  const std::int64_t row = below / m_rowHeight;
  m_selected = row < static_cast<std::int64_t>(m_rows.size()) ? static_cast<std::int32_t>(row) : -1;
}

void ZORConnectListBox::OnMouseExit() {
  m_selected = -1;
}

void ZORConnectListBox::OnLeftReleased() {
  // A release uses the row found by the last mouse move; with none selected nothing is sent.
  if (m_selected < 0 || m_selected >= static_cast<std::int64_t>(m_rows.size())) return;
  MessageText message;
  message.value = m_rows[static_cast<std::size_t>(m_selected)]->entry.value;
  m_pSelect->Send(message);
}

void ZORConnectListBox::Update(float /*seconds*/) {
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  const Vector2 imageSize = m_pImageSize->Get();
  const std::int64_t imageWidth = QyFloatToInt(imageSize.x);
  const std::int64_t imageHeight = QyFloatToInt(imageSize.y);
  const std::int64_t textSize = m_pTextSize->Get();
  const std::int64_t left = static_cast<std::int64_t>(QyFloatToInt(at.x)) + m_pBorderX->Get();
  // A row is as high as the larger of text and picture, and the smaller is centred in it: text of
  // 20 beside a picture of 32 starts 6 pixels down.
  const std::int64_t height = std::max(textSize, imageHeight);
  m_rowHeight = ToPixel(height);

  const auto count = static_cast<std::int64_t>(m_rows.size());
  std::int64_t top = QyFloatToInt(at.y);
  // Three rows of 32 in a control 200 high start (200 - 96) / 2 = 52 pixels down. Rows taller than
  // the control give a negative offset, so the list runs over both ends equally.
  if (m_pCenterV->Get()) top += (static_cast<std::int64_t>(QyFloatToInt(size.y)) - count * height) / 2;
  m_contentTop = ToPixel(top);

  const ValueIn<GuiColour>* colourInput = GetColourInput();
  const GuiColour colour = colourInput ? colourInput->Peek() : kWhite;
  // The text box is as wide as the control is high: screens are laid out
  // for it.
  const auto boxWidth = static_cast<float>(QyFloatToInt(size.y));
  // The picture's width and a gap of 2 pixels are kept free even in rows without a picture, so the
  // texts line up.
  const auto textX = static_cast<float>(ToPixel(left + imageWidth + 2));
  std::int64_t y = top;
  std::int32_t lines = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    Row& row = *m_rows[static_cast<std::size_t>(i)];
    const bool selected = i == m_selected;
    if (row.picture) {
      row.picture->SetPosition(ToPixel(left), ToPixel(y + (height - imageHeight) / 2));
      row.picture->SetSize(ToPixel(imageWidth), ToPixel(imageHeight));
      // A row with a single picture keeps it when selected, as there is no index 1 to switch to.
      row.picture->SetTextureIndex(selected && row.picture->GetTextureCount() > 1 ? 1 : 0);
    }
    TextRender& render = row.entry.render;
    render.SetTextSize(static_cast<float>(textSize));
    render.SetBounds(0.0f, boxWidth);
    render.SetPosition(textX, static_cast<float>(ToPixel(y + (height - textSize) / 2)));
    render.SetColour(selected ? kWhite : colour);
    render.Refresh();
    row.entry.lineOffset = lines;
    row.entry.pixelHeight = m_rowHeight;
    lines = ToPixel(static_cast<std::int64_t>(lines) + render.GetLastLineIndex() + 1);
    // The running position stays in 64 bits and is limited only where it is handed out, so a
    // limited value never shifts later rows.
    y += height;
  }

  // Without a selection the highlight keeps its old place, which does not show because drawing
  // skips it.
  if (m_selected >= 0 && m_selected < count) {
    const std::int64_t lineSum = m_rows[static_cast<std::size_t>(m_selected)]->entry.lineOffset;
    m_highlight.SetColour(m_pSelectColour->Get());
    m_highlight.SetSize(QyFloatToInt(size.x), m_rowHeight);
    m_highlight.SetPosition(QyFloatToInt(at.x), ToPixel(top + height * lineSum));
  }
}

void ZORConnectListBox::Render() {
  // The highlight is drawn first so that pictures and texts lie on top of it.
  if (m_selected >= 0 && m_selected < static_cast<std::int64_t>(m_rows.size())) m_highlight.Render();
  for (const auto& row : m_rows) {
    if (row->picture) row->picture->Render();
    row->entry.render.Render();
  }
}

}  // namespace Gui
