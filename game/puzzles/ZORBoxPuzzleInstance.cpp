#include "game/puzzles/ZORBoxPuzzleInstance.h"

#include <utility>

ZORBoxPuzzleInstance::ZORBoxPuzzleInstance(std::string name, std::uint32_t rows, std::uint32_t columns,
                                           std::vector<Cell> cells)
    : m_name(std::move(name)), m_rows(rows), m_columns(columns), m_cells(std::move(cells)) {
  const std::size_t numCells = static_cast<std::size_t>(rows) * columns;
  m_cells.resize(numCells);
  m_gridState.assign(numCells, 0);
  Reset();
}

ZORBoxPuzzleInstance::~ZORBoxPuzzleInstance() = default;

std::int32_t ZORBoxPuzzleInstance::GetCellAt(const XQVector3& /*position*/, float /*heading*/) const {
  return -1;
}

float ZORBoxPuzzleInstance::GetCellHeight(std::int32_t /*moveWord*/, bool& boxesOnCell) const {
  boxesOnCell = false;
  return 0.0f;
}

XQObject* ZORBoxPuzzleInstance::GetTopBoxOfCell(std::int32_t /*moveWord*/) const {
  return nullptr;
}

std::int32_t ZORBoxPuzzleInstance::Push(std::int32_t& /*moveWord*/, float /*actorHeight*/) {
  return 4;
}

std::int32_t ZORBoxPuzzleInstance::Pull(std::int32_t& /*moveWord*/, float /*actorHeight*/) {
  return 0;
}

void ZORBoxPuzzleInstance::Reset() {
  for (std::size_t i = 0; i < m_gridState.size(); ++i) {
    const Cell& cell = m_cells[i];
    const std::int32_t amount = cell.type == 1 || cell.amount < 0 ? 0 : cell.amount;
    m_gridState[i] = static_cast<std::uint8_t>(amount > 255 ? 255 : amount);
  }
  PlaceBoxes();
}

void ZORBoxPuzzleInstance::PlaceBoxes() {
  std::uint32_t placed = 0;
  for (const std::uint8_t count : m_gridState) placed += count;
  m_numBoxesPlaced = placed;
}
