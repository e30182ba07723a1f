/*
 * Checks that looking up the shadow sink gives the first manager built and nothing once it is
 * gone, and that casters added through the sink reach the manager's own list.
 */
#include "engine/scene/QyShadowSink.h"

#include <gtest/gtest.h>

#include "engine/core/QySgNode.h"
#include "engine/render/QyShadowManager.h"

namespace {

TEST(QyShadowSinkTest, FindAnswersTheFirstShadowManagerWhileItLives) {
  {
    QyShadowManager first;
    // Built second, so both lookups must still answer the first.
    const QyShadowManager second;
    EXPECT_EQ(QyShadowSink::Find(), static_cast<QyShadowSink*>(&first));
    EXPECT_EQ(QyShadowManager::Find(), &first);
  }
  EXPECT_EQ(QyShadowSink::Find(), nullptr);
}

TEST(QyShadowSinkTest, CastersAddedThroughItAreTheShadowManagersCasters) {
  QyShadowManager shadows;
  QyShadowSink* sink = QyShadowSink::Find();
  ASSERT_NE(sink, nullptr);
  const QyNodePtr entity(new QySgNode);
  sink->AddCaster(static_cast<QySgNode*>(entity.Get()));
  sink->AddCaster(nullptr);  // nothing to list
  EXPECT_EQ(shadows.GetCasters().GetCount(), 1);
}

}  // namespace
