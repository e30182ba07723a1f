/*
 * Checks that the light manager also serves as the light stack: `QyLightStack::Find` answers the
 * first manager made, and fog pushed through that pointer is counted by the manager itself.
 */
#include "engine/draw/QyLightStack.h"

#include <gtest/gtest.h>

#include "engine/scene/QyLightManager.h"

namespace {

TEST(QyLightStackTest, FindAnswersTheFirstLightManagerWhileItLives) {
  {
    QyLightManager first;
    const QyLightManager second;
    EXPECT_EQ(QyLightStack::Find(), static_cast<QyLightStack*>(&first));
    EXPECT_EQ(QyLightManager::Find(), &first);
  }
  // Both managers ended with the scope, so nothing is left to find.
  EXPECT_EQ(QyLightStack::Find(), nullptr);
}

TEST(QyLightStackTest, FogPushedThroughItIsOnTheLightManagersStack) {
  QyLightManager lights;
  QyLightStack* stack = QyLightStack::Find();
  ASSERT_NE(stack, nullptr);
  QyFogBlock fog;
  fog.m_fFar = 10.0f;
  stack->PushFog(&fog);
  EXPECT_EQ(lights.GetFogStackSize(), 1u);
  EXPECT_EQ(stack->GetFogStackSize(), 1u);
  stack->PopFog();
  EXPECT_EQ(lights.GetFogStackSize(), 0u);
}

}  // namespace
