#pragma once
// The overlay's frame-rate histogram window.

#include <cstdint>

#include "engine/overlay/QyRosSgWindowNode.h"

/// Counts every frame's rate into 150 bins of one frame per second each
/// (the last bin takes 149 and more): an all-time histogram and a recent
/// one that starts again after 1,001 frames. Main thread only.
class QyRosSgStatsHistWindowNode : public QyRosSgWindowNode {
 public:
  /// Bins of each histogram.
  static constexpr std::uint32_t BIN_COUNT = 150;
  /// Frames the recent histogram holds before it starts again.
  static constexpr std::uint32_t RECENT_LIMIT = 1000;

  /// Counts the clock manager's current frame rate.
  void Update() override;
  /// The background, both histograms with their scale, the frame.
  void RenderContents() override;

  /// Counts one frame of `framesPerSecond` (cut to a whole number, held to
  /// 0..149; NaN counts as 0, infinity as 149).
  void CountFrameRate(float framesPerSecond);
  /// The bin a frame rate falls in.
  static std::uint32_t BinOf(float framesPerSecond);

  std::uint32_t GetAllTimeBin(std::uint32_t bin) const { return bin < BIN_COUNT ? m_auiAllTime[bin] : 0; }
  std::uint32_t GetRecentBin(std::uint32_t bin) const { return bin < BIN_COUNT ? m_auiRecent[bin] : 0; }
  std::uint32_t GetRecentCount() const { return m_uiRecentCount; }

 private:
  void DrawHistogram(const std::uint32_t* bins, float count, std::uint32_t colourLow, std::uint32_t colourHigh);

  std::uint32_t m_auiAllTime[BIN_COUNT] = {};
  std::uint32_t m_auiRecent[BIN_COUNT] = {};
  std::uint32_t m_uiRecentCount = 0;
};
