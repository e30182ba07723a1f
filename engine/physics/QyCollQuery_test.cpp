/*
 * Checks the defaults of a new query and that assigning a hit record copies its fields and takes
 * its own reference on the node.
 */
#include "engine/physics/QyCollQuery.h"

#include <gtest/gtest.h>

#include "engine/physics/QySgRigidBodyNode.h"

namespace {

TEST(QyCollQueryTest, ANewQueryHoldsOneHitInItsOwnRecord) {
  QyCollQuery query;
  EXPECT_EQ(query.m_uiFlags, 0u);
  EXPECT_EQ(query.m_uiMaxHits, 1u);
  // The default buffer is the embedded record itself, which is why a query cannot be copied.
  EXPECT_EQ(query.m_pHits, &query.m_Hit);
  EXPECT_EQ(query.m_uiStop, 0u);
  EXPECT_EQ(query.m_pCallback, nullptr);
  EXPECT_EQ(query.m_Hit.m_pFirstShape, nullptr);
  EXPECT_EQ(query.m_Hit.m_fDistance, 0.0f);
}

TEST(QyCollHitTest, AssigningCopiesEveryFieldAndCountsTheNode) {
  QyNodePtr node(new QySgRigidBodyNode);
  QyCollHit a;
  a.m_ptrNode = node;
  a.m_fDistance = 2.5f;
  a.m_uiBackFace = 1;
  a.m_vFirstPoint = QyVector3(1.0f, 2.0f, 3.0f);
  QyCollHit b;
  b = a;
  // One reference each for `node`, `a` and `b`.
  EXPECT_EQ(node->GetRefCount(), 3);
  EXPECT_EQ(b.m_ptrNode.Get(), node.Get());
  EXPECT_EQ(b.m_fDistance, 2.5f);
  EXPECT_EQ(b.m_uiBackFace, 1u);
  EXPECT_EQ(b.m_vFirstPoint.z, 3.0f);
  b.m_ptrNode.Release();
  a.m_ptrNode.Release();
  EXPECT_EQ(node->GetRefCount(), 1);
}

}  // namespace
