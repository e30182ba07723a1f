#pragma once
// One box puzzle of a set: its grid state, its boxes and its moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/puzzles/ZORBoxPuzzleDefinition.h"
#include "xq/maths/XQSphere.h"
#include "xq/maths/XQVector3.h"

class XQFrustum;
class XQObject;
class XQRenderer;
class ZORBoxObject;

/// One box puzzle: a grid of rows x columns cells (row-major), each holding
/// a stack of boxes (`m_gridState` counts them), built from its definition
/// in the set's data. The agile characters push and pull its boxes and
/// climb on them; scripts enable, freeze, reset and query it; the logic
/// core writes its grid state when it restores one and then places the
/// boxes. Heights inside the puzzle are whole levels of one unit above the
/// origin's height; a box is one level high. Main thread only.
class ZORBoxPuzzleInstance {
 public:
  using Cell = ZORBoxPuzzleDefinition::Cell;

  /// Answers of `Push` and `Pull`.
  static constexpr std::int32_t kNothing = 0;
  static constexpr std::int32_t kMoved = 1;
  static constexpr std::int32_t kBlocked = 2;
  static constexpr std::int32_t kMovedUp = 3;
  static constexpr std::int32_t kRefused = 4;

  /// A move word holds a cell index in bits 0-27 and the direction the
  /// character faces, towards the box, in bits 28-31 (0 columns up, 1 rows
  /// down, 2 columns down, 3 rows up).
  static constexpr std::uint32_t kCellMask = 0x0fffffffu;
  static constexpr int kDirectionShift = 28;

  /// A puzzle of that definition (kept as given): grid state all zero,
  /// enabled, not frozen, height bounds 0 and 0, no boxes. The manager
  /// builds its boxes (`AddBox`) and then calls `FinishBuild`.
  explicit ZORBoxPuzzleInstance(ZORBoxPuzzleDefinition definition);
  /// A puzzle named `name` over `cells` (rows x columns of them; missing
  /// cells are empty ground) at the origin, spacing 1, as `FinishBuild`
  /// leaves it, without boxes.
  ZORBoxPuzzleInstance(std::string name, std::uint32_t rows, std::uint32_t columns, std::vector<Cell> cells);
  /// Deletes the boxes.
  virtual ~ZORBoxPuzzleInstance();
  ZORBoxPuzzleInstance(const ZORBoxPuzzleInstance&) = delete;
  ZORBoxPuzzleInstance& operator=(const ZORBoxPuzzleInstance&) = delete;

  // --- Building ---

  /// Appends a box (owned; asserted "boxObject"); its height `height`
  /// widens the height bounds. Answers the box.
  ZORBoxObject* AddBox(std::unique_ptr<ZORBoxObject> box, float height);
  /// Places the boxes (`Reset`), widens the bounds by 1 below and 2 above,
  /// and fits the bounding sphere around the grid between them.
  void FinishBuild();

  // --- The grid as the agile characters see it ---

  /// The move word of the cell a character at `position` facing `heading`
  /// (radians; the agile character passes its facing plus pi) addresses,
  /// or -1: outside the height bounds, or off the grid.
  virtual std::int32_t GetCellAt(const XQVector3& position, float heading) const;
  /// The world height of the cell's top (origin y + top level);
  /// `boxesOnCell` tells whether boxes stand on it. A word off the grid
  /// answers the origin's height and no boxes.
  virtual float GetCellHeight(std::int32_t moveWord, bool& boxesOnCell) const;
  /// The box at the top of the cell's stack (the first whose frame lies
  /// within 0.05 of the top box's place on each axis), or null.
  virtual ZORBoxObject* GetTopBox(std::int32_t moveWord) const;
  /// Pushes the cell's top box one cell on for a character at height
  /// `actorHeight`: 1 moved (the word follows it), 3 moved onto a
  /// neighbour one level up (the word unchanged), 2 refused with the top
  /// one level above the character, 4 refused otherwise.
  virtual std::int32_t Push(std::int32_t& moveWord, float actorHeight);
  /// Pulls the cell's top box one cell back: 1 moved (the word follows
  /// it), 2 blocked (frozen, the way or the step back is not free, or a box
  /// stands at the character's level), 0 nothing to pull.
  virtual std::int32_t Pull(std::int32_t& moveWord, float actorHeight);
  /// Whether the centre of a box lies inside the volume; `onlyNotHeld`
  /// skips the boxes a character holds.
  virtual bool IsAnyBoxInVolume(const XQFrustum& volume, bool onlyNotHeld) const;

