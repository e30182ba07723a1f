#pragma once
// One movable box of a box puzzle, placed in the set.

#include <cstdint>

#include "xq/objectmanager/XQObjectForSets.h"

class ZORBoxPuzzleInstance;

/// A box of a box puzzle (object type 108). While a character's bone
/// carries it the box is moving; when the carrying ends it has arrived.
class ZORBoxObject : public XQObjectForSets {
 public:
  static constexpr int kType = 108;

  /// A box of `puzzle` (not owned; never null for boxes the puzzle places).
  explicit ZORBoxObject(ZORBoxPuzzleInstance* puzzle);
  ~ZORBoxObject() override;
  ZORBoxObject(const ZORBoxObject&) = delete;
  ZORBoxObject& operator=(const ZORBoxObject&) = delete;

  ZORBoxPuzzleInstance* GetPuzzle() const { return m_puzzle; }

  bool IsMoving() const { return m_isMoving != 0; }
  void SetMoving(bool moving) { m_isMoving = moving ? 1 : 0; }
  bool HasArrived() const { return m_hasArrived != 0; }
  void SetArrived(bool arrived) { m_hasArrived = arrived ? 1 : 0; }

 private:
  ZORBoxPuzzleInstance* m_puzzle;
  std::int32_t m_isMoving = 0;
  std::int32_t m_hasArrived = 0;
};
