/*
 * Holds a route as linked points stored in growing blocks. AddPointAtStart numbers points in the
 * order they arrive while the list runs the other way, so GetPoint finds a cell by arithmetic,
 * whereas GetMovePointIndex and GetLength follow the links. Clear only forgets the links and the
 * count, so a point pointer obtained before it refers to a cell that later points overwrite.
 * Misuse is reported through XQFatalError, with a null or origin result where one is due.
 */
#include "game/characters/ZORPath.h"

#include <bit>

#include "xq/util/XQFatalError.h"

namespace {

// The assertion texts are kept as the path's users know them.
void Fail(const char* condition) {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", condition);
}

}  // namespace

ZORPath::~ZORPath() {
  Clear();
}

// Points 0 to 15 are in block 0, 16 to 47 in block 1, 48 to 111 in block 2: for 48, 48 / 16 + 1 =
// 4, shifted to 2, whose bit width is 2.
std::size_t ZORPath::BlockOf(std::size_t added) {
  // floor(log2(added / kFirstBlock + 1)).
  return static_cast<std::size_t>(std::bit_width((added / kFirstBlock + 1) >> 1));
}

ZORPathPoint& ZORPath::Added(std::size_t added) const {
  const std::size_t block = BlockOf(added);
  const std::size_t before = kFirstBlock * ((std::size_t{1} << block) - 1);
  return m_blocks[block][added - before];
}

void ZORPath::AddPointAtStart(const XQVector3& position, std::int32_t nodeIndex, std::int32_t isCorner) {
  const auto added = static_cast<std::size_t>(m_numPoints);
  const std::size_t block = BlockOf(added);
  if (block >= m_blocks.size()) m_blocks.push_back(std::make_unique<ZORPathPoint[]>(kFirstBlock << block));
  ZORPathPoint& point = Added(added);
  // After a Clear the cell still holds an old point, whose links must not survive into the new
  // list.
  point = ZORPathPoint{};
  point.m_position = position;
  point.m_nodeIndex = nodeIndex;
  point.m_isCorner = isCorner;
  if (m_pStart) m_pStart->m_pPrevNode = &point;
  point.m_pNextNode = m_pStart;
  m_pStart = &point;
  m_pMovePoint = m_pStart;
  ++m_numPoints;
}

void ZORPath::Clear() {
  if (m_pStart && m_pStart->m_pPrevNode != nullptr) Fail("m_pStart->m_pPrevNode==CANULL");
  // The blocks stay for the next points.
  m_pStart = nullptr;
  m_pMovePoint = nullptr;
  m_numPoints = 0;
}

XQVector3 ZORPath::MissingMovePoint() {
  Fail("IsValid()");
  return XQVector3();
}

void ZORPath::NoMovePointsLeft() {
  Fail("HasMovePointsLeft()");
}

const ZORPathPoint* ZORPath::FindNextCornerPoint() const {
  if (!m_pMovePoint) return nullptr;
  for (const ZORPathPoint* point = m_pMovePoint->m_pNextNode; point; point = point->m_pNextNode)
    if (point->m_isCorner) return point;
  return nullptr;
}

const ZORPathPoint* ZORPath::GetPoint(std::int32_t index) const {
  if (index < 0 || index >= m_numPoints) {
    Fail("index>=0 && index < m_numPoints");
    return nullptr;
  }
  // Point `index` from the start was added `m_numPoints - 1 - index`th.
  return &Added(static_cast<std::size_t>(m_numPoints - 1 - index));
}

XQVector3 ZORPath::GetPointPosition(std::int32_t index) const {
  const ZORPathPoint* point = GetPoint(index);
  return point ? point->m_position : XQVector3();
}

std::int32_t ZORPath::GetMovePointIndex() const {
  std::int32_t index = 0;
  // Without a move point no comparison matches, and the walk ends in -1.
  for (const ZORPathPoint* point = m_pStart; point; point = point->m_pNextNode, ++index)
    if (point == m_pMovePoint) return index;
  return -1;
}

float ZORPath::GetLength() const {
  float length = 0.0f;
  for (const ZORPathPoint* point = m_pStart; point && point->m_pNextNode; point = point->m_pNextNode) {
    XQVector3 segment;
    length += point->m_pNextNode->m_position.Subtract(point->m_position, segment).Length();
  }
  return length;
}
