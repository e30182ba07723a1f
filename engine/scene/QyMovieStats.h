#pragma once
// A movie player's playback figures.

#include <cstdint>

/// What a player reports of its playback (`PcMovieImpl::GetStats`).
struct QyMovieStats {
  float m_fFramesPerSecond = 0.0f;
  /// Seconds played since opening or rewinding.
  float m_fElapsed = 0.0f;
  std::uint32_t m_uiCurrentFrame = 0;
  std::uint32_t m_uiFrameCount = 0;
  std::uint32_t m_uiLastFrame = 0;
  /// 1 when the player skipped its last decoded frame.
  std::uint32_t m_uiSkipped = 0;
  /// A value no player fills; shown by the debug line.
  std::int64_t m_iValue = 0;
  std::uint32_t m_uiAudioTracks = 0;
};
