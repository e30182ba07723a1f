#pragma once
// The body of every walking character.

#include "game/characters/ZORSimpleActor.h"

/// A character that walks: the base of the agile actor and of the bird. The
/// typed actor logic objects make agile actors; a plain `ZORActor` is never
/// made. Main thread only.
class ZORActor : public ZORSimpleActor {
 public:
  ZORActor() = default;

  /// Whether the character is in the middle of an action that must not be
  /// interrupted (an agile action or a one-shot animation).
  virtual bool IsBusy() const { return m_isBusy; }
  void SetBusy(bool busy) { m_isBusy = busy; }
  /// Drops this frame's move request: the character stops unless someone
  /// requests a move again.
  virtual void ClearMoveRequest() { m_moveRequested = false; }

  /// Whether a move is requested for this frame.
  bool IsMoveRequested() const { return m_moveRequested; }

 protected:
  bool m_isBusy = false;
  bool m_moveRequested = false;
};
