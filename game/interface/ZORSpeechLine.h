#pragma once
// The speech line: subtitles of the spoken lines.

#include "game/interface/ZORInterfaceView.h"

/// The line of subtitles under the game, on its own GUI layer. The lines
/// and their timing come with the interface. Owned by the game logic. Main
/// thread only.
class ZORSpeechLine : public ZORInterfaceView {
 public:
  /// Advances the shown line by `dt` (`skip`: the line is cut short).
  virtual void Update(float /*dt*/, bool /*skip*/) {}
  /// Whether no line is shown.
  virtual bool IsIdle() const { return true; }
};
