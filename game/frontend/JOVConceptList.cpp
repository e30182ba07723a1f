/*
 * Turns a page of picture names into thumbnails and a click on one into that picture's index. Init
 * measures the frame picture and builds the cells once; after that OnGetData only swaps the
 * pictures' textures, and Update places and colours the same cells. The first shown index and the
 * hovered cell are the state that ties the parts together: OnGetData moves the first, OnMouseMove
 * sets the second, and OnLeftReleased adds the two.
 */
#include "game/frontend/JOVConceptList.h"

#include <algorithm>
#include <limits>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/MouseState.h"

namespace Gui {

namespace {

// A non-hovered cell's share of the colour's alpha.
constexpr float kDimmedAlpha = 0.666f;

}  // namespace

JOVConceptList::JOVConceptList(const ControlDef& definition) : Control(definition) {}

JOVConceptList::~JOVConceptList() = default;

void JOVConceptList::Init(const ControlDef& definition) {
  m_pOnSelect = AddControlSignal<MessageInt>(*this, "OnSelect");
  m_pGridSize = CreateValueIn<Vector2>("GridSize", Vector2{4.0f, 4.0f});
  m_pImgOffset = CreateValueIn<Vector2>("ImgOffset", Vector2{11.0f, 11.0f});
  m_pImgSize = CreateValueIn<Vector2>("ImgSize", Vector2{91.0f, 91.0f});
  AddMessageSlot("GetData", this, &JOVConceptList::OnGetData);
  // The grid is emptied before the first early return, so a definition without a usable frame
  // leaves no cells, no columns and no hovered cell.
  m_cells.clear();
  m_columns = 0;
  m_rows = 0;
  m_hovered = -1;
  if (definition.GetData().GetCount() == 0 || !GetGui()) return;

  // The frame picture sets the cells' pitch; without it the grid is empty.
  const char* frameName = definition.GetData()[0].c_str();
  // The probe is a throwaway rectangle that only measures the frame texture, since the pitch must
  // be known before a cell is made.
  RenderRect probe(GetGui());
  probe.AddTextureByName(frameName);
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!probe.GetTextureSize(width, height)) return;
  m_pitchWidth = width;
  m_pitchHeight = height;

  const Vector2 grid = m_pGridSize->Peek();
  const Vector2 image = m_pImgSize->Peek();
  const std::int32_t columns = QyFloatToInt(grid.x);
  const std::int32_t rows = QyFloatToInt(grid.y);
  const std::int32_t imageWidth = QyFloatToInt(image.x);
  const std::int32_t imageHeight = QyFloatToInt(image.y);
  if (columns < 1 || rows < 1 || imageWidth < 1 || imageHeight < 1) return;
  // The product is taken in 64 bits, because 65536 x 65536 would overflow 32 bits and could slip
  // under the limit.
  if (static_cast<std::int64_t>(columns) * rows > kMaxCells) return;
  // Columns are stored only past all the checks, so they are at least 1 whenever cells exist;
  // Update divides by them.
  m_columns = columns;
  m_rows = rows;
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      auto cell = std::make_unique<Cell>(GetGui());
      cell->frame.SetSize(m_pitchWidth, m_pitchHeight);
      cell->frame.AddTextureByName(frameName);
      cell->picture.SetSize(imageWidth, imageHeight);
      m_cells.push_back(std::move(cell));
    }
  }
}

void JOVConceptList::OnGetData(MessageConceptArt& message) {
  // Without cells there are no pages: the page and the first index stay.
  if (m_cells.empty()) return;
  const auto cells = static_cast<std::int64_t>(m_cells.size());
  const std::int64_t count = message.names ? message.names->GetCount() : 0;
  // In 64 bits, so that a huge or negative page gives a true product for the range test instead of
  // a wrapped one.
  const std::int64_t first = static_cast<std::int64_t>(message.page) * cells;
  if (first >= 0 && first < count) {
    m_firstShown = static_cast<std::int32_t>(first);
  } else {
    // A page outside the names: the sender keeps the page it had.
    message.page = static_cast<std::int32_t>(m_firstShown / cells);
  }
  // This runs for a refused page too, so the kept page is filled from the names just received.
  // Cells past the end of the names are left without a texture, which Render takes as empty.
  for (std::int64_t i = 0; i < cells; ++i) {
    RenderRect& picture = m_cells[static_cast<std::size_t>(i)]->picture;
    picture.ClearTextures();
    const std::int64_t index = m_firstShown + i;
    if (message.names && index < count)
      picture.AddTextureByName((*message.names)[static_cast<std::uint32_t>(index)].c_str());
  }
}

