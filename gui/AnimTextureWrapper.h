#pragma once
// An animated texture played by a render rectangle.

#include <cstdint>

#include "gui/TextureWrapper.h"

namespace Gui {

class AnimatedTexture;

/// Plays an animated texture: each frame is shown for at least its delay,
/// the frame after the last is the loop-back frame. Reports a change on its
/// first update and after a restart.
class AnimTextureWrapper : public TextureWrapper {
 public:
  explicit AnimTextureWrapper(AnimatedTexture* texture) : m_pTexture(texture) {}

  /// Adds `seconds` while playing and steps over every frame whose delay is
  /// below the time left. When every frame that can still come has delay 0
  /// it steps one frame and the time becomes 0; a time longer than one loop
  /// is first cut by whole loops, so that any time ends in one pass.
  bool Update(float seconds) override;
  /// Time 0, frame 0, and a change reported.
  void Restart() override;
  SingleTexture* GetSingleTexture() override;
  AnimTextureWrapper* AsAnimWrapper() override { return this; }

  void Play() { m_bPlaying = true; }
  void Stop() { m_bPlaying = false; }
  bool IsPlaying() const { return m_bPlaying; }
  std::uint32_t GetFrameIndex() const { return m_frame; }
  float GetTime() const { return m_time; }

 private:
  float m_time = 0.0f;
  std::uint32_t m_frame = 0;
  AnimatedTexture* m_pTexture;
  bool m_bFrameChanged = true;
  bool m_bPlaying = true;
};

}  // namespace Gui
