#include "engine/scene/QyAnimTrack.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/scene/QyAnimChannelState.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
  float value;
  float fraction;
  std::uint16_t previous;
  std::uint16_t next;
};

Sample Evaluate(const QyAnimTrack& track, float t) {
  QyAnimChannelState state;
  std::uint16_t previous = 99;
  std::uint16_t next = 99;
  const float f = track.Evaluate(state, previous, next, t);
  EXPECT_NE(state.m_uiFlags & (1u << track.GetComponent()), 0u);
  return {state.GetComponent(track.GetComponent()), f, previous, next};
}

TEST(QyAnimTrackTest, SamplesBeforeBetweenAndAfterTheKeys) {
  // Keys in order (binary search) and the same keys out of order elsewhere
  // (the scan) must agree wherever the scan's first match is the same key.
  const QyAnimTrack track(9, 0, {{0.0f, 10.0f}, {1.0f, 20.0f}, {1.0f, 30.0f}, {3.0f, 50.0f}});
  const struct {
    float t;
    Sample expected;
  } cases[] = {
      {-1.0f, {10.0f, 0.0f, 0, 1}},                               // before the first key
      {0.0f, {10.0f, 0.0f, 0, 1}},                                // at the first key: interpolation from it
      {0.5f, {15.0f, 0.5f, 0, 1}},  {1.0f, {30.0f, 0.0f, 2, 3}},  // equal times: the later pair holds t
      {2.0f, {40.0f, 0.5f, 2, 3}},  {3.0f, {50.0f, 0.0f, 3, 3}},  // at the last key
      {7.0f, {50.0f, 0.0f, 3, 3}},  {kInf, {50.0f, 0.0f, 3, 3}},
      {-kInf, {10.0f, 0.0f, 0, 1}}, {kNaN, {10.0f, 0.0f, 0, 1}},  // no comparison holds: the first key
  };
  for (const auto& c : cases) {
    const Sample s = Evaluate(track, c.t);
    EXPECT_FLOAT_EQ(s.value, c.expected.value) << c.t;
    EXPECT_FLOAT_EQ(s.fraction, c.expected.fraction) << c.t;
    EXPECT_EQ(s.previous, c.expected.previous) << c.t;
    EXPECT_EQ(s.next, c.expected.next) << c.t;
  }
}

TEST(QyAnimTrackTest, OneKeyGivesItsValueAtEveryTimeAndNamesOnlyItself) {
  const QyAnimTrack track(11, 0, {{2.0f, 0.25f}});
  for (float t : {-5.0f, 1.999f, 2.0f, 100.0f, kNaN}) {
    const Sample s = Evaluate(track, t);
    EXPECT_EQ(s.value, 0.25f) << t;
    EXPECT_EQ(s.fraction, 0.0f) << t;
    // Before the key the next index stays on the only key.
    EXPECT_EQ(s.previous, 0) << t;
    EXPECT_EQ(s.next, 0) << t;
  }
}

TEST(QyAnimTrackTest, KeysOutOfOrderAreScannedFromTheFirst) {
  // The scan takes the first pair that brackets t, whatever follows.
  const QyAnimTrack track(4, 0, {{0.0f, 0.0f}, {2.0f, 2.0f}, {1.0f, 10.0f}, {4.0f, 40.0f}});
  Sample s = Evaluate(track, 1.5f);
  EXPECT_FLOAT_EQ(s.value, 1.5f);
  EXPECT_EQ(s.previous, 0);
  EXPECT_EQ(s.next, 1);
  s = Evaluate(track, 3.0f);  // only the pair (1, 4) brackets it
  EXPECT_FLOAT_EQ(s.value, 30.0f);
  EXPECT_EQ(s.previous, 2);
  // A NaN key time breaks the order too; the pairs around it bracket nothing.
  const QyAnimTrack withNaN(4, 0, {{0.0f, 0.0f}, {kNaN, 5.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}});
  s = Evaluate(withNaN, 2.5f);
  EXPECT_FLOAT_EQ(s.value, 2.5f);
  EXPECT_EQ(s.previous, 2);
  s = Evaluate(withNaN, 1.0f);
  EXPECT_FLOAT_EQ(s.value, 0.0f);
  EXPECT_EQ(s.next, 1);
}

TEST(QyAnimTrackTest, ChecksComponentAndKeys) {
  EXPECT_EQ(QyAnimTrack(19, 0, {{0, 0}}).Check(), nullptr);
  EXPECT_NE(QyAnimTrack(20, 0, {{0, 0}}).Check(), nullptr);
  EXPECT_NE(QyAnimTrack(0xFFFF, 0, {{0, 0}}).Check(), nullptr);
  EXPECT_NE(QyAnimTrack(7, 0, {{0, 0}}).Check(), nullptr);  // the flags word
  EXPECT_NE(QyAnimTrack(0, 0, {}).Check(), nullptr);
  EXPECT_NE(QyAnimTrack(0, 0, std::vector<QyAnimKey>(0x10000)).Check(), nullptr);
  // The copy type is read from the low 6 bits.
  EXPECT_TRUE(QyAnimTrack(0, 0x44, {{0, 0}}).IsCopied());
  EXPECT_FALSE(QyAnimTrack(0, 5, {{0, 0}}).IsCopied());
}

}  // namespace
