/*
 * Sorts frame rates into bins and draws two bar charts of them over one scale. Update passes the
 * clock's reciprocal step to CountFrameRate, which raises the same bin in both tables.
 * RenderContents hands each table to DrawHistogram with the frame count that scales its bars. The
 * recent table restarts from zero at intervals, while the all-time table keeps growing.
 */
#include "engine/overlay/QyRosSgStatsHistWindowNode.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyClockManager.h"
#include "engine/overlay/QyRosTextRenderer.h"

std::uint32_t QyRosSgStatsHistWindowNode::BinOf(float framesPerSecond) {
  // The one conversion gives 0 for NaN and the top of the range for +inf
  // (time scale 0, or two frames on the same tick); the bin is then held to
  // the table.
  const std::int32_t bin = QyFloatToInt(framesPerSecond);
  if (bin < 0) return 0;
  if (bin >= static_cast<std::int32_t>(BIN_COUNT)) return BIN_COUNT - 1;
  return static_cast<std::uint32_t>(bin);
}

void QyRosSgStatsHistWindowNode::CountFrameRate(float framesPerSecond) {
  const std::uint32_t bin = BinOf(framesPerSecond);
  ++m_auiAllTime[bin];
  ++m_auiRecent[bin];
  // The frame that takes the count to 1001 is wiped with the rest, so the recent bins add up to
  // m_uiRecentCount after each call.
  if (++m_uiRecentCount > RECENT_LIMIT) {
    for (std::uint32_t& count : m_auiRecent) count = 0;
    m_uiRecentCount = 0;
  }
}

void QyRosSgStatsHistWindowNode::Update() {
  if (QyClockManager* clock = QyClockManager::Find()) CountFrameRate(clock->GetReciprocalStep());
}

void QyRosSgStatsHistWindowNode::DrawHistogram(const std::uint32_t* bins, float count, std::uint32_t colourLow,
                                               std::uint32_t colourHigh) {
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  ScreenSize(screenWidth, screenHeight);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float cw = metrics.cellWidth;
  const float base = 11.0f * metrics.cellHeight - 10.0f;
  constexpr float barWidth = 6.6666665f;
  for (std::uint32_t i = 0; i < BIN_COUNT; ++i) {
    if (bins[i] == 0) continue;
    // On 1000 units with 16-unit cells, the bar of bin 60 ends at 60 * 984 / 150 + 8 = 401.6.
    const float right = static_cast<float>(i) * (screenWidth - cw) / static_cast<float>(BIN_COUNT) + cw * 0.5f;
    // The + 1 keeps the divisor above zero when the count is 0; 2 frames out of 3 give 2000 * 2 /
    // 4 = 1000 units.
    const float height = 2000.0f * static_cast<float>(bins[i]) / (count + 1.0f);
    DrawRect(right - barWidth, base - height, barWidth, height, colourLow, colourHigh);
  }
}

void QyRosSgStatsHistWindowNode::RenderContents() {
  DrawBackground(1);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float y = 11.0f * metrics.cellHeight;
  Text(TEXT_COLOUR, 0.0f, y, GetSeparator().GetText(), -1);
  Text(TEXT_COLOUR, metrics.cellWidth, y, "0  10  20  30  40  50  60  70  80  90 100 110 120 130 140 150", -1);
  float frames = 0.0f;
  if (QyClockManager* clock = QyClockManager::Find()) frames = static_cast<float>(clock->GetFrameCount());
  const bool highlighted = IsHighlighted();
  const std::uint32_t allTimeAlpha = (highlighted ? 96u : 48u) << 24;
  const std::uint32_t recentAlpha = (highlighted ? 42u : 21u) << 24;
  DrawHistogram(m_auiAllTime, frames, allTimeAlpha | 0x000080u, allTimeAlpha | 0x707080u);
  // Drawn after the all-time bars and so over them, with less than half their alpha (21 against
  // 48).
  DrawHistogram(m_auiRecent, static_cast<float>(m_uiRecentCount), recentAlpha | 0x700000u,
                recentAlpha | 0xFF0000u);
  DrawFrame();
}
