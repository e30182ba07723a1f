#pragma once
// The point list a walking character or a bird follows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xq/maths/XQVector3.h"

/// One point of a path; the path holds it.
struct ZORPathPoint {
  XQVector3 m_position{};
  /// The path node the point stands for; -1 for a point that is none.
  std::int32_t m_nodeIndex = -1;
  /// 1 for a point of the pulled path, 0 for one inserted to round a corner.
  std::int32_t m_isCorner = 1;
  ZORPathPoint* m_pNextNode = nullptr;
  ZORPathPoint* m_pPrevNode = nullptr;
};

/// A doubly linked list of points in walking order, with the point being
/// walked to (the move point). The path finder builds it from the goal
/// backwards; a path without a move point is not valid. The points live in
/// a few blocks the path keeps (each twice the size of the one before), so
/// a path is made and cleared without an allocation for each point, and a
/// cleared path fills the same blocks again.
class ZORPath {
 public:
  ZORPath() = default;
  ~ZORPath();
  ZORPath(const ZORPath&) = delete;
  ZORPath& operator=(const ZORPath&) = delete;

  /// The new point becomes the start and the move point.
  void AddPointAtStart(const XQVector3& position, std::int32_t nodeIndex, std::int32_t isCorner);
  void Clear();

  bool IsValid() const { return m_pMovePoint != nullptr; }
  std::int32_t GetNumPoints() const { return m_numPoints; }
  /// Fatal "IsValid()" without a move point (the origin then).
  XQVector3 GetMovePosition() const {
    if (!m_pMovePoint) return MissingMovePoint();
    return m_pMovePoint->m_position;
  }
  /// The move point, or null.
  const ZORPathPoint* GetMovePoint() const { return m_pMovePoint; }
  /// Whether the move point has a successor.
  bool HasMovePointsLeft() const { return m_pMovePoint && m_pMovePoint->m_pNextNode; }
  /// Fatal "HasMovePointsLeft()" at the end (nothing changes then).
  void AdvanceMovePoint() {
    if (!HasMovePointsLeft()) {
      NoMovePointsLeft();
      return;
    }
    m_pMovePoint = m_pMovePoint->m_pNextNode;
  }
  /// Makes `point`, a point of this path, the move point: an advance by any
  /// number of points at once, for a follower that knows which point it has
  /// reached.
  void SetMovePoint(const ZORPathPoint* point) { m_pMovePoint = const_cast<ZORPathPoint*>(point); }
  /// The first point after the move point whose corner flag is set, or null.
  const ZORPathPoint* FindNextCornerPoint() const;
  /// Point `index` from the start; fatal "index>=0 && index < m_numPoints"
  /// (null then).
  const ZORPathPoint* GetPoint(std::int32_t index) const;
  /// The position of point `index` (the origin past the points).
  XQVector3 GetPointPosition(std::int32_t index) const;
  /// The move point's index from the start; -1 without one.
  std::int32_t GetMovePointIndex() const;
  /// The sum of the segments' lengths.
  float GetLength() const;

 private:
  // The failures of `GetMovePosition` and `AdvanceMovePoint`.
  static XQVector3 MissingMovePoint();
  static void NoMovePointsLeft();
  // The points in the order they were added: number `added` (0 for the
  // first) is in block `BlockOf(added)`; block b holds kFirstBlock << b
  // points.
  static constexpr std::size_t kFirstBlock = 16;
  static std::size_t BlockOf(std::size_t added);
  ZORPathPoint& Added(std::size_t added) const;

  std::int32_t m_numPoints = 0;
  ZORPathPoint* m_pMovePoint = nullptr;
  ZORPathPoint* m_pStart = nullptr;
  std::vector<std::unique_ptr<ZORPathPoint[]>> m_blocks;
};
