#pragma once
// One box puzzle of a set: its grid state and flags.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/maths/XQVector3.h"

class XQFrustum;
class XQObject;

/// One box puzzle: a grid of rows x columns cells (row-major), each holding
/// a number of boxes (`m_gridState`), built from its definition in the set's
/// data. Scripts enable, freeze and reset it; the logic core writes its grid
/// state when it restores one and then places the boxes.
class ZORBoxPuzzleInstance {
 public:
  /// One cell of the definition: type 1 is a raised fixed block `amount`
  /// levels high; any other type holds `amount` boxes when the puzzle is
  /// built or reset.
  struct Cell {
    std::int32_t amount = 0;
    std::int32_t floor = 0;
    std::int32_t type = 0;
  };

  /// A puzzle named `name` (beginning with "GRID_") over `cells` (rows x
  /// columns of them, row-major; missing cells are empty ground). Enabled,
  /// not frozen, the grid as `Reset` leaves it.
  ZORBoxPuzzleInstance(std::string name, std::uint32_t rows, std::uint32_t columns, std::vector<Cell> cells);
  virtual ~ZORBoxPuzzleInstance();
  ZORBoxPuzzleInstance(const ZORBoxPuzzleInstance&) = delete;
  ZORBoxPuzzleInstance& operator=(const ZORBoxPuzzleInstance&) = delete;

  // --- The grid as the agile characters see it ---
  // A move word holds a cell index in bits 0-27 and the direction the
  // character faces (a quarter turn of the grid, 0 to 3) in bits 28-31.
  // The grid is not placed in the set yet: it has no cell anywhere.

  /// The move word of the cell a character at `position` facing `heading`
  /// (radians) addresses, or -1.
  virtual std::int32_t GetCellAt(const XQVector3& position, float heading) const;
  /// The world height of the cell's top; `boxesOnCell` tells whether boxes
  /// stand on it.
  virtual float GetCellHeight(std::int32_t moveWord, bool& boxesOnCell) const;
  /// The box at the top of the cell's stack, or null.
  virtual XQObject* GetTopBoxOfCell(std::int32_t moveWord) const;
  /// Pushes the cell's top box on: 1 moved (the word follows it), 3 moved
  /// up a level (the word unchanged), 2 or 4 refused.
  virtual std::int32_t Push(std::int32_t& moveWord, float actorHeight);
  /// Pulls the cell's top box back: 1 moved (the word follows it), 2
  /// blocked, 0 nothing to pull.
  virtual std::int32_t Pull(std::int32_t& moveWord, float actorHeight);

  const std::string& GetName() const { return m_name; }
  std::uint32_t GetNumRows() const { return m_rows; }
  std::uint32_t GetNumColumns() const { return m_columns; }
  const std::vector<Cell>& GetCells() const { return m_cells; }

  /// The number of cells and their box counts (written directly by the
  /// logic core's restore, which then calls `PlaceBoxes`).
  std::uint32_t GetNumCells() const { return static_cast<std::uint32_t>(m_gridState.size()); }
  std::uint8_t* GetGridState() { return m_gridState.data(); }
  const std::uint8_t* GetGridState() const { return m_gridState.data(); }

  bool IsEnabled() const { return m_isEnabled != 0; }
  /// Stores the flag (the boxes follow it).
  void SetEnabled(bool enabled) { m_isEnabled = enabled ? 1 : 0; }

  /// The grid state as the definition builds it: a fixed block holds no box,
  /// any other cell its amount.
  void Reset();
  /// Places the boxes from the current grid state; the number placed is
  /// the sum of the grid's counts.
  void PlaceBoxes();
  std::uint32_t GetNumBoxesPlaced() const { return m_numBoxesPlaced; }
  /// Whether the centre of a box lies inside the volume's planes; with
  /// `onlyBoxesNotHeld` a held box does not count. No box stands in the set
  /// yet: false.
  virtual bool IsAnyBoxInVolume(const XQFrustum& volume, bool onlyBoxesNotHeld) const {
    static_cast<void>(volume);
    static_cast<void>(onlyBoxesNotHeld);
    return false;
  }

  /// Read and written directly by the script functions and the restore.
  std::int32_t m_isFrozen = 0;

 private:
  std::string m_name;
  std::uint32_t m_rows;
  std::uint32_t m_columns;
  std::vector<Cell> m_cells;
  std::int32_t m_isEnabled = 1;
  std::vector<std::uint8_t> m_gridState;
  std::uint32_t m_numBoxesPlaced = 0;
};
