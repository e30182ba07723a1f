/*
 * Tests the channel state as a matrix and as a record of words. One test compares ToMatrix with
 * the rotation matrix row by row, one sends states through ToMatrix and FromMatrix and compares
 * both ends, and one reads and writes words by index against the named fields.
 */
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QySceneTestHelpers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Flags, morph weight and further components stay 0.
QyAnimChannelState State(QyQuaternion q, float sx, float sy, float sz, float tx, float ty, float tz) {
  QyAnimChannelState s;
  s.m_qRotation = q;
  s.m_afScale[0] = sx, s.m_afScale[1] = sy, s.m_afScale[2] = sz;
  s.m_afTranslation[0] = tx, s.m_afTranslation[1] = ty, s.m_afTranslation[2] = tz;
  return s;
}

TEST(QyAnimChannelStateTest, ToMatrixIsScaleThenRotationThenTranslation) {
  // A quarter turn about z: FromQuaternion's rows, each scaled by its own axis scale.
  const float h = std::sqrt(0.5f);
  // Half of a quarter turn is 45 degrees, whose sine and cosine are both sqrt(0.5). The three
  // scales differ so that a mix-up of axes shows: element [0][1] has to carry row 0's scale 2,
  // where scaling by columns would give it 3.
  const QyAnimChannelState s = State(QyQuaternion(0, 0, h, h), 2, 3, 4, 5, 6, 7);
  const QyMatrix44 m = s.ToMatrix();
  const QyMatrix44 r = QyMatrix44::FromQuaternion(s.m_qRotation);
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m.m[row][c], r.m[row][c] * s.m_afScale[row]);
  EXPECT_EQ(m.m[3][0], 5.0f);
  EXPECT_EQ(m.m[3][1], 6.0f);
  EXPECT_EQ(m.m[3][2], 7.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);
  EXPECT_EQ(m.m[0][3], 0.0f);
}

TEST(QyAnimChannelStateTest, FromMatrixInvertsToMatrix) {
  const float h = std::sqrt(0.5f);
  const struct {
    const char* what;
    QyAnimChannelState state;
  } cases[] = {
      {"identity", State(QyQuaternion(0, 0, 0, 1), 1, 1, 1, 0, 0, 0)},
      {"quarter turn, uniform scale", State(QyQuaternion(0, h, 0, h), 2, 2, 2, 1, -2, 3)},
      {"oblique turn", State(QyQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 0.5f, 0.5f, 0.5f, -4, 0, 9)},
  };
  for (const auto& c : cases) {
    const QyAnimChannelState back = QyAnimChannelState::FromMatrix(c.state.ToMatrix());
    // The matrices are compared and not the quaternions, because q and -q stand for the same
    // rotation.
    ExpectMatrixNear(back.ToMatrix(), c.state.ToMatrix(), c.what);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back.m_afScale[i], c.state.m_afScale[i], 1e-5f) << c.what;
    EXPECT_EQ(back.m_uiFlags, 0u) << c.what;
  }
}

TEST(QyAnimChannelStateTest, WordsAddressTheRecordAndStopAtTwenty) {
  QyAnimChannelState s;
  s.SetComponent(11, 0.25f);
  EXPECT_EQ(s.m_fMorphWeight, 0.25f);
  s.SetWord(7, QY_ANIMSTATE_WRITTEN);
  EXPECT_EQ(s.m_uiFlags, QY_ANIMSTATE_WRITTEN);
  // Word 16 lies among the further components, which start at word 12. The value 1 is compared as
  // raw bits, not as a float.
  s.SetWord(16, 1);
  EXPECT_EQ(s.GetWord(16), 1u);
  s.SetWord(20, 99);  // outside: nothing
  EXPECT_EQ(s.GetWord(20), 0u);
  QyAnimChannelOverride o;
  EXPECT_FALSE(o.IsActive());
  o.m_fScaleWeight = 0.1f;
  EXPECT_TRUE(o.IsActive());
}

}  // namespace
