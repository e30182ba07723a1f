#pragma once
// The box puzzles of a set.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/puzzles/ZORBoxPuzzleInstance.h"

class XQObjectManager;
class XQRenderer;
class XQSetImage;

/// The set's box puzzles, built from the set's grids when the set loads and
/// dropped with it; updated and drawn with the objects. The puzzles are kept
/// in one ordered list (the order of the set's definitions).
class ZORBoxPuzzleManager {
 public:
  /// Keeps the set and its object manager; the set's puzzles go.
  void LoadSet(const XQSetImage& set, XQObjectManager* objectManager) {
    DeleteSet();
    m_set = &set;
    m_objectManager = objectManager;
  }
  /// Deletes every puzzle and forgets the set.
  void DeleteSet() {
    m_puzzles.clear();
    m_set = nullptr;
    m_objectManager = nullptr;
  }
  void Update(float dt) { static_cast<void>(dt); }
  void Render(XQRenderer* renderer) { static_cast<void>(renderer); }

  const XQSetImage* GetSet() const { return m_set; }
  XQObjectManager* GetObjectManager() const { return m_objectManager; }

  /// Appends a puzzle (owned); null is ignored. Answers the puzzle.
  ZORBoxPuzzleInstance* AddPuzzle(std::unique_ptr<ZORBoxPuzzleInstance> puzzle);
  std::int32_t GetNumPuzzles() const { return static_cast<std::int32_t>(m_puzzles.size()); }
  /// The puzzle at that place in the list; null outside it.
  ZORBoxPuzzleInstance* GetPuzzle(std::int32_t index) const;
  /// The puzzle whose name is exactly `name`; null when none. Asserts
  /// "name" and "strlen( name ) > 0".
  ZORBoxPuzzleInstance* FindPuzzle(const char* name) const;

 private:
  const XQSetImage* m_set = nullptr;
  XQObjectManager* m_objectManager = nullptr;
  std::vector<std::unique_ptr<ZORBoxPuzzleInstance>> m_puzzles;
};
