#pragma once
// The beam-routing hacking puzzle.

/// The hacking puzzle the PDA opens: it builds its GUI parts at the start,
/// runs while the player's own input is off, and has a debug flag. Its board
/// and beams come with the puzzles. Owned by the game logic. Main thread
/// only.
class ZORHackingPuzzle {
 public:
  ZORHackingPuzzle() = default;
  virtual ~ZORHackingPuzzle() = default;
  ZORHackingPuzzle(const ZORHackingPuzzle&) = delete;
  ZORHackingPuzzle& operator=(const ZORHackingPuzzle&) = delete;

  /// Builds the puzzle's GUI parts.
  virtual void Init() {}
  /// Advances the puzzle by `seconds`.
  virtual void Update(float /*seconds*/) {}
  /// Back to its state at the start of a game.
  virtual void Reset() {}
  void SetDebugMode(bool on) { m_debugMode = on; }
  bool GetDebugMode() const { return m_debugMode; }

 private:
  bool m_debugMode = false;
};
