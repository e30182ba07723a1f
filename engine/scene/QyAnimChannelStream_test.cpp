#include "engine/scene/QyAnimChannelStream.h"

#include <gtest/gtest.h>

#include "tests/support/AnimStreamBuilder.h"

namespace {

TEST(QyAnimChannelStreamTest, ATransformStreamsRotationTracksHoldTrackZerosKeys) {
  const AnimStreamDesc good =
      TransformStream({0.0f, 1.0f}, {QyQuaternion::Identity, QyQuaternion::Identity}, {0.0f, 1.0f});
  const std::vector<QyAnimChannelStream> made = MakeChannelStreams({good, DeformerStream({{0.0f, 1.0f}})});
  EXPECT_EQ(made[0].Check(), nullptr);
  EXPECT_TRUE(made[0].IsTransform());
  EXPECT_EQ(made[1].Check(), nullptr);
  EXPECT_FALSE(made[1].IsTransform());

  for (std::size_t shortTrack = 1; shortTrack < 4; ++shortTrack) {
    AnimStreamDesc desc = good;
    desc[shortTrack].keys.pop_back();
    EXPECT_NE(MakeChannelStreams({desc})[0].Check(), nullptr) << shortTrack;
  }
  // Tracks 4 and on are independent; more rotation keys than track 0's are fine.
  AnimStreamDesc independent = good;
  independent[6].keys.pop_back();
  independent[2].keys.push_back({2.0f, 0.0f});
  EXPECT_EQ(MakeChannelStreams({independent})[0].Check(), nullptr);
  // Four tracks are no transform stream: nothing shares keys.
  AnimStreamDesc four(good.begin(), good.begin() + 4);
  four[3].keys.pop_back();
  EXPECT_EQ(MakeChannelStreams({four})[0].Check(), nullptr);
  // A faulty track makes the stream unusable.
  AnimStreamDesc badTrack = good;
  badTrack[8].component = 20;
  EXPECT_NE(MakeChannelStreams({badTrack})[0].Check(), nullptr);
}

}  // namespace
