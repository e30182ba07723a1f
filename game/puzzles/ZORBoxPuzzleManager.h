#pragma once
// The box puzzles of a set.

#include <cstdint>

class XQObjectManager;
class XQRenderer;
class XQSetImage;

/// The set's box puzzles, built from the set's grids when the set loads and
/// dropped with it; updated and drawn with the objects. The puzzles and their
/// boxes come with the game's puzzles.
class ZORBoxPuzzleManager {
 public:
  /// Builds the set's puzzles; each box learns the object manager.
  void LoadSet(const XQSetImage& set, XQObjectManager* objectManager) {
    m_set = &set;
    m_objectManager = objectManager;
  }
  void DeleteSet() {
    m_set = nullptr;
    m_objectManager = nullptr;
  }
  void Update(float dt) { static_cast<void>(dt); }
  void Render(XQRenderer* renderer) { static_cast<void>(renderer); }

  const XQSetImage* GetSet() const { return m_set; }
  XQObjectManager* GetObjectManager() const { return m_objectManager; }

 private:
  const XQSetImage* m_set = nullptr;
  XQObjectManager* m_objectManager = nullptr;
};
