/*
 * Feeds made-up frame figures through the engine's shared frame statistics and checks what the
 * window averages and draws from them. A frame is written and consumed in one step, while the
 * recording managers collect the texts and rectangles for comparison. The averages stay 0 until 61
 * frames have gone in, so each test feeds that many before it looks at a rate or a bar.
 */
#include "engine/overlay/QyRosSgStatsWindowNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

class QyRosSgStatsWindowNodeTest : public ::testing::Test {
 protected:
  // Half 1 has to be the finished one, because Frame writes there and Update reads whichever half
  // is marked. The statistics are reached through static calls and not through the fixture's
  // members, so they are cleared on both ends of a test.
  QyRosSgStatsWindowNodeTest() : holder(new QyRosSgStatsWindowNode) {
    windows.SetBackBufferSize(1000, 1000);
    QyWindowManagerBase::ClearFrameStatistics();
    QyWindowManagerBase::SetFinishedStatisticsHalf(1);
  }
  ~QyRosSgStatsWindowNodeTest() override { QyWindowManagerBase::ClearFrameStatistics(); }
  QyRosSgStatsWindowNode& stats() { return *static_cast<QyRosSgStatsWindowNode*>(holder.Get()); }
  void Frame(float seconds, std::uint32_t polygons) {
    QyWindowManagerBase::GetFrameStatistics(1) = {seconds, polygons};
    stats().Update();
  }
  const RecordingROSManager::Text2D* FindText(const std::string& text) {
    for (const auto& t : overlay.texts) {
      if (t.text == text) return &t;
    }
    return nullptr;
  }

  QyWindowManager windows;
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QyNodePtr holder;
};

TEST_F(QyRosSgStatsWindowNodeTest, AveragesOver61FramesAndZeroesTheFinishedHalf) {
  for (int i = 0; i < 60; ++i) Frame(0.02f, 1000);
  EXPECT_EQ(stats().GetAverageFrameTime(), 0.0f);
  EXPECT_EQ(QyWindowManagerBase::GetFrameStatistics(1).frameTime, 0.0f);
  EXPECT_EQ(QyWindowManagerBase::GetFrameStatistics(1).polygonCount, 0u);
  // The 61st frame closes the sums: (60 * 1000 + 62000) / 61 = 2000 polygons. Its differing figure
  // proves that the closing frame is counted too.
  Frame(0.02f, 62000);
  EXPECT_NEAR(stats().GetAverageFrameTime(), 0.02f, 1e-6f);
  EXPECT_NEAR(stats().GetAveragePolygons(), 2000.0f, 1e-2f);
  EXPECT_EQ(stats().GetFramesPerSecond(), 50);
}

TEST_F(QyRosSgStatsWindowNodeTest, FramesWithoutTimeHaveNoRateAndNoEndlessBar) {
  for (int i = 0; i < 61; ++i) Frame(0.0f, 0);
  EXPECT_EQ(stats().GetFramesPerSecond(), 0);
  stats().RenderContents();
  // The match is on the whole text, so this finds the frame rate and not the polygon line, "0 (0
  // pps)".
  ASSERT_NE(FindText("0"), nullptr);
  for (const auto& rect : debug.rects) EXPECT_TRUE(std::isfinite(rect.width));
  EXPECT_TRUE(debug.rects.empty());
}

TEST_F(QyRosSgStatsWindowNodeTest, DrawsTheLinesAndBars) {
  // 1/64 s is exact in binary, so neither the sum nor the rate of 64 picks up a rounding error.
  for (int i = 0; i < 61; ++i) Frame(0.015625f, 25000);
  stats().RenderContents();
  const auto* resolution = FindText("1000x1000x32");
  ASSERT_NE(resolution, nullptr);
  EXPECT_FLOAT_EQ(resolution->x, 21.8f * 16.0f);
  EXPECT_FLOAT_EQ(resolution->y, 32.0f);
  ASSERT_NE(FindText("Resolution:"), nullptr);
  EXPECT_FLOAT_EQ(FindText("Resolution:")->y, 16.0f);
  EXPECT_NE(FindText("0.0156 (78%)"), nullptr);
  EXPECT_NE(FindText("64"), nullptr);
  EXPECT_NE(FindText("25000 (1600000 pps)"), nullptr);
  EXPECT_NE(FindText("Memory:"), nullptr);
  // Bars on rows 4, 6 and 8: time 7.8 cells, rate 12.8 cells, polygons 5 cells.
  ASSERT_EQ(debug.rects.size(), 3u);
  EXPECT_FLOAT_EQ(debug.rects[0].x, 10.8f * 16.0f);
  EXPECT_FLOAT_EQ(debug.rects[0].y, 64.0f);
  EXPECT_NEAR(debug.rects[0].width, 125.0f, 1e-3f);
  // Ten cells are 160 units, and 0.02 / 0.015625 = 1.28 of them is 204.8: a bar may run past its
  // ten cells.
  EXPECT_NEAR(debug.rects[1].width, 204.8f, 1e-3f);
  EXPECT_FLOAT_EQ(debug.rects[2].width, 80.0f);
  EXPECT_FLOAT_EQ(debug.rects[2].y, 128.0f);
  EXPECT_EQ(debug.rects[0].colourTop, 0x40707080u);
  EXPECT_EQ(debug.rects[0].colourBottom, 0x40000080u);
}

}  // namespace
