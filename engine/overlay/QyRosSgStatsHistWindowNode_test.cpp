/*
 * Checks the histogram window in three steps: the rule from rate to bin, the counting with its
 * restart, and what a draw puts out. The first needs no object and the second only a node. The
 * third also sets up a window manager and two recording managers, whose lists it reads after
 * RenderContents.
 */
#include "engine/overlay/QyRosSgStatsHistWindowNode.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/QyWindowManager.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// The holder keeps the node alive, so the returned pointer may be used only while the holder still
// has it.
QyRosSgStatsHistWindowNode* MakeHistogram(QyNodePtr& holder) {
  auto* histogram = new QyRosSgStatsHistWindowNode;
  holder.Reset(histogram);
  return histogram;
}

TEST(QyRosSgStatsHistWindowNodeTest, FrameRatesFallInBinsHeldTo0To149) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    float fps;
    std::uint32_t bin;
  } cases[] = {
      {0.0f, 0},     {59.9f, 59},  {60.0f, 60},  {148.99f, 148}, {149.0f, 149}, {150.0f, 149}, {1e20f, 149},
      {inf, 149},    {-inf, 0},    {-3.0f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(QyRosSgStatsHistWindowNode::BinOf(c.fps), c.bin) << c.fps;
}

TEST(QyRosSgStatsHistWindowNodeTest, RecentHistogramRestartsAfter1001Frames) {
  QyNodePtr holder;
  QyRosSgStatsHistWindowNode* histogram = MakeHistogram(holder);
  for (int i = 0; i < 1000; ++i) histogram->CountFrameRate(30.0f);
  EXPECT_EQ(histogram->GetRecentCount(), 1000u);
  EXPECT_EQ(histogram->GetRecentBin(30), 1000u);
  // The 1001st frame lands in bin 149 and is cleared at once with the others, so only the all-time
  // table shows it.
  histogram->CountFrameRate(std::numeric_limits<float>::infinity());
  EXPECT_EQ(histogram->GetRecentCount(), 0u);
  EXPECT_EQ(histogram->GetRecentBin(30), 0u);
  EXPECT_EQ(histogram->GetRecentBin(149), 0u);
  // The all-time histogram keeps everything.
  EXPECT_EQ(histogram->GetAllTimeBin(30), 1000u);
  EXPECT_EQ(histogram->GetAllTimeBin(149), 1u);
  histogram->CountFrameRate(30.0f);
  EXPECT_EQ(histogram->GetRecentBin(30), 1u);
  EXPECT_EQ(histogram->GetAllTimeBin(30), 1001u);
}

TEST(QyRosSgStatsHistWindowNodeTest, DrawsABarPerFilledBinOverTheScale) {
  QyWindowManager windows;
  windows.SetBackBufferSize(1000, 1000);
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  // Declared after the managers, so it lets go of the node before they are destroyed.
  QyNodePtr holder;
  QyRosSgStatsHistWindowNode* histogram = MakeHistogram(holder);
  histogram->CountFrameRate(60.0f);
  histogram->CountFrameRate(60.0f);
  histogram->CountFrameRate(10.0f);
  histogram->RenderContents();
  EXPECT_EQ(overlay.texts[1].text, "0  10  20  30  40  50  60  70  80  90 100 110 120 130 140 150");
  EXPECT_FLOAT_EQ(overlay.texts[1].y, 176.0f);
  // Two bins in each histogram. Without a clock the all-time count is 0.
  ASSERT_EQ(debug.rects.size(), 4u);
  // Bins are drawn in rising order, the all-time table first, so index 1 is its bin 60 and index 3
  // is the recent bin 60.
  const auto& bar = debug.rects[1];
  EXPECT_FLOAT_EQ(bar.x + bar.width, 60.0f * (1000.0f - 16.0f) / 150.0f + 8.0f);
  // Two frames over a count of 0 give 2000 * 2 / (0 + 1).
  EXPECT_FLOAT_EQ(bar.height, 4000.0f);
  EXPECT_FLOAT_EQ(bar.y + bar.height, 176.0f - 10.0f);
  EXPECT_EQ(bar.colourTop, 0x30000080u);
  EXPECT_EQ(bar.colourBottom, 0x30707080u);
  const auto& recent = debug.rects[3];
  // Here the count is the 3 recent frames, so the divisor is 4.
  EXPECT_FLOAT_EQ(recent.height, 2000.0f * 2.0f / 4.0f);
  EXPECT_EQ(recent.colourTop, 0x15700000u);
}

}  // namespace
