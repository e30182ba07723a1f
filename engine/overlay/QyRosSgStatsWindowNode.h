#pragma once
// The overlay's statistics window: frame time, frame rate, polygons.

#include <cstdint>

#include "engine/overlay/QyRosSgWindowNode.h"

/// Shows the resolution, the average frame time, the frame rate and the
/// polygons per frame over the last 61 frames, with bars for the current
/// frame. Its update takes each frame's figures from the finished half of
/// the engine's frame statistics and zeroes them there. Main thread only.
class QyRosSgStatsWindowNode : public QyRosSgWindowNode {
 public:
  /// Frames summed into each average.
  static constexpr std::uint32_t AVERAGE_FRAMES = 61;

  /// Gathers this frame's figures.
  void Update() override;
  /// The background, the lines and bars, the frame.
  void RenderContents() override;

  /// The averages of the last complete 61 frames (0 before).
  float GetAverageFrameTime() const { return m_fAverageTime; }
  float GetAveragePolygons() const { return m_fAveragePolygons; }
  /// Frames per second from the average frame time; 0 while that is not
  /// above 0 (no frame averaged yet, or frames that took no time).
  std::int32_t GetFramesPerSecond() const;

 private:
  float m_fSumTime = 0.0f;
  float m_fSumPolygons = 0.0f;
  std::uint32_t m_uiSummed = 0;
  float m_fAverageTime = 0.0f;
  float m_fAveragePolygons = 0.0f;
  float m_fCurrentTime = 0.0f;
  float m_fCurrentPolygons = 0.0f;
};
