#include "game/characters/ZORPath.h"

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

void ZORPath::AddPointAtStart(const XQVector3& position, std::int32_t nodeIndex, std::int32_t isCorner) {
  auto point = std::make_unique<ZORPathPoint>();
  point->m_position = position;
  point->m_nodeIndex = nodeIndex;
  point->m_isCorner = isCorner;
  if (m_pStart) m_pStart->m_pPrevNode = point.get();
  point->m_pNextNode = std::move(m_pStart);
  m_pStart = std::move(point);
  m_pMovePoint = m_pStart.get();
  ++m_numPoints;
}

void ZORPath::Clear() {
  if (m_pStart && m_pStart->m_pPrevNode != nullptr) Fail("m_pStart->m_pPrevNode==CANULL");
  // Unlinked one by one so that a long path does not recurse through the
  // owners' destructors.
  std::unique_ptr<ZORPathPoint> point = std::move(m_pStart);
  while (point) point = std::move(point->m_pNextNode);
  m_pMovePoint = nullptr;
  m_numPoints = 0;
}

XQVector3 ZORPath::GetMovePosition() const {
  XQ_ASSERT(IsValid());
  return m_pMovePoint ? m_pMovePoint->m_position : XQVector3();
}

bool ZORPath::HasMovePointsLeft() const {
  return m_pMovePoint && m_pMovePoint->m_pNextNode;
}

void ZORPath::AdvanceMovePoint() {
  XQ_ASSERT(HasMovePointsLeft());
  if (HasMovePointsLeft()) m_pMovePoint = m_pMovePoint->m_pNextNode.get();
}

const ZORPathPoint* ZORPath::FindNextCornerPoint() const {
  if (!m_pMovePoint) return nullptr;
  for (const ZORPathPoint* point = m_pMovePoint->m_pNextNode.get(); point; point = point->m_pNextNode.get())
    if (point->m_isCorner) return point;
  return nullptr;
}

const ZORPathPoint* ZORPath::GetPoint(std::int32_t index) const {
  if (index < 0 || index >= m_numPoints) {
    Fail("index>=0 && index < m_numPoints");
    return nullptr;
  }
  const ZORPathPoint* point = m_pStart.get();
  for (std::int32_t i = 0; i < index && point; ++i) point = point->m_pNextNode.get();
  return point;
}

XQVector3 ZORPath::GetPointPosition(std::int32_t index) const {
  const ZORPathPoint* point = GetPoint(index);
  return point ? point->m_position : XQVector3();
}

std::int32_t ZORPath::GetMovePointIndex() const {
  std::int32_t index = 0;
  for (const ZORPathPoint* point = m_pStart.get(); point; point = point->m_pNextNode.get(), ++index)
    if (point == m_pMovePoint) return index;
  return -1;
}

float ZORPath::GetLength() const {
  float length = 0.0f;
  for (const ZORPathPoint* point = m_pStart.get(); point && point->m_pNextNode;
       point = point->m_pNextNode.get()) {
    XQVector3 segment;
    length += point->m_pNextNode->m_position.Subtract(point->m_position, segment).Length();
  }
  return length;
}
