#include "engine/overlay/QyRosMouseWindowNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/QyBounds.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/OverlayWorld.h"

namespace {

// A transform node without bounds.
class UnboundedNode : public QySgTransformNode {
 public:
  int GetBounds(QyBounds& /*bounds*/) override { return 0; }
};

TEST(QyRosMouseWindowNodeRuleTest, PicksNodesWhoseCentreLiesNearTheRay) {
  const QyVector3 origin(0.0f, 0.0f, 0.0f);
  const QyVector3 ahead(0.0f, 0.0f, 1.0f);
  struct Case {
    QyVector3 centre;
    bool picked;
  } cases[] = {
      {QyVector3(0.0f, 0.0f, 10.0f), true},    // on the ray
      {QyVector3(0.9f, 0.0f, 10.0f), true},    // (L / cos)^2 - L^2 = 0.81 < 1.004
      {QyVector3(1.1f, 0.0f, 10.0f), false},   // 1.21 >= 1.006
      {QyVector3(0.0f, 0.0f, -10.0f), false},  // behind
      {QyVector3(10.0f, 0.0f, 0.0f), false},   // square to the ray
      {QyVector3(0.0f, 0.0f, 0.0f), false},    // at the origin: no direction
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QyRosMouseWindowNode::IsNearRay(origin, ahead, c.centre), c.picked)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z;
  }
  // Far nodes tolerate more: the bound grows with L.
  EXPECT_TRUE(QyRosMouseWindowNode::IsNearRay(origin, ahead, QyVector3(3.0f, 0.0f, 100.0f)));
}

TEST(QyRosMouseWindowNodeRuleTest, AxisHandlesScaleWithTheDistance) {
  QyBounds handle;
  // s = 0.2 x 0.5 x 10 = 1: the cube of half-size 0.15 at 1.15 along x.
  QyRosMouseWindowNode::GetAxisHandle(QyVector3(0.0f, 0.0f, 10.0f), QyVector3(1.0f, 0.0f, 0.0f),
                                      QyVector3(0.0f, 0.0f, 0.0f), 0.5f, handle);
  EXPECT_FLOAT_EQ(handle.GetWorldMin().x, 1.0f);
  EXPECT_FLOAT_EQ(handle.GetWorldMax().x, 1.3f);
  EXPECT_FLOAT_EQ(handle.GetWorldMin().z, 9.85f);
  EXPECT_FLOAT_EQ(handle.GetWorldMax().y, 0.15f);
}

// The overlay in debug mode, its mouse window looking from the origin along
// +z through the debug camera (60 degrees, square), and a scene manager
// holding transform nodes.
class QyRosMouseWindowNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.IsReady());
    world.EnterDebugMode();
    window = world.Overlay().GetMouseWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetCamera(), world.DebugCamera());
    world.DebugCamera()->UpdateWorldMatrix();
  }

  QySgTransformNode* AddNode(const char* name, float x, float y, float z) {
    auto* node = new QySgTransformNode;
    node->SetName(name);
    QyMatrix44* local = node->GetLocalMatrixForWrite();
    local->m[3][0] = x;
    local->m[3][1] = y;
    local->m[3][2] = z;
    node->UpdateWorldMatrix();
    scene.AppendSgNode(node);
    return node;
  }

  // The virtual-screen x where the camera draws a point at depth z on the
  // world's x axis: the view turns x round, so +x lies left of the middle.
  static float ScreenX(float x, float z) {
    const float tanHalf = std::tan(3.14159265f / 6.0f);
    return 500.0f - 500.0f * (x / z) / tanHalf;
  }

  // One overlay frame with the mouse window drawn.
  void Frame() {
    world.Frame();
    window->RenderContents();
  }

  OverlayWorld world;
  NamedManager scene{"TestScene"};
  QyRosMouseWindowNode* window = nullptr;
};

TEST_F(QyRosMouseWindowNodeTest, HoldingTheMiddleButtonPicksTheNodeUnderTheCursorOnce) {
  QySgTransformNode* target = AddNode("Lamp", 0.0f, 0.0f, 10.0f);
  AddNode("Aside", 3.0f, 0.0f, 10.0f);
  AddNode("Behind", 0.0f, 0.0f, -10.0f);
  auto* unbounded = new UnboundedNode;
  scene.AppendSgNode(unbounded);
  world.PlaceCursor(500.0f, 500.0f);
  world.SetButton(2, true);
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_EQ(window->GetGizmoList().GetCount(), 1u);
  EXPECT_EQ(window->GetGizmoList()[0], target);
  EXPECT_TRUE(window->GetHitFlag());
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);
  // The cross at the cursor: two lines of 20 units.
  ASSERT_FALSE(world.Debug().coloured.empty());
  EXPECT_EQ(world.Debug().coloured.back().positions.size(), 4u);
  EXPECT_EQ(world.Debug().coloured.back().colours[0].value, 0x80800000u);

  // Letting go chooses it.
  world.SetButton(2, false);
  Frame();
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_CHOSEN);
}

TEST_F(QyRosMouseWindowNodeTest, BoundsCrossedFarFromTheCentreDoNotPick) {
  // A long box whose end reaches the ray but whose centre lies far aside.
  class LongNode : public QySgTransformNode {
   public:
    int GetBounds(QyBounds& bounds) override {
      bounds.SetFromPoints(QyVector3(-0.5f, -0.5f, 9.5f), QyVector3(6.0f, 0.5f, 10.5f));
      return 1;
    }
  };
  auto* node = new LongNode;
  scene.AppendSgNode(node);
  world.PlaceCursor(500.0f, 500.0f);
  world.SetButton(2, true);
  Frame();
  EXPECT_TRUE(window->GetGizmoList().IsEmpty());
  world.SetButton(2, false);
  Frame();
}

