#include "engine/overlay/QyRosSgStatsWindowNode.h"

#include <cmath>
#include <cstdio>

#include "engine/common/QyFloatToInt.h"
#include "engine/overlay/QyRosTextRenderer.h"
#include "engine/render/QyWindowManager.h"

namespace {

// The bars' shading, top to bottom.
constexpr std::uint32_t kBarTop = 0x40707080;
constexpr std::uint32_t kBarBottom = 0x40000080;
// Figures that fill ten cells of a bar: 20 ms, 50 frames per second, 50,000 polygons.
constexpr float kFullFrameTime = 0.02f;
constexpr float kFullPolygons = 50000.0f;

// A bar's length; 0 for a figure that is no finite number.
float BarLength(float cells, float fraction) {
  const float length = cells * fraction;
  return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

}  // namespace

void QyRosSgStatsWindowNode::Update() {
  QyFrameStatistics& statistics =
      QyWindowManagerBase::GetFrameStatistics(QyWindowManagerBase::GetFinishedStatisticsHalf());
  m_fCurrentTime = statistics.frameTime;
  m_fCurrentPolygons = static_cast<float>(statistics.polygonCount);
  m_fSumTime += m_fCurrentTime;
  m_fSumPolygons += m_fCurrentPolygons;
  statistics.frameTime = 0.0f;
  statistics.polygonCount = 0;
  if (++m_uiSummed >= AVERAGE_FRAMES) {
    m_fAverageTime = m_fSumTime / static_cast<float>(AVERAGE_FRAMES);
    m_fAveragePolygons = m_fSumPolygons / static_cast<float>(AVERAGE_FRAMES);
    m_fSumTime = 0.0f;
    m_fSumPolygons = 0.0f;
    m_uiSummed = 0;
  }
}

std::int32_t QyRosSgStatsWindowNode::GetFramesPerSecond() const {
  // Frames that took no time have no rate: 0, not a division by zero.
  if (!(m_fAverageTime > 0.0f)) return 0;
  return QyFloatToInt(1.0f / m_fAverageTime);
}

void QyRosSgStatsWindowNode::RenderContents() {
  DrawBackground(1);
  const QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  const float cw = metrics.cellWidth;
  const float ch = metrics.cellHeight;
  const float barCells = 10.0f * cw;
  const std::int32_t fps = GetFramesPerSecond();

  char values[4][128];
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    width = windows->GetRenderTargetWidth();
    height = windows->GetRenderTargetHeight();
  }
  std::snprintf(values[0], sizeof values[0], "%dx%dx%d", static_cast<int>(width), static_cast<int>(height), 32);
  std::snprintf(values[1], sizeof values[1], "%2.4f (%d%%)", static_cast<double>(m_fAverageTime),
                QyFloatToInt(m_fAverageTime / kFullFrameTime * 100.0f));
  std::snprintf(values[2], sizeof values[2], "%d", fps);
  std::snprintf(values[3], sizeof values[3], "%d (%d pps)", QyFloatToInt(m_fAveragePolygons),
                QyFloatToInt(m_fAveragePolygons * static_cast<float>(fps)));
  static constexpr const char* labels[4] = {"Resolution:", "Total:", "Fps:", "PolyCount:"};
  // Bars of the current frame, none for the resolution; the frame rate's
  // bar is 0 for a frame that took no time.
  const float bars[4] = {0.0f, BarLength(barCells, m_fCurrentTime / kFullFrameTime),
                         m_fCurrentTime > 0.0f ? BarLength(barCells, kFullFrameTime / m_fCurrentTime) : 0.0f,
                         BarLength(barCells, m_fCurrentPolygons / kFullPolygons)};

  for (std::uint32_t item = 0; item < 4; ++item) {
    const float labelY = static_cast<float>(2 * item + 1) * ch;
    const float valueY = labelY + ch;
    Text(TEXT_COLOUR, 0.0f, labelY, GetSeparator().GetText(), -1);
    Text(TEXT_COLOUR, cw, labelY, labels[item], -1);
    Text(TEXT_COLOUR, 0.8f * cw, valueY, GetBarPattern(item).GetText(), -1);
    if (bars[item] > 0.0f) DrawRect(10.8f * cw, valueY, bars[item], ch, kBarTop, kBarBottom);
    Text(TEXT_COLOUR, 21.8f * cw, valueY, values[item], -1);
  }
  // The memory lines: the heaps' figures would follow on rows 12 and 13,
  // but the engine keeps no heap table, so they are left out.
  Text(TEXT_COLOUR, 0.0f, 9.0f * ch, GetSeparator().GetText(), -1);
  Text(TEXT_COLOUR, cw, 9.0f * ch, "Memory:", -1);
  Text(TEXT_COLOUR, 0.8f * cw, 10.0f * ch, GetBarPattern(0).GetText(), -1);
  Text(TEXT_COLOUR, 0.8f * cw, 11.0f * ch, GetBarPattern(1).GetText(), -1);
  DrawFrame();
}
