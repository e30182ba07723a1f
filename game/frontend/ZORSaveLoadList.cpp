/*
 * Keeps, sorts, scrolls and draws the rows of saved games and turns clicks into signals. Init
 * fetches textures, font and layout inputs, and has to run before any row is added, since AddRow
 * reads the inputs through pointers set there. Update then scrolls and places the rows that fit;
 * Render draws them where Update put them. OnMouseMove finds the hovered row and stores the wheel
 * step for the next Update, and OnLeftReleased uses that hover to choose the signal. Hovered
 * indexes count from m_firstVisible, not from the start of m_rows.
 */
#include "game/frontend/ZORSaveLoadList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"
#include "gui/SingleTexture.h"

namespace {

constexpr Gui::GuiColour kWhite{255, 255, 255, 255};

// Saturates instead of wrapping, so a gap of 2147483647 plus a row height of 100 stays 2147483647.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

ZORSaveLoadList::ZORSaveLoadList(const Gui::ControlDef& definition) : Gui::Control(definition) {}

ZORSaveLoadList::~ZORSaveLoadList() {
  ClearRows();
}

void ZORSaveLoadList::Init(const Gui::ControlDef& definition) {
  Gui::Gui* gui = GetGui();
  const Gui::GuiArray<Gui::GString<char>>& data = definition.GetData();
  // An index past the Data entries gives null, so trailing textures may be left out.
  const auto texture = [&](std::uint32_t index) -> Gui::Texture* {
    return gui && index < data.GetCount() ? Gui::GetTexture(gui->GetDataManager(), data[index].c_str())
                                          : nullptr;
  };
  m_pRowTexture = texture(0);
  m_pDeleteTexture = texture(1);
  m_pDeleteHighlightTexture = texture(2);
  m_rowWidth = 300.0f;
  m_rowHeight = 100.0f;
  // Only a single picture sets the row size; with no texture, or one that isn't single such as an
  // animation, rows stay 300 x 100.
  if (Gui::SingleTexture* backdrop = m_pRowTexture ? m_pRowTexture->AsSingleTexture() : nullptr) {
    m_rowWidth = static_cast<float>(backdrop->GetRect().width);
    m_rowHeight = static_cast<float>(backdrop->GetRect().height);
  }
  m_pFont = nullptr;
  if (gui && definition.GetFonts().GetCount() > 0)
    m_pFont = Gui::LoadFontDef(gui->GetDataManager(), definition.GetFonts()[0].c_str());
  m_pImageW = CreateValueIn<std::int32_t>("ImageW", 128);
  m_pImageH = CreateValueIn<std::int32_t>("ImageH", 96);
  m_pThumbOffset = CreateValueIn<Gui::Vector2>("ThumbOffset", Gui::Vector2{});
  m_pDeleteOffset = CreateValueIn<Gui::Vector2>("DeleteOffset", Gui::Vector2{});
  m_pGap = CreateValueIn<std::int32_t>("Gap", 0);
  m_pEmptyImage = CreateValueIn<Gui::GString<char>>("EmptyImage", Gui::GString<char>());
  m_pHoverColour = CreateValueIn<Gui::GuiColour>("HoverColour", kWhite);
  m_pSelColour = CreateValueIn<Gui::GuiColour>("SelColour", kWhite);
  m_pDimColour = CreateValueIn<Gui::GuiColour>("DimColour", kWhite);
  m_pTextSubSz = CreateValueIn<std::int32_t>("TextSubSz", 20);
  m_pTextTitleSz = CreateValueIn<std::int32_t>("TextTitleSz", 25);
  m_pTextTitleOff = CreateValueIn<Gui::Vector2>("TextTitleOff", Gui::Vector2{});
  AddMessageSlot("HandleMessage", this, &ZORSaveLoadList::OnHandleMessage);
  AddParameterSlot<ZORSaveLoadList, std::int32_t>("ScrollUp", this, &ZORSaveLoadList::Scroll, -1);
  AddParameterSlot<ZORSaveLoadList, std::int32_t>("ScrollDown", this, &ZORSaveLoadList::Scroll, 1);
  m_pOnSelectRow = Gui::AddControlSignal<Gui::MessageInt>(*this, "OnSelectRow");
  m_pOnDeleteRow = Gui::AddControlSignal<Gui::MessageInt>(*this, "OnDeleteRow");
  ClearRows();
}

void ZORSaveLoadList::OnHandleMessage(MessageSaveLoad& message) {
  if (message.command == 0) {
    AddRow(message.thumbnail, message.title, message.description, message.time, message.id, message.sortKey);
  } else if (message.command == 1) {
    ClearRows();
  }
}

void ZORSaveLoadList::ClearRows() {
  for (std::uint32_t i = 0; i < m_rows.GetCount(); ++i) delete m_rows[i];
  m_rows.Clear();
  // These count into the rows and would point at the wrong ones or past the end. m_visibleCount
  // depends on height and pitch alone, so it stays.
  m_firstVisible = 0;
  m_hovered = -1;
  m_bDeleteHovered = false;
}

void ZORSaveLoadList::AddRow(XQTexture* thumbnail, const Gui::GString<char16_t>& title,
                             const Gui::GString<char16_t>& description, const Gui::GString<char16_t>& time,
                             std::int32_t id, double sortKey) {
  auto* row = new ZORSaveLoadEntry(GetGui());
  m_rows.Append(row);
  row->id = id;
  row->sortKey = sortKey;
  for (Gui::TextRender* text : {&row->title, &row->description, &row->time}) {
    text->SetCentering(false, false);
    text->SetFont(m_pFont);
  }
  row->backdrop.SetSize(QyFloatToInt(m_rowWidth), QyFloatToInt(m_rowHeight));
  row->backdrop.AddTexture(m_pRowTexture);
  Gui::SingleTexture* deleteImage = m_pDeleteTexture ? m_pDeleteTexture->AsSingleTexture() : nullptr;
  // Id 0 is a real save; negative ids get no button. The highlight goes in second, so Update can
  // select it as picture 1.
  if (id >= 0 && deleteImage) {
    row->deleteButton.SetSize(deleteImage->GetRect().width, deleteImage->GetRect().height);
    row->deleteButton.AddTexture(m_pDeleteTexture);
    row->deleteButton.AddTexture(m_pDeleteHighlightTexture);
  } else {
    row->deleteButton.SetSize(0, 0);
  }
  row->thumbnail.SetSize(m_pImageW->Get(), m_pImageH->Get());
  const Gui::GString<char>& emptyImage = m_pEmptyImage->Get();
  if (thumbnail) {
    row->thumbnailTexture = new Gui::SingleTexture("", thumbnail);
    row->thumbnail.AddTexture(row->thumbnailTexture);
    row->thumbnail.SetColour(kWhite);
  } else if (!emptyImage.IsEmpty()) {
    // This picture comes from the data manager, so the row must not delete it. The flag is cleared
    // even when the lookup gives null.
    row->ownsThumbnailTexture = false;
    row->thumbnailTexture =
        GetGui() ? Gui::GetTexture(GetGui()->GetDataManager(), emptyImage.c_str()) : nullptr;
    row->thumbnail.AddTexture(row->thumbnailTexture);
    row->thumbnail.SetColour(kWhite);
  } else {
    row->thumbnail.SetColour(Gui::GuiColour{0, 0, 0, 255});
  }
  row->title.SetText(std::u16string_view(title.c_str(), title.Length()));
  row->description.SetText(std::u16string_view(description.c_str(), description.Length()));
  row->time.SetText(std::u16string_view(time.c_str(), time.Length()));
  SortRows();
}

// Bubble sort, highest key first, with key 0 treated apart. A 0 in front is never passed by a
// later nonzero key, and with more than three rows a 0 also moves up: 9, 3, 0, 5 becomes 9, 0, 5,
// 3 after the first pass and 0, 9, 5, 3 after the second. With three rows or fewer a 0 stays where
// it was. Equal keys other than 0 keep their order.
void ZORSaveLoadList::SortRows() {
  const std::uint32_t count = m_rows.GetCount();
  if (count < 2) return;
  for (std::uint32_t pass = 0; pass + 1 < count; ++pass) {
    for (std::uint32_t j = 0; j + pass + 1 < count; ++j) {
      const double first = m_rows[j]->sortKey;
      const double second = m_rows[j + 1]->sortKey;
      if ((first != 0.0 && first < second) || (second == 0.0 && count > 3))
        std::swap(m_rows[j], m_rows[j + 1]);
    }
  }
}

void ZORSaveLoadList::Scroll(std::int32_t step) {
  const std::int64_t rows = m_rows.GetCount();
  std::int64_t first = static_cast<std::int64_t>(m_firstVisible) + step;
  // The upper bound is applied first and 0 last: 3 rows with 5 visible give a bound of -2, which
  // max turns into 0. With 8 rows and 5 visible the last possible start is 3.
  first = std::min(first, rows - m_visibleCount);
  m_firstVisible = static_cast<std::int32_t>(std::max<std::int64_t>(first, 0));
}

std::int32_t ZORSaveLoadList::RowPitch() const {
  return Clamp32(static_cast<std::int64_t>(m_pGap->Peek()) + QyFloatToInt(m_rowHeight));
}

void ZORSaveLoadList::ComputeVisibleCount() {
  const std::int32_t pitch = RowPitch();
  const std::int32_t height = QyFloatToInt(GetSize().y);
  // Only whole rows count: 600 / 130 gives 4. The pitch test also keeps the division away from
  // zero.
  m_visibleCount = pitch >= 1 && height > 0 ? height / pitch : 0;
}

ZORSaveLoadEntry* ZORSaveLoadList::RowAt(std::int32_t hovered) const {
  if (hovered < 0) return nullptr;
  const std::int64_t index = static_cast<std::int64_t>(m_firstVisible) + hovered;
  return index < m_rows.GetCount() ? m_rows[static_cast<std::uint32_t>(index)] : nullptr;
}

void ZORSaveLoadList::Update(float /*seconds*/) {
  // The wheel of the last move scrolls, within the rows counted last frame.
  const double wheel = std::trunc(static_cast<double>(m_wheel));
  std::int64_t first =
      static_cast<std::int64_t>(m_firstVisible) - static_cast<std::int64_t>(std::clamp(wheel, -1e9, 1e9));
  first = std::min<std::int64_t>(first, static_cast<std::int64_t>(m_rows.GetCount()) - m_visibleCount);
  m_firstVisible = static_cast<std::int32_t>(std::max<std::int64_t>(first, 0));
  ComputeVisibleCount();

  const Gui::Vector2 at = GetAbsolutePosition();
  const Gui::Vector2 size = GetSize();
  const Gui::Vector2 titleOffset = m_pTextTitleOff->Get();
  const Gui::Vector2 thumbOffset = m_pThumbOffset->Get();
  const Gui::Vector2 deleteOffset = m_pDeleteOffset->Get();
  const float textX = at.x + titleOffset.x;
  const float textWidth = std::max(0.0f, m_rowWidth - titleOffset.x - 2.0f);
  const float alpha = Gui::DrawnAlpha(*this);
  const Gui::GuiColour dim = m_pDimColour->Get();
  const Gui::GuiColour selected = m_pSelColour->Get();
  const Gui::GuiColour hover = m_pHoverColour->Get();
  const Gui::ValueIn<Gui::GuiColour>* colourInput = GetColourInput();
  const Gui::GuiColour textColour = colourInput ? colourInput->Peek() : kWhite;
  const auto titleSize = static_cast<float>(m_pTextTitleSz->Get());
  const auto subSize = static_cast<float>(m_pTextSubSz->Get());
  const std::int32_t pitch = RowPitch();
  const std::int32_t x = QyFloatToInt(at.x);
  for (std::int32_t i = 0; i < m_visibleCount; ++i) {
    ZORSaveLoadEntry* row = RowAt(i);
    if (!row) break;
    const float y = at.y + static_cast<float>(static_cast<std::int64_t>(i) * pitch);
    const std::int32_t top = QyFloatToInt(y);
    // Rows not hovered use the dim colour and the plain text colour. In the hovered row the
    // backdrop and thumbnail take the selected colour; the icon joins them when the mouse is on
    // it, otherwise the text takes the hover colour.
    Gui::GuiColour rowColour = dim;
    Gui::GuiColour rowText = textColour;
    Gui::GuiColour deleteColour = dim;
    std::int32_t deletePicture = 0;
    if (i == m_hovered) {
      rowColour = selected;
      if (m_bDeleteHovered) {
        if (row->deleteButton.GetTextureCount() > 1) deletePicture = 1;
        deleteColour = selected;
      } else {
        rowText = hover;
      }
    }
    row->backdrop.SetPosition(x, top);
    row->backdrop.SetColour(rowColour);
    row->backdrop.SetAlpha(alpha);
    row->thumbnail.SetPosition(QyFloatToInt(at.x + thumbOffset.x), QyFloatToInt(y + thumbOffset.y));
    row->thumbnail.SetSize(m_pImageW->Get(), m_pImageH->Get());
    row->thumbnail.SetColour(rowColour);
    row->thumbnail.SetAlpha(alpha);
    // Aligned to the control's right edge, not the row's: width 400, icon 24 and offset 3 put it
    // 373 from the control's left.
    row->deleteButton.SetPosition(
        QyFloatToInt(at.x + size.x - static_cast<float>(row->deleteButton.GetWidth()) - deleteOffset.x),
        QyFloatToInt(y + deleteOffset.y));
    if (row->deleteButton.GetTextureCount() > 0) row->deleteButton.SetTextureIndex(deletePicture);
    row->deleteButton.SetColour(deleteColour);
    row->deleteButton.SetAlpha(alpha);
    // With the default sizes 25 and 20 and no offset the lines start at 0, 30 and 52 from the
    // row's top.
    const float lineY[3] = {y + titleOffset.y, y + titleOffset.y + titleSize + 5.0f,
                            y + titleOffset.y + titleSize + 5.0f + subSize + 2.0f};
    const float lineSize[3] = {titleSize, subSize, subSize};
    Gui::TextRender* texts[3] = {&row->title, &row->description, &row->time};
    for (int line = 0; line < 3; ++line) {
      Gui::TextRender& text = *texts[line];
      text.SetPosition(textX, lineY[line]);
      text.SetTextSize(lineSize[line]);
      text.SetBounds(lineSize[line], textWidth);
      text.SetColour(rowText);
      text.SetAlpha(alpha);
      text.Refresh();
    }
  }
}

void ZORSaveLoadList::Render() {
  for (std::int32_t i = 0; i < m_visibleCount; ++i) {
    ZORSaveLoadEntry* row = RowAt(i);
    if (!row) break;
    row->backdrop.Render();
    row->thumbnail.Render();
    if (row->id >= 0) row->deleteButton.Render();
    row->title.Render();
    row->description.Render();
    row->time.Render();
  }
}

void ZORSaveLoadList::OnMouseMove(const Gui::MouseState& mouse) {
  m_wheel = static_cast<float>(mouse.GetWheel());
  m_hovered = -1;
  m_bDeleteHovered = false;
  ComputeVisibleCount();
  // Only y picks the row: a mouse at 230 over a list at 100 with pitch 120 gives 130 / 120 = row
  // 1. The gap below a row counts as part of that row.
  const std::int64_t a = static_cast<std::int64_t>(mouse.GetY()) - QyFloatToInt(GetAbsolutePosition().y);
  const std::int32_t pitch = RowPitch();
  // Division rounds towards zero, so without the first test a point just above the list would land
  // in row 0.
  if (a < 0 || pitch < 1) return;
  const std::int64_t row = a / pitch;
  // Rows past the last one, or below the rows shown, are not hovered.
  if (row >= m_visibleCount || static_cast<std::int64_t>(m_firstVisible) + row >= m_rows.GetCount()) return;
  m_hovered = static_cast<std::int32_t>(row);
  const ZORSaveLoadEntry* entry = RowAt(m_hovered);
  // The icon is tested where the last Update placed it.
  m_bDeleteHovered =
      entry && entry->id >= 0 && entry->deleteButton.GetWidth() > 0 &&
      entry->deleteButton.HitTest(static_cast<float>(mouse.GetX()), static_cast<float>(mouse.GetY()));
}

void ZORSaveLoadList::OnLeftReleased() {
  // The hover is relative to the first row shown, so after a scroll the click goes to the row now
  // at that place. With no hover RowAt returns null and nothing is sent.
  const ZORSaveLoadEntry* row = RowAt(m_hovered);
  if (!row) return;
  Gui::MessageInt message(row->id);
  (m_bDeleteHovered ? m_pOnDeleteRow : m_pOnSelectRow)->Send(message);
}

void ZORSaveLoadList::OnMouseExit() {
  m_hovered = -1;
  m_bDeleteHovered = false;
  // The wheel step of the last move must not go on scrolling once the mouse
  // has left.
  m_wheel = 0.0f;
}
