#pragma once
// The extras screen's grid of concept-art thumbnails.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/MessageConceptArt.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"

namespace Gui {

/// A grid of framed thumbnails showing one page of the concept-art names
/// that "GetData" brings. The grid's columns and rows are "GridSize" at
/// Init (later changes only place the same cells again); each cell is the
/// size of the frame picture (the first Data texture; without it the grid
/// has no cells), its picture "ImgSize" at "ImgOffset" inside. The cell
/// under the mouse is drawn opaque, the others at two thirds of the
/// colour's alpha; a click sends the picture's index in the names on
/// "OnSelect". Made by the game's control factory. Main thread only.
class JOVConceptList : public Control {
 public:
  /// One cell: its frame and its picture.
  struct Cell {
    explicit Cell(Gui* gui) : frame(gui), picture(gui) {}
    RenderRect frame;
    RenderRect picture;
  };
  /// The most cells a grid has; a "GridSize" asking for more makes none.
  static constexpr std::int64_t kMaxCells = 65536;

  explicit JOVConceptList(const ControlDef& definition);
  ~JOVConceptList() override;
  void Init(const ControlDef& definition) override;
  void OnHoverStart() override {}
  void OnHoverStop() override {}
  void OnLeftReleased() override;
  void OnMouseExit() override { m_hovered = -1; }
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return true; }
  void OnMouseMove(const MouseState& mouse) override;

  std::uint32_t GetCellCount() const { return static_cast<std::uint32_t>(m_cells.size()); }
  /// Cell `index` (below the cell count).
  const Cell& GetCell(std::uint32_t index) const { return *m_cells[index]; }
  std::int32_t GetFirstShown() const { return m_firstShown; }
  std::int32_t GetHovered() const { return m_hovered; }

 private:
  void OnGetData(MessageConceptArt& message);

  ValueIn<Vector2>* m_pGridSize = nullptr;
  ValueIn<Vector2>* m_pImgOffset = nullptr;
  ValueIn<Vector2>* m_pImgSize = nullptr;
  std::int32_t m_pitchWidth = 0;
  std::int32_t m_pitchHeight = 0;
  // The grid made at Init.
  std::int32_t m_columns = 0;
  std::int32_t m_rows = 0;
  std::vector<std::unique_ptr<Cell>> m_cells;
  std::int32_t m_firstShown = 0;
  std::int32_t m_hovered = -1;
  Signal<MessageInt>* m_pOnSelect = nullptr;
};

}  // namespace Gui
