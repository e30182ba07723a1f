#pragma once
// The save codes of the game's own graphic objects.

#include <cstdint>

#include "xq/util/XQGetSpecificSaveCodes.h"

class ZORBoxPuzzleManager;

/// Gives save codes to the graphic objects that no logic object owns: the
/// boxes of the box puzzles (object type 108). A box's code is its
/// puzzle's place in the current set's puzzles shifted up 12 bits, ORed
/// with its place among the puzzle's boxes. Main thread only.
class ZORGetSpecificSaveCodes : public XQGetSpecificSaveCodes {
 public:
  /// Works on `puzzles`; none: the box puzzles of the running logic's
  /// object manager.
  explicit ZORGetSpecificSaveCodes(ZORBoxPuzzleManager* puzzles = nullptr) : m_puzzles(puzzles) {}

  /// -1 for anything but a box of a current puzzle, and for a box whose
  /// place or whose puzzle's place does not fit in 12 bits.
  std::int32_t GetCode(XQObject* object) override;
  /// The box the code names; null when either place lies outside its list
  /// (codes come from saved games).
  XQObject* GetObject(std::int32_t code) override;

  /// Registers the game's provider as the process's save-code provider; the
  /// framework takes one per process, so later calls (a second application
  /// of the same process) change nothing.
  static void Register();

 private:
  ZORBoxPuzzleManager* Puzzles() const;

  ZORBoxPuzzleManager* m_puzzles;
};
