/*
 * Checks the body's contract with its neighbours: the shape it holds, the node it poses, the
 * physics manager that lists it and the debug drawing it sets up. Reference counts serve as the
 * evidence of ownership, so the tests hold nodes in QyNodePtr and compare counts before and after
 * a step. The last test swaps in a sphere that records what the debug drawing looked like at the
 * moment it was asked to draw.
 */
#include "engine/physics/QySgRigidBodyNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyPhysicsManager.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

TEST(QySgRigidBodyNodeTest, SetupPlacesTheShapeAndKeepsTheMassNonNegative) {
  QyNodePtr hold(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(hold.Get());
  EXPECT_EQ(body->GetBodyFlags(), 0xF0000u);
  EXPECT_EQ(body->GetShape(), nullptr);

  QyNodePtr first(new QyCollObject_Sphere(1.0f, QyVector3(0.0f, 0.0f, 0.0f)));
  body->Setup(QyVector3(1.0f, 2.0f, 3.0f), QyVector3(0.0f, 0.0f, 0.0f),
              static_cast<QyCollObject_Base*>(first.Get()), -5.0f, 0.5f, 0.5f);
  EXPECT_EQ(body->GetMass(), 0.0f);
  EXPECT_EQ(body->GetPosition().z, 3.0f);
  // The sphere was made around the origin, so once placed its centre is the body's position, y =
  // 2.
  EXPECT_EQ(static_cast<QyCollObject_Sphere*>(first.Get())->GetCentre().y, 2.0f);
  // One reference is the test's own, the other the body's.
  EXPECT_EQ(first->GetRefCount(), 2);

  // A second set-up lets the first shape go.
  QyNodePtr second(new QyCollObject_Sphere(2.0f, QyVector3(0.0f, 0.0f, 0.0f)));
  body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f),
              static_cast<QyCollObject_Base*>(second.Get()), 1.0f, 0.5f, 0.5f);
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(body->GetShape(), second.Get());
  EXPECT_EQ(body->GetMass(), 1.0f);
  // A null shape leaves none.
  body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), nullptr, 1.0f, 0.5f, 0.5f);
  EXPECT_EQ(body->GetShape(), nullptr);
  EXPECT_EQ(second->GetRefCount(), 1);
}

TEST(QySgRigidBodyNodeTest, ResetMotionPosesTheAttachedNode) {
  QyNodePtr hold(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(hold.Get());
  QyNodePtr attached(new QySgTransformNode);
  // Attached before Setup, because Setup poses the attached node through ResetMotion.
  body->SetAttachedNode(attached.Get());
  // A quarter turn about y: x goes to -z.
  body->Setup(QyVector3(4.0f, 5.0f, 6.0f), QyVector3(0.0f, 1.5707964f, 0.0f), nullptr, 1.0f, 0.5f, 0.5f);
  const QyMatrix44& local = static_cast<QySgTransformNode*>(attached.Get())->GetLocalMatrix();
  EXPECT_EQ(local.m[3][0], 4.0f);
  EXPECT_EQ(local.m[3][2], 6.0f);
  EXPECT_NEAR(local.m[0][0], 0.0f, 1e-6f);
  // Only the size of the sine term is checked, so the test does not depend on its sign.
  EXPECT_NEAR(std::fabs(local.m[0][2]), 1.0f, 1e-6f);
  // PlaceAt changes the initial position too; otherwise ResetMotion would bring x back to 4.
  body->PlaceAt(QyVector3(9.0f, 9.0f, 9.0f));
  body->ResetMotion();
  EXPECT_EQ(body->GetPosition().x, 9.0f);
  body->SetAttachedNode(nullptr);
}

TEST(QySgRigidBodyNodeTest, AReleasedOrUnlistedBodyLeavesThePhysicsManager) {
  QyPhysicsManager physics;
  QySgRigidBodyNode* kept = physics.CreateSphereBody(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f);
  QyNodePtr keptHold(kept);
  QySgRigidBodyNode* released = physics.CreateSphereBody(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f);
  QyNodePtr releasedHold(released);
  ASSERT_EQ(physics.GetBodyCount(), 2u);
  // The test's handle is the last reference: the manager's body list does not keep a body alive,
  // and the release itself shortens the list from 2 to 1.
  releasedHold.Release();
  ASSERT_EQ(physics.GetBodyCount(), 1u);
  EXPECT_EQ(physics.GetBody(0), kept);
  // Taken off the manager's node list, it leaves the bodies too.
  physics.AddSgNode(kept);
  EXPECT_EQ(physics.RemoveSgNode(kept), 1);  // the test still holds it
  EXPECT_EQ(physics.GetBodyCount(), 0u);
  physics.Shutdown();
}

}  // namespace

namespace {

// A sphere that notes the debug drawing's world matrix while it draws.
class NotingSphere : public QyCollObject_Sphere {
 public:
  NotingSphere() : QyCollObject_Sphere(1.0f, QyVector3(0.0f, 0.0f, 0.0f)) {}
  void DebugRender() override {
    const QyDebugManager* debug = QyDebugManager::Find();
    set = debug->IsWorldMatrixSet();
    x = debug->GetWorldMatrix().m[3][0];
  }
  bool set = false;
  float x = 0.0f;
};

TEST(QySgRigidBodyNodeTest, TheShapeDrawsInTheBodysSpace) {
  // Must exist before the drawing, since NotingSphere uses the found debug manager without a null
  // check.
  RecordingDebugManager debug;
  QyNodePtr hold(new QySgRigidBodyNode);
  auto* body = static_cast<QySgRigidBodyNode*>(hold.Get());
  body->DebugRender();  // no shape: nothing
  // After Setup the body holds the only reference, so the raw pointer stays valid as long as the
  // body keeps this shape.
  auto* sphere = new NotingSphere;
  body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), sphere, 1.0f, 0.5f, 0.5f);
  // Setup does not write the body's own matrix, so the test moves it by hand; 7 can then be told
  // from the identity's 0.
  body->GetWorldMatrixForWrite()->m[3][0] = 7.0f;
  body->DebugRender();
  EXPECT_TRUE(sphere->set);
  EXPECT_EQ(sphere->x, 7.0f);
  EXPECT_FALSE(debug.IsWorldMatrixSet());
  EXPECT_EQ(debug.GetWorldMatrix().m[3][0], 0.0f);
}

}  // namespace