  // --- State ---

  const ZORBoxPuzzleDefinition& GetDefinition() const { return m_definition; }
  const std::string& GetName() const { return m_definition.name; }
  std::uint32_t GetNumRows() const { return m_definition.rows; }
  std::uint32_t GetNumColumns() const { return m_definition.columns; }
  const std::vector<Cell>& GetCells() const { return m_definition.cells; }

  /// The number of cells and their box counts (written directly by the
  /// logic core's restore, which then calls `PlaceBoxes`).
  std::uint32_t GetNumCells() const { return static_cast<std::uint32_t>(m_gridState.size()); }
  std::uint8_t* GetGridState() { return m_gridState.data(); }
  const std::uint8_t* GetGridState() const { return m_gridState.data(); }

  /// The boxes, in the order they are given to cells.
  std::uint32_t GetNumBoxes() const { return static_cast<std::uint32_t>(m_boxes.size()); }
  ZORBoxObject* GetBox(std::uint32_t index) const;
  /// The box's place in the array, or -1.
  std::int32_t FindBox(const XQObject* box) const;

  bool IsEnabled() const { return m_isEnabled != 0; }
  /// Stores the flag and enables or disables every box.
  void SetEnabled(bool enabled);

  /// The grid state as the definition builds it (a fixed block holds no
  /// box, any other cell its amount), the boxes placed on it.
  void Reset();
  /// Places the boxes from the current grid state: on each cell, its count
  /// of boxes from the array in order, on top of its base level. Never
  /// more boxes than there are: the spare ones stay where they stand.
  void PlaceBoxes();

  /// The heights between which `GetCellAt` answers.
  float GetLowerBound() const { return m_lowerBound; }
  float GetUpperBound() const { return m_upperBound; }
  const XQSphere& GetBoundingSphere() const { return m_boundingSphere; }

  /// The level of a world height: height - origin y to the nearest
  /// integer, halves away from zero.
  std::int64_t LevelOf(float height) const;
  /// The cell's base level (floor, plus the amount of a fixed block) and
  /// top level (base plus its boxes).
  std::int64_t BaseLevel(std::uint32_t cell) const;
  std::int64_t TopLevel(std::uint32_t cell) const;
  /// Where a box of the cell whose bottom is at `level` stands.
  XQVector3 PlacePosition(std::uint32_t cell, std::int64_t level) const;

  /// Read and written directly by the script functions and the restore.
  std::int32_t m_isFrozen = 0;

 private:
  // The cell of a word, or false when it lies off the grid.
  bool CellOf(std::int32_t moveWord, std::uint32_t& cell) const;
  // The cell at (row, column) when both lie on the grid.
  bool CellAt(std::int64_t row, std::int64_t column, std::uint32_t& cell) const;
  // Places `count` boxes from `next` on the cell from `base` up.
  void PlaceOn(std::uint32_t cell, std::int64_t base, std::uint32_t count, std::uint32_t& next);

  ZORBoxPuzzleDefinition m_definition;
  float m_sin = 0.0f;
  float m_cos = 1.0f;
  std::vector<std::unique_ptr<ZORBoxObject>> m_boxes;
  XQSphere m_boundingSphere;
  std::int32_t m_isEnabled = 1;
  std::vector<std::uint8_t> m_gridState;
  float m_lowerBound = 0.0f;
  float m_upperBound = 0.0f;
};
