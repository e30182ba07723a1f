#include "engine/scene/QyLightManager.h"

#include <gtest/gtest.h>

#include "engine/core/QyFrameState.h"

namespace {

QyFogBlock Fog(float nearDistance, float farDistance, float red) {
  QyFogBlock fog;
  fog.m_fNear = nearDistance;
  fog.m_fFar = farDistance;
  fog.m_fMin = 0.5f;
  fog.m_fMax = 1.0f;
  fog.m_afColour[0] = red;
  fog.m_afColour[3] = 1.0f;
  return fog;
}

class QyLightManagerTest : public ::testing::Test {
 protected:
  ~QyLightManagerTest() override { QyFrameState::SetFrameDelta(0.0f); }
  QyLightManager lights;
};

TEST_F(QyLightManagerTest, FogStartsUnsetWithBlendingAndTheSwitchOn) {
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, -1.0f);
  EXPECT_EQ(lights.GetTargetFog().m_fFar, -1.0f);
  EXPECT_EQ(lights.GetFogBlending(), 1u);
  EXPECT_EQ(lights.GetEnableFog(), 1u);
  EXPECT_EQ(lights.GetFogFirstTime(), 1u);
}

TEST_F(QyLightManagerTest, TheFirstTargetAfterAResetIsTakenAtOnceLaterOnesGradually) {
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 10.0f);
  EXPECT_EQ(lights.GetFogFirstTime(), 0u);

  lights.SetFogTarget(Fog(20, 100, 0.0f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 10.0f);  // not yet
  QyFrameState::SetFrameDelta(0.5f);
  lights.Update();
  // A fifth of the way (0.5 s x 0.4 per second); alpha is cleared.
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fNear, 12.0f);
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fFar, 60.0f);
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_afColour[0], 0.8f);
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[3], 0.0f);
  lights.Update();
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fNear, 13.6f);

  // After a reset the next target is taken at once again.
  lights.ResetFrameState();
  lights.SetFogTarget(Fog(30, 40, 0.5f));
  EXPECT_EQ(lights.GetCurrentFog().m_fFar, 40.0f);
}

TEST_F(QyLightManagerTest, ALongFrameReachesTheTargetWithoutPassingIt) {
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  lights.SetFogTarget(Fog(20, 100, 0.0f));
  QyFrameState::SetFrameDelta(10.0f);
  lights.Update();
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 20.0f);
  EXPECT_EQ(lights.GetCurrentFog().m_fFar, 100.0f);
}

TEST_F(QyLightManagerTest, WithoutBlendingTheCurrentFogIsTheTarget) {
  lights.SetFogBlending(0);
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  lights.SetFogTarget(Fog(20, 100, 0.25f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 20.0f);
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[3], 1.0f);
  QyFrameState::SetFrameDelta(0.1f);
  lights.Update();
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[0], 0.25f);
}

}  // namespace
