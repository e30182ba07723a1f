#include "xq/objectmanager/XQModelQy.h"

#include <gtest/gtest.h>

#include "engine/scene/QySgEntityNode.h"
#include "xq/maths/XQMatrix4.h"

namespace {

TEST(XQModelQyTest, HoldsItsEntityAndPlacesIt) {
  auto* entity = new QySgEntityNode;
  const QyNodePtr held(entity);
  {
    XQModelQy model;
    model.SetEntity(held);
    EXPECT_EQ(model.GetEntity().Get(), entity);
    EXPECT_EQ(model.GetSecondNode().Get(), nullptr);
    XQMatrix4 transform = XQMatrix4::GetIdentity();
    transform.pos = XQVector3(1.0f, 2.0f, 3.0f);
    model.SetLocalTransform(transform, 0);
    const QyMatrix44* local = entity->GetLocalMatrixForWrite();
    ASSERT_NE(local, nullptr);
    EXPECT_FLOAT_EQ(local->m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(local->m[0][0], 1.0f);
  }
  // The model's reference is gone with it; ours keeps the entity.
  EXPECT_EQ(held.Get(), entity);
}

}  // namespace