TEST_F(QyRosMouseWindowNodeTest, LeftAndMiddleTogetherDropEverything) {
  AddNode("Lamp", 0.0f, 0.0f, 10.0f);
  world.PlaceCursor(500.0f, 500.0f);
  world.SetButton(2, true);
  Frame();
  ASSERT_EQ(window->GetGizmoList().GetCount(), 1u);
  world.SetButton(0, true);
  Frame();
  EXPECT_TRUE(window->GetGizmoList().IsEmpty());
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);
  world.SetButton(0, false);
  world.SetButton(2, false);
  Frame();
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);
}

TEST_F(QyRosMouseWindowNodeTest, DraggingTheXHandleMovesTheNodeAlongXOnlyAfterItsFirstFrame) {
  QySgTransformNode* node = AddNode("Crate", 0.0f, 0.0f, 10.0f);
  auto* body = new QySgRigidBodyNode;
  node->SetRigidBody(body);
  world.PlaceCursor(500.0f, 500.0f);
  world.SetButton(2, true);
  Frame();
  world.SetButton(2, false);
  Frame();
  ASSERT_EQ(window->GetGizmoState(), QY_GIZMO_CHOSEN);

  // The x handle: s = 0.2 x tan 30 x 10, centred 1.15 s along x.
  const float s = 0.2f * std::tan(3.14159265f / 6.0f) * 10.0f;
  world.PlaceCursor(ScreenX(1.15f * s, 10.0f), 500.0f);
  world.SetButton(2, true);
  Frame();
  ASSERT_EQ(window->GetGizmoState(), QY_GIZMO_DRAGGING);
  EXPECT_EQ(window->GetDragAxis(), 0u);
  Frame();  // the drag's first frame
  EXPECT_FLOAT_EQ(node->GetLocalMatrix().m[3][0], 0.0f);

  world.PlaceCursor(ScreenX(1.15f * s, 10.0f) - 50.0f, 520.0f);
  Frame();
  EXPECT_GT(node->GetLocalMatrix().m[3][0], 0.3f);
  EXPECT_FLOAT_EQ(node->GetLocalMatrix().m[3][1], 0.0f);
  EXPECT_FLOAT_EQ(node->GetLocalMatrix().m[3][2], 10.0f);
  EXPECT_FLOAT_EQ(node->GetWorldMatrix().m[3][0], node->GetLocalMatrix().m[3][0]);
  // The linked rigid body is placed there without a jump.
  EXPECT_FLOAT_EQ(body->GetPosition().x, node->GetLocalMatrix().m[3][0]);
  EXPECT_FLOAT_EQ(body->GetInitialPosition().x, node->GetLocalMatrix().m[3][0]);
  EXPECT_FLOAT_EQ(body->GetInitialPosition().z, 10.0f);
  ASSERT_FALSE(world.Debug().arrows.empty());
  EXPECT_EQ(world.Debug().arrows.back().axis, 0u);

  // Letting go ends the drag; the node is chosen again on the next press.
  world.SetButton(2, false);
  Frame();
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);
  Frame();
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_CHOSEN);
}

TEST_F(QyRosMouseWindowNodeTest, SelectionFollowsTheDebugSelectedSwitchAndSelectNothingClearsIt) {
  QySgTransformNode* node = AddNode("Lamp", 0.0f, 0.0f, 10.0f);
  window->Select(node);
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_CHOSEN);
  ASSERT_EQ(world.Overlay().GetPickedNodes()->GetCount(), 1u);
  world.Overlay().SetDebugSelected(1);
  Frame();
  EXPECT_NE(node->GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER, 0u);
  world.Overlay().SetDebugSelected(0);
  Frame();
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER, 0u);
  // Flushing the rendering drops the selection.
  QyWindowManager::Get().FlushRendering();
  EXPECT_EQ(world.Overlay().GetPickedNodes()->GetCount(), 0u);
  EXPECT_TRUE(window->GetGizmoList().IsEmpty());
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);
}

TEST_F(QyRosMouseWindowNodeTest, SelectedDefinitionsDrawTheirDebugViewAtOnce) {
  struct CountingDef : QyDefNode {
    int drawn = 0;
    void DebugRender() override { ++drawn; }
  };
  auto* definition = new CountingDef;
  QyNodePtr hold(definition);
  window->Select(definition);
  EXPECT_EQ(window->GetGizmoState(), QY_GIZMO_PICKING);  // not a transform node
  Frame();
  EXPECT_EQ(definition->drawn, 0);
  world.Overlay().SetDebugSelected(1);
  Frame();
  EXPECT_EQ(definition->drawn, 1);
  world.Overlay().ClearPickedNodes();
}

TEST_F(QyRosMouseWindowNodeTest, APickedNodeDestroyedElsewhereLeavesNoDanglingEntry) {
  QySgTransformNode* node = AddNode("Lamp", 0.0f, 0.0f, 10.0f);
  window->Select(node);
  scene.DestroySgNodes();  // the scene lets go of it
  ASSERT_EQ(window->GetGizmoList().GetCount(), 1u);
  EXPECT_EQ(window->GetGizmoList()[0]->GetRefCount(), 2);  // selection and gizmo hold it
  world.Overlay().ClearPickedNodes();
}

}  // namespace
