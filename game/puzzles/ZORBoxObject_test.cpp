#include "game/puzzles/ZORBoxObject.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "tests/support/FakeBoxGrid.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"

namespace {

// A box model whose entity carries a rigid body; it keeps the engine flags
// it is given and counts the models alive.
class BodyBoxModel : public XQModel {
 public:
  BodyBoxModel() {
    ++live;
    entity.Reset(new QySgTransformNode);
    body.Reset(new QySgRigidBodyNode);
    static_cast<QySgTransformNode*>(entity.Get())->SetCollisionBody(body.Get());
  }
  ~BodyBoxModel() override { --live; }
  QyNodePtr GetEntity() override { return entity; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}
  void SetFlags(std::uint32_t mask, bool on) override { flags = on ? flags | mask : flags & ~mask; }
  QySgRigidBodyNode& Body() const { return *static_cast<QySgRigidBodyNode*>(body.Get()); }

  std::uint32_t flags = 0;
  QyNodePtr entity;
  QyNodePtr body;
  static inline int live = 0;
};

// A collision model that counts the ones alive.
class CountedCollisionModel : public XQCollisionModel {
 public:
  CountedCollisionModel() { ++live; }
  ~CountedCollisionModel() override { --live; }
  static inline int live = 0;
};

class ZORBoxObjectTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter fatal;
  FakeBoxGrid puzzle;
};

// Enabling shows the model, sets the enabled bit of its body's group mask
// (keeping the other bits) and switches collisions on; disabling undoes the
// three.
TEST_F(ZORBoxObjectTest, SetEnabledShowsTheModelMarksItsBodyAndSwitchesCollisions) {
  ZORBoxObject box(&puzzle);
  auto* model = new BodyBoxModel;
  box.SetModel(model);
  model->Body().SetBodyFlags(0x5u);
  box.SetEnabled(false);
  EXPECT_FALSE(model->IsVisible());
  EXPECT_EQ(model->Body().GetBodyFlags(), 0x5u);
  EXPECT_FALSE(box.IsCollisionModelEnabled());
  box.SetEnabled(true);
  EXPECT_TRUE(model->IsVisible());
  EXPECT_EQ(model->Body().GetBodyFlags(), 0x5u | ZORBoxObject::kEnabledBodyBit);
  EXPECT_TRUE(box.IsCollisionModelEnabled());
  box.SetEnabled(true);
  EXPECT_EQ(model->Body().GetBodyFlags(), 0x40005u) << "set once";
  box.SetEnabled(false);
  EXPECT_EQ(model->Body().GetBodyFlags(), 0x5u);

  // Without a model only the collisions follow.
  ZORBoxObject bare(&puzzle);
  bare.SetEnabled(false);
  EXPECT_FALSE(bare.IsCollisionModelEnabled());
  bare.SetEnabled(true);
  EXPECT_TRUE(bare.IsCollisionModelEnabled());
}

// The model carries the colliding flags 0xc0000 exactly when the box is
// given a collision model while its collisions are on; a replaced collision
// model, and the box's models at its end, are deleted.
TEST_F(ZORBoxObjectTest, TheModelCarriesTheCollidingFlagsWhileTheBoxHasACollisionModel) {
  constexpr std::uint32_t kColliding = ZORBoxObject::kCollidingFlags;
  {
    ZORBoxObject box(&puzzle);
    auto* model = new BodyBoxModel;
    box.SetModel(model);
    model->flags = 0x1u;
    box.SetCollisionModel(new CountedCollisionModel);
    EXPECT_EQ(model->flags & kColliding, kColliding);
    box.SetCollisionModel(new CountedCollisionModel);
    EXPECT_EQ(CountedCollisionModel::live, 1) << "the replaced one is deleted";
    box.SetCollisionModel(nullptr);
    EXPECT_EQ(model->flags & kColliding, 0u);
    EXPECT_EQ(CountedCollisionModel::live, 0);

    box.DisableCollisions();
    box.SetCollisionModel(new CountedCollisionModel);
    EXPECT_EQ(model->flags & kColliding, 0u) << "collisions off";
    EXPECT_EQ(model->flags & 0x1u, 0x1u) << "other flags are kept";
    box.EnableCollisions();
    box.SetCollisionModel(box.GetCollisionModel());
    EXPECT_EQ(model->flags & kColliding, kColliding) << "the same model again";
    EXPECT_EQ(CountedCollisionModel::live, 1);

    box.SetModel(new BodyBoxModel);
    EXPECT_EQ(BodyBoxModel::live, 1) << "the replaced model is deleted";
  }
  EXPECT_EQ(BodyBoxModel::live, 0);
  EXPECT_EQ(CountedCollisionModel::live, 0);
}

// The centre is the frame's position plus half its first axis, half its
// third axis and 0.5 up, whichever way the box is turned.
TEST_F(ZORBoxObjectTest, TheCentreFollowsThePlacement) {
  ZORBoxObject box(&puzzle);
  EXPECT_EQ(box.GetCentre(), XQVector3(0.5f, 0.5f, 0.5f)) << "unplaced";
  XQMatrix4 place;
  place.SetIdentity();
  place.pos = XQVector3(2.0f, 3.0f, 4.0f);
  box.SetLocalTransform(place, 1);
  EXPECT_EQ(box.GetCentre(), XQVector3(2.5f, 3.5f, 4.5f));
  // Turned a quarter about y: the first axis is -z, the third +x.
  place.right = XQVector3(0.0f, 0.0f, -1.0f);
  place.at = XQVector3(1.0f, 0.0f, 0.0f);
  box.SetLocalTransform(place, 1);
  EXPECT_EQ(box.GetCentre(), XQVector3(2.5f, 3.5f, 3.5f));
  // Upside down the box still centres 0.5 up from its frame.
  place.SetIdentity();
  place.up = XQVector3(0.0f, -1.0f, 0.0f);
  box.SetLocalTransform(place, 1);
  EXPECT_EQ(box.GetCentre(), XQVector3(0.5f, 0.5f, 0.5f));
}

}  // namespace
