/*
 * Keeps a grid of box counts and answers where a character stands in it, how high a cell is and
 * whether a box may move. GetCellAt turns a position and heading into a move word, which the
 * height, top box, Push and Pull calls then take and the two moves may rewrite. Push and Pull
 * change only the counts in m_gridState; the transforms of the boxes are set here by Reset and
 * PlaceBoxes, which hand out m_boxes in order, cell by cell.
 */
#include "game/puzzles/ZORBoxPuzzleInstance.h"

#include <cmath>
#include <limits>
#include <utility>

#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORPuzzleAngles.h"
#include "xq/maths/XQFrustum.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"

namespace {

using ZORPuzzleAngles::kHalfPi;
using ZORPuzzleAngles::kPi;
using ZORPuzzleAngles::kQuarterPi;
using ZORPuzzleAngles::kTwoPi;
// How close a box must stand to a cell's top place to be its top box.
constexpr float kTopBoxTolerance = 0.05f;
// Levels beyond this stand for heights no grid reaches (and keep the sums
// of levels far from overflowing).
constexpr double kFarLevel = 1.0e15;

struct Step {
  std::int64_t row;
  std::int64_t column;
};

// Per direction: where a push moves the box, where a pull moves it, and
// where the character steps back to when pulling.
constexpr Step kPushTo[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
constexpr Step kPullTo[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Counted from the box's cell, not the character's. Pulling with direction 0 from column 5 brings
// the box to column 4, where the character stood, and the character to column 3.
constexpr Step kPullBack[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};

// The range is checked before the cast because converting a double that does not fit is undefined.
// NaN becomes the far negative level, which matches no real cell. Halves go outwards: 1.5 gives 2
// and -0.5 gives -1.
std::int64_t RoundHalfAway(double value) {
  if (std::isnan(value)) return static_cast<std::int64_t>(-kFarLevel);
  if (value >= kFarLevel) return static_cast<std::int64_t>(kFarLevel);
  if (value <= -kFarLevel) return static_cast<std::int64_t>(-kFarLevel);
  return static_cast<std::int64_t>(std::round(value));
}

std::uint32_t DirectionOf(std::int32_t moveWord) {
  return (static_cast<std::uint32_t>(moveWord) >> ZORBoxPuzzleInstance::kDirectionShift) & 3u;
}

// Cell 5 with direction 2 gives 0x20000005. Directions stop at 3, so bit 31 stays clear and a
// valid word is never negative, which leaves -1 free to mean no cell.
std::int32_t MoveWord(std::uint32_t cell, std::uint32_t direction) {
  return static_cast<std::int32_t>(cell | direction << ZORBoxPuzzleInstance::kDirectionShift);
}

}  // namespace

// The cell array is forced to rows x columns, so any index below the grid state's size is also
// valid in the cells. Missing cells become type 0 with no boxes at floor 0, and surplus ones are
// dropped.
ZORBoxPuzzleInstance::ZORBoxPuzzleInstance(ZORBoxPuzzleDefinition definition)
    : m_definition(std::move(definition)) {
  m_sin = std::sin(m_definition.rotation);
  m_cos = std::cos(m_definition.rotation);
  m_definition.cells.resize(m_definition.NumCells());
  m_gridState.assign(m_definition.NumCells(), 0);
  XQ_ASSERT(m_gridState.size() == m_definition.cells.size());
}

namespace {

ZORBoxPuzzleDefinition PlainDefinition(std::string name, std::uint32_t rows, std::uint32_t columns,
                                       std::vector<ZORBoxPuzzleDefinition::Cell> cells) {
  ZORBoxPuzzleDefinition definition;
  definition.name = std::move(name);
  definition.rows = rows;
  definition.columns = columns;
  definition.cells = std::move(cells);
  return definition;
}

}  // namespace

ZORBoxPuzzleInstance::ZORBoxPuzzleInstance(std::string name, std::uint32_t rows, std::uint32_t columns,
                                           std::vector<Cell> cells)
    : ZORBoxPuzzleInstance(PlainDefinition(std::move(name), rows, columns, std::move(cells))) {
  FinishBuild();
}

ZORBoxPuzzleInstance::~ZORBoxPuzzleInstance() = default;

// Both bounds start at 0, so the range keeps 0 inside it: boxes at heights 5 to 7 give 0 to 7. The
// raw pointer is taken before the move empties `box`.
ZORBoxObject* ZORBoxPuzzleInstance::AddBox(std::unique_ptr<ZORBoxObject> box, float height) {
  ZORBoxObject* boxObject = box.get();
  XQ_ASSERT(boxObject);
  if (!boxObject) return nullptr;
  if (height < m_lowerBound) m_lowerBound = height;
  if (height > m_upperBound) m_upperBound = height;
  m_boxes.push_back(std::move(box));
  return boxObject;
}

// Runs after the last AddBox, since it places the boxes and pads the bounds they produced; boxes
// at 0 to 2 give -1 to 4. A second call would pad them again. The sphere's diameter is the
// diagonal from the origin corner at the lower bound to the opposite corner at the upper one,
// turned with the grid.
void ZORBoxPuzzleInstance::FinishBuild() {
  Reset();
  m_lowerBound -= 1.0f;
  m_upperBound += 2.0f;
  const ZORBoxPuzzleDefinition& d = m_definition;
  const XQVector3 corner(d.origin.x, m_lowerBound, d.origin.z);
  const float rowsLength = static_cast<float>(d.rows) * d.rowSpacing;
  const float columnsLength = static_cast<float>(d.columns) * d.columnSpacing;
  const XQVector3 far(d.origin.x + rowsLength * m_cos + columnsLength * m_sin, m_upperBound,
                      d.origin.z - rowsLength * m_sin + columnsLength * m_cos);
  m_boundingSphere.m_centre =
      XQVector3((corner.x + far.x) * 0.5f, (corner.y + far.y) * 0.5f, (corner.z + far.z) * 0.5f);
  XQVector3 span = far;
  span -= corner;
  m_boundingSphere.m_radius = span.Length() * 0.5f;
}

ZORBoxObject* ZORBoxPuzzleInstance::GetBox(std::uint32_t index) const {
  return index < m_boxes.size() ? m_boxes[index].get() : nullptr;
}

std::int32_t ZORBoxPuzzleInstance::FindBox(const XQObject* box) const {
  for (std::size_t i = 0; i < m_boxes.size(); ++i) {
    if (m_boxes[i].get() == box) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// --- Levels and places ---

std::int64_t ZORBoxPuzzleInstance::LevelOf(float height) const {
  return RoundHalfAway(static_cast<double>(height) - static_cast<double>(m_definition.origin.y));
}

// With floor 1 and amount 2 a fixed block has base level 3, while any other cell has base level 1,
// because its boxes are counted in m_gridState instead. The sum is taken in 64 bits so that
// extreme floors cannot overflow it.
std::int64_t ZORBoxPuzzleInstance::BaseLevel(std::uint32_t cell) const {
  const Cell& c = m_definition.cells[cell];
  return std::int64_t{c.floor} + (c.type == 1 ? std::int64_t{c.amount} : 0);
}

// This is the first free level, so the bottom of the top box lies one below it.
std::int64_t ZORBoxPuzzleInstance::TopLevel(std::uint32_t cell) const {
  return BaseLevel(cell) + m_gridState[cell];
}

// Rows run along (cos, -sin) and columns along (sin, cos) in x and z. GetCellAt applies the
// inverse of this turn, so the two must change together.
XQVector3 ZORBoxPuzzleInstance::PlacePosition(std::uint32_t cell, std::int64_t level) const {
  const ZORBoxPuzzleDefinition& d = m_definition;
  const float row = static_cast<float>(cell / d.columns);
  const float column = static_cast<float>(cell % d.columns);
  return XQVector3(d.origin.x + column * d.columnSpacing * m_sin + row * d.rowSpacing * m_cos,
                   d.origin.y + static_cast<float>(level),
                   d.origin.z + column * d.columnSpacing * m_cos - row * d.rowSpacing * m_sin);
}

// A negative word is refused before masking, since the mask would turn -1 into a large cell index.
bool ZORBoxPuzzleInstance::CellOf(std::int32_t moveWord, std::uint32_t& cell) const {
  if (moveWord < 0) return false;
  cell = static_cast<std::uint32_t>(moveWord) & kCellMask;
  return cell < m_gridState.size();
}

// Takes signed coordinates so that a step over the edge is caught here. Column -1 of row 2 would
// otherwise become the last cell of row 1.
bool ZORBoxPuzzleInstance::CellAt(std::int64_t row, std::int64_t column, std::uint32_t& cell) const {
  if (row < 0 || column < 0 || row >= m_definition.rows || column >= m_definition.columns) return false;
  cell = static_cast<std::uint32_t>(row * m_definition.columns + column);
  return true;
}

// --- The agile characters' questions and moves ---

std::int32_t ZORBoxPuzzleInstance::GetCellAt(const XQVector3& position, float heading) const {
  if (position.y < m_lowerBound || position.y > m_upperBound) return -1;
  const ZORBoxPuzzleDefinition& d = m_definition;
  const float dx = position.x - d.origin.x;
  const float dz = position.z - d.origin.z;
  // Undoes the rotation used by PlacePosition: localX is the distance along the rows and localZ
  // the distance along the columns.
  const float localX = dx * m_cos - dz * m_sin;
  const float localZ = dx * m_sin + dz * m_cos;
  // Rounded halves away from zero; a cell index far off the grid (or not a
  // number) addresses nothing, whatever the facing.
  const float roundedI = std::round(localX / d.rowSpacing);
  const float roundedJ = std::round(localZ / d.columnSpacing);
  if (!(roundedI >= -1.0f && roundedI <= static_cast<float>(d.rows) + 1.0f)) return -1;
  if (!(roundedJ >= -1.0f && roundedJ <= static_cast<float>(d.columns) + 1.0f)) return -1;
  std::int64_t i = static_cast<std::int64_t>(roundedI);
  std::int64_t j = static_cast<std::int64_t>(roundedJ);

  float b = heading - d.rotation;
  if (!std::isfinite(b)) return -1;
  // Brings a very large angle down in one step. The loops below would take long over it, and at a
  // size where a float no longer changes by subtracting 2 pi they would not end.
  if (std::fabs(b) > 64.0f * kPi) b = std::remainder(b, kTwoPi);
  while (b > kPi) b -= kTwoPi;
  while (b < -kPi) b += kTwoPi;

  // i and j name a grid corner where four cells meet, and the facing chooses among them. From
  // corner (2, 3), direction 0 addresses cell (1, 3), direction 1 cell (1, 2), direction 2 cell
  // (2, 2) and direction 3 cell (2, 3).
  std::uint32_t direction;
  if (std::fabs(b) < kQuarterPi) {
    direction = 0;
    i -= 1;
  } else if (std::fabs(b - kHalfPi) < kQuarterPi) {
    direction = 3;
  } else if (std::fabs(b + kHalfPi) < kQuarterPi) {
    direction = 1;
    i -= 1;
    j -= 1;
  } else {
    direction = 2;
    j -= 1;
  }
  std::uint32_t cell = 0;
  if (!CellAt(i, j, cell)) return -1;
  return MoveWord(cell, direction);
}

float ZORBoxPuzzleInstance::GetCellHeight(std::int32_t moveWord, bool& boxesOnCell) const {
  std::uint32_t cell = 0;
  if (!CellOf(moveWord, cell)) {
    boxesOnCell = false;
    return m_definition.origin.y;
  }
  // Tests the count rather than the height, so a raised block without boxes answers false.
  boxesOnCell = m_gridState[cell] != 0;
  return m_definition.origin.y + static_cast<float>(TopLevel(cell));
}

ZORBoxObject* ZORBoxPuzzleInstance::GetTopBox(std::int32_t moveWord) const {
  std::uint32_t cell = 0;
  if (!CellOf(moveWord, cell)) return nullptr;
  // The grid stores counts, not which box is where, so the box is found by its position. After a
  // Push or Pull it is found in the new cell only once its own transform has arrived there.
  const XQVector3 top = PlacePosition(cell, TopLevel(cell) - 1);
  for (const auto& box : m_boxes) {
    const XQVector3& at = box->GetLocalTransform().pos;
    if (std::fabs(at.x - top.x) < kTopBoxTolerance && std::fabs(at.y - top.y) < kTopBoxTolerance &&
        std::fabs(at.z - top.z) < kTopBoxTolerance)
      return box.get();
  }
  return nullptr;
}

// The box keeps its level as it moves, so the neighbour's top must equal the level of the box's
// bottom. For a character at level 0, a single box moves onto a neighbour of top level 0 and the
// word follows it. With two boxes, the upper one at level 1 moves onto a neighbour of top level 1,
// and the word stays on the old cell.
std::int32_t ZORBoxPuzzleInstance::Push(std::int32_t& moveWord, float actorHeight) {
  std::uint32_t cell = 0;
  if (!CellOf(moveWord, cell)) return kRefused;
  const std::int64_t level = LevelOf(actorHeight);
  const std::int64_t topBox = TopLevel(cell) - 1;
  const std::uint32_t direction = DirectionOf(moveWord);
  if (m_isFrozen == 0 && topBox < level + 2 && m_gridState[cell] > 0) {
    const Step to = kPushTo[direction];
    std::uint32_t neighbour = 0;
    if (CellAt(cell / m_definition.columns + to.row, cell % m_definition.columns + to.column, neighbour) &&
        TopLevel(neighbour) == topBox && m_gridState[neighbour] < 255) {
      // The test above keeps the neighbour below 255, as one more would wrap its byte to 0.
      --m_gridState[cell];
      ++m_gridState[neighbour];
      if (topBox != level) return kMovedUp;
      moveWord = MoveWord(neighbour, direction);
      return kMoved;
    }
  }
  return TopLevel(cell) == level + 1 ? kBlocked : kRefused;
}

// All conditions are tested before the counts change, so a refused pull leaves the grid and the
// word as they were.
std::int32_t ZORBoxPuzzleInstance::Pull(std::int32_t& moveWord, float actorHeight) {
  if (m_isFrozen != 0) return kBlocked;
  std::uint32_t cell = 0;
  if (!CellOf(moveWord, cell)) return kNothing;
  const std::int64_t level = LevelOf(actorHeight);
  const std::int64_t top = TopLevel(cell);
  // Only a box standing at the character's own level can be pulled. At level 0 a stack of two has
  // top 2 and is blocked, while at level 3 the same stack lies below the character and there is
  // nothing to pull.
  if (top != level + 1) return BaseLevel(cell) <= level && level < top ? kBlocked : kNothing;
  // A fixed block without boxes has nothing to pull.
  if (m_gridState[cell] == 0) return kNothing;
  const std::uint32_t direction = DirectionOf(moveWord);
  const std::int64_t row = cell / m_definition.columns;
  const std::int64_t column = cell % m_definition.columns;
  std::uint32_t destination = 0;
  if (!CellAt(row + kPullTo[direction].row, column + kPullTo[direction].column, destination)) return kBlocked;
  std::uint32_t back = 0;
  if (!CellAt(row + kPullBack[direction].row, column + kPullBack[direction].column, back)) {
    // The character steps off the grid, onto the ground.
    if (level != 0) return kBlocked;
  } else if (TopLevel(back) != level) {
    return kBlocked;
  }
  // The box slides onto the level the character stands on, so the destination's top must be
  // exactly the box's bottom.
  if (TopLevel(destination) != top - 1 || m_gridState[destination] == 255) return kBlocked;
  --m_gridState[cell];
  ++m_gridState[destination];
  moveWord = MoveWord(destination, direction);
  return kMoved;
}

// Tests centres only: a box that merely reaches into the volume with a side does not count.
bool ZORBoxPuzzleInstance::IsAnyBoxInVolume(const XQFrustum& volume, bool onlyNotHeld) const {
  for (const auto& box : m_boxes) {
    if (onlyNotHeld && box->IsHeld()) continue;
    if (volume.ContainsPoint(box->GetCentre())) return true;
  }
  return false;
}

// --- State ---

void ZORBoxPuzzleInstance::SetEnabled(bool enabled) {
  m_isEnabled = enabled ? 1 : 0;
  for (const auto& box : m_boxes) box->SetEnabled(enabled);
}

// `next` is a running index into m_boxes shared across cells: each call continues where the last
// one stopped. Running out of boxes ends the placing early, even if the counts ask for more.
void ZORBoxPuzzleInstance::PlaceOn(std::uint32_t cell, std::int64_t base, std::uint32_t count,
                                   std::uint32_t& next) {
  XQMatrix4 transform;
  transform.SetIdentity();
  // The definition holds radians and this call is given degrees: a quarter turn of pi / 2 becomes
  // 90.
  transform.RotateAboutAxis(XQVector3(0.0f, 1.0f, 0.0f), m_definition.rotation / kTwoPi * 360.0f);
  for (std::uint32_t n = 0; n < count && next < m_boxes.size(); ++n, ++next) {
    ZORBoxObject& box = *m_boxes[next];
    transform.pos = PlacePosition(cell, base + n);
    box.SetLocalTransform(transform, 1);
    box.SetHeld(false);
  }
}

void ZORBoxPuzzleInstance::Reset() {
  std::uint32_t next = 0;
  for (std::uint32_t cell = 0; cell < m_gridState.size(); ++cell) {
    const Cell& c = m_definition.cells[cell];
    if (c.type == 1) {
      m_gridState[cell] = 0;
      continue;
    }
    // Cells handed straight to the second constructor have not passed Decode's range check, so the
    // amount is clamped to what a byte can hold: 300 becomes 255 and -1 becomes 0.
    const std::int32_t amount = c.amount < 0 ? 0 : (c.amount > 255 ? 255 : c.amount);
    m_gridState[cell] = static_cast<std::uint8_t>(amount);
    PlaceOn(cell, c.floor, static_cast<std::uint32_t>(amount), next);
  }
}

// Uses BaseLevel instead of the bare floor because, unlike after Reset, boxes may by now rest on a
// fixed block. Boxes are dealt out afresh in cell order, so a given box can end up in a different
// cell from the one it stood in before.
void ZORBoxPuzzleInstance::PlaceBoxes() {
  std::uint32_t next = 0;
  for (std::uint32_t cell = 0; cell < m_gridState.size(); ++cell) {
    if (m_gridState[cell] != 0) PlaceOn(cell, BaseLevel(cell), m_gridState[cell], next);
  }
}