void JOVConceptList::Update(float /*seconds*/) {
  const bool place = PositionChanged() || m_pGridSize->IsChanged();
  m_pGridSize->Get();
  const Vector2 offset = m_pImgOffset->Get();
  const bool alphaChanged = AlphaChanged() || DisabledChanged();
  const float alpha = DrawnAlpha(*this);
  const ValueIn<GuiColour>* colourInput = GetColourInput();
  const GuiColour colour = colourInput ? colourInput->Peek() : GuiColour{};
  GuiColour dimmed = colour;
  dimmed.alpha = static_cast<std::uint8_t>(
      std::clamp(QyFloatToInt(static_cast<float>(colour.alpha) * kDimmedAlpha), 0, 255));
  const Vector2 at = GetAbsolutePosition();
  const std::int32_t left = QyFloatToInt(at.x);
  const std::int32_t top = QyFloatToInt(at.y);
  const std::int32_t offsetX = QyFloatToInt(offset.x);
  const std::int32_t offsetY = QyFloatToInt(offset.y);
  for (std::size_t i = 0; i < m_cells.size(); ++i) {
    Cell& cell = *m_cells[i];
    const bool hovered = static_cast<std::int64_t>(i) == m_hovered;
    if (place) {
      // Cells run row by row: with 4 columns, cell 5 is column 1, row 1. At (10, 20) with a 120 x
      // 110 pitch its frame stands at (130, 130), and its picture, at offset 11, at (141, 141).
      const auto c = static_cast<std::int64_t>(i % static_cast<std::size_t>(m_columns));
      const auto r = static_cast<std::int64_t>(i / static_cast<std::size_t>(m_columns));
      const std::int64_t x = left + c * m_pitchWidth;
      const std::int64_t y = top + r * m_pitchHeight;
      cell.frame.SetPosition(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
      cell.picture.SetPosition(static_cast<std::int32_t>(x + offsetX),
                               static_cast<std::int32_t>(y + offsetY));
    }
    for (RenderRect* rect : {&cell.picture, &cell.frame}) {
      if (alphaChanged) rect->SetAlpha(alpha);
      // Set on every update, because hovering changes without raising a change flag.
      rect->SetColour(hovered ? colour : dimmed);
    }
  }
}

void JOVConceptList::Render() {
  for (const auto& cell : m_cells) {
    // An empty cell hides its frame as well, yet it stays in the list and can still be hovered.
    if (cell->picture.GetTextureCount() == 0) continue;
    cell->frame.Render();
    cell->picture.Render();
  }
}

void JOVConceptList::OnMouseMove(const MouseState& mouse) {
  // Cleared first, so a mouse between or outside the cells leaves nothing hovered. On an edge that
  // two frames share, the lower index wins.
  m_hovered = -1;
  const auto x = static_cast<float>(mouse.GetX());
  const auto y = static_cast<float>(mouse.GetY());
  for (std::size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i]->frame.HitTest(x, y)) {
      m_hovered = static_cast<std::int32_t>(i);
      return;
    }
  }
}

void JOVConceptList::OnLeftReleased() {
  if (m_hovered < 0) return;
  // Added in 64 bits and capped below, so the sum can't wrap to a negative index.
  const std::int64_t index = static_cast<std::int64_t>(m_firstShown) + m_hovered;
  MessageInt message(
      static_cast<std::int32_t>(std::min<std::int64_t>(index, std::numeric_limits<std::int32_t>::max())));
  m_pOnSelect->Send(message);
}

}  // namespace Gui
