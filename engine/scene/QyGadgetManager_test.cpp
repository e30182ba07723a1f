/*
 * Tests the grid's geometry, the gadget manager's lifetime and the controller's movement. The grid
 * test reads the raw vertex streams and compares them with a table of line counts and colours. The
 * manager test goes through Init, PostInit and PreShutdown in that order and looks at the
 * definition list along the way. The controller tests share a fixture that puts a controller under
 * a render node; they set pad input, run steps of half a second and read the result from the
 * parent, because the controller moves its parent and not itself.
 */
#include "engine/scene/QyGadgetManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefControllerNode.h"
#include "engine/scene/QyDefGridNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgControllerNode.h"
#include "engine/scene/QySgGadNode.h"
#include "tests/support/OverlayWorld.h"

namespace {

std::uint32_t ColourAt(const QyResEntity& resource, std::uint32_t vertex) {
  std::uint32_t colour = 0;
  // Colours are packed four bytes per vertex, so vertex 616 starts at byte 2464. The copy avoids
  // reading the byte stream through a pointer of another type.
  std::memcpy(&colour, resource.GetStreamData(QyResEntity::COLOURS, 0).data() + 4 * std::size_t{vertex}, 4);
  return colour;
}

float PositionAt(const QyResEntity& resource, std::uint32_t vertex, std::uint32_t axis) {
  float value = 0.0f;
  // Positions are 16 bytes apart with four bytes per axis: vertex 1, axis 2 (z) is at byte 16 + 8
  // = 24.
  std::memcpy(&value,
              resource.GetStreamData(QyResEntity::POSITIONS, 0).data() + 16 * std::size_t{vertex} + 4 * axis,
              4);
  return value;
}

TEST(QyDefGridNodeTest, BuildsTheAxesAndBothGridsAsOneLineList) {
  QyNodePtr hold(new QyDefGridNode);
  auto* grid = static_cast<QyDefGridNode*>(hold.Get());
  grid->PostCreate();
  QyResEntity* resource = grid->GetRuntimeResource();
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->GetVertexCount(), 800u);
  EXPECT_EQ(resource->GetIndexCount(), 800u);
  ASSERT_EQ(resource->GetDrawNodeCount(), 1u);
  const QyPrimitiveRun& run = resource->GetDrawNode(0)->m_aGroups.at(0).m_aRuns.at(0);
  EXPECT_EQ(run.m_usType, 1u);
  // The rows below add up to 80 + 80 + 61 + 61 + 13 + 13 = 308 lines, and two vertices per line
  // make 616 of the 800 allocated.
  EXPECT_EQ(run.m_usVertexCount, 616u);
  EXPECT_EQ(run.m_usPrimitiveCount, 308u);
  // Lines per table row, in order: 80, 80, 61, 61, 13, 13.
  struct Row {
    std::uint32_t lines;
    std::uint32_t colour;
  };
  const Row rows[] = {{80, 0x7F00007F}, {80, 0x7F7F0000}, {61, 0x401F2020},
                      {61, 0x401F2020}, {13, 0x403F4040}, {13, 0x403F4040}};
  std::uint32_t vertex = 0;
  for (const Row& row : rows) {
    // `vertex` runs on across the rows, so their order in the table must match the order in the
    // stream.
    for (std::uint32_t i = 0; i < 2 * row.lines; ++i, ++vertex) {
      ASSERT_EQ(ColourAt(*resource, vertex), row.colour) << vertex;
      // Axis 1 is the height: the whole grid lies just above zero.
      EXPECT_EQ(PositionAt(*resource, vertex, 1), 0.001f);
    }
  }
  // Guards the table itself: a row left out or miscounted would end the walk at another vertex.
  EXPECT_EQ(vertex, 616u);
  EXPECT_EQ(ColourAt(*resource, 616), 0u);  // the rest stays empty
  // The first axis line runs along +z at x = -0.001; the coarse grid reaches 60.
  EXPECT_EQ(PositionAt(*resource, 0, 0), -0.001f);
  EXPECT_EQ(PositionAt(*resource, 1, 2), 30.0f);
  // The bounds are checked on the resource and on its draw node, since each carries its own.
  EXPECT_EQ(resource->GetBounds().GetLocalMax().x, 60.0f);
  EXPECT_EQ(resource->GetBounds().GetLocalMin().z, -60.0f);
  EXPECT_EQ(resource->GetDrawNode(0)->m_Bounds.GetLocalMax().z, 60.0f);

  // Instances are gadget nodes; the release frees the draw nodes.
  QyNodePtr instance;
  grid->CreateInstance(instance, 0, "Grid", nullptr);
  EXPECT_NE(dynamic_cast<QySgGadNode*>(instance.Get()), nullptr);
  static_cast<QySgNode*>(instance.Get())->Detach();
  instance.Release();
}

TEST(QyGadgetManagerTest, PostInitMakesTheGridAndTheControllerUntilPreShutdown) {
  QyGadgetManager gadgets;
  EXPECT_EQ(gadgets.Init(), 1);
  ASSERT_EQ(gadgets.GetClasses().GetCount(), 3u);
  EXPECT_EQ(gadgets.GetClasses()[1], QyDefControllerNode::StaticClassDesc());
  EXPECT_EQ(gadgets.PostInit(), 1);
  ASSERT_NE(gadgets.GetGrid(), nullptr);
  ASSERT_NE(gadgets.GetController(), nullptr);
  // The list keeps the order of appending, so the grid comes first and the controller follows it.
  EXPECT_EQ(gadgets.GetFirstDefNode(), gadgets.GetGrid());
  EXPECT_EQ(gadgets.GetGrid()->GetNextNode(), gadgets.GetController());
  EXPECT_EQ(gadgets.FindDefByName("VorOvido_Grid").Get(), gadgets.GetGrid());
  EXPECT_EQ(gadgets.FindDefByName("VorOvido_Controller").Get(), gadgets.GetController());
  EXPECT_EQ(static_cast<QyDefGridNode*>(gadgets.GetGrid())->GetRuntimeResource()->GetDrawNodeCount(), 1u);
  QyNodePtr controller;
  // Neither a name nor a parent is given; instancing has to cope with both being null.
  gadgets.GetController()->CreateInstance(controller, 0, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<QySgControllerNode*>(controller.Get()), nullptr);
  static_cast<QySgNode*>(controller.Get())->Detach();
  controller.Release();
  gadgets.PreShutdown();
  // The handles and the definition list are checked separately, because PreShutdown has to empty
  // both.
  EXPECT_EQ(gadgets.GetGrid(), nullptr);
  EXPECT_EQ(gadgets.GetController(), nullptr);
  EXPECT_EQ(gadgets.GetFirstDefNode(), nullptr);
}

// A controller under a render node in the overlay's world with its test pad,
// a scene graph with "QyDefaultScene" and no area manager.
class QySgControllerNodeTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kUp = 0, kDown = 2;  // raw pad buttons of bits 4 and 5

  QySgControllerNodeTest() {
    // The scene graph manager the controller finds (the first one made).
    scene = QySceneGraphManager::Find()->CreateScene();
    // The controller tests expect the parent under this scene when no area contains it, so the
    // name has to be set before the first step.
    static_cast<QySgNode*>(scene.Get())->SetName("QyDefaultScene");
    parentHold.Reset(new QySgRenderNode);
    parent = static_cast<QySgRenderNode*>(parentHold.Get());
    controller = new QySgControllerNode;
    parent->AddChild(controller);
    // At speed 1 each step is worth 0.5 units of movement, from which the expected values below
    // follow.
    QyFrameState::SetFrameDelta(0.5f);
    // The view looks along +z from the origin: right is +x.
    QySgCameraNode* camera = world.CurrentCamera();
    world.Cameras().SetActiveCamera(camera);
    // Both matrices are written, so the view is right before anything recomputes the world matrix
    // from the local one.
    camera->GetLocalMatrixForWrite()->SetIdentity();
    camera->GetWorldMatrixForWrite()->SetIdentity();
  }
  ~QySgControllerNodeTest() override {
    // The frame delta is static state and would otherwise carry over into later tests.
    QyFrameState::SetFrameDelta(0.0f);
    // The nodes leave the tree before the managers' lists are emptied, and all of it happens while
    // the managers, which are members, still exist.
    parent->Detach();
    if (areaRoot) static_cast<QySgNode*>(areaRoot.Get())->Detach();
    areas.DestroySgNodes();
    areas.DestroyDefNodes();
    QySceneGraphManager::Find()->DestroySgNodes();
  }

  // The world's frame comes first, then the controller is updated by hand, once per step.
  void Step() {
    world.Frame();
    controller->Update();
  }
  // Row 3 of the matrix holds the translation, so [3][1] is y.
  float Height() const { return parent->GetLocalMatrix().m[3][1]; }

  // An enabled area spanning x 10..20 (y 0..5, z -5..5) under a root of its own.
  QySgAreaNode* Room() {
    auto* definition = new QyDefAreaNode;
    areaDefinition.Reset(definition);
    definition->SetName("Set|Areas|Room");
    // Two opposite corners are enough to span the box.
    definition->GetBounds().AddPoint(QyVector3(10.0f, 0.0f, -5.0f));
    definition->GetBounds().AddPoint(QyVector3(20.0f, 5.0f, 5.0f));
    areas.AppendDefNode(definition);
    areaRoot.Reset(new QySgNode);
    QyNodePtr instance;
    definition->CreateInstance(instance, 0, nullptr, static_cast<QySgNode*>(areaRoot.Get()));
    auto* area = static_cast<QySgAreaNode*>(instance.Get());
    // Adds the area only if instancing has not already put it under this manager, so it is not
    // listed twice.
    if (area->GetManager() != &areas) areas.AddSgNode(area);
    area->SetBaseFlags(area->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    return area;
  }

  // Members are built in this order and destroyed in reverse: the world and the managers exist
  // before the constructor body uses them and outlive the node handles declared after them.
  OverlayWorld world{true, 1};
  QySceneGraphManager scenes;
  QyAreaManager areas;
  QyNodePtr areaDefinition;
  QyNodePtr areaRoot;
  QyNodePtr scene;
  QyNodePtr parentHold;
  QySgRenderNode* parent = nullptr;
  // A plain pointer with no handle behind it; the tests reach the node through it while it hangs
  // under `parent`.
  QySgControllerNode* controller = nullptr;
};

TEST_F(QySgControllerNodeTest, WithoutARenderParentNothingHappens) {
  QyNodePtr alone(new QySgControllerNode);
  static_cast<QySgNode*>(alone.Get())->Update();  // no parent
  QyNodePtr plainHold(new QySgNode);
  auto* plain = static_cast<QySgNode*>(plainHold.Get());
  QySgNode* child = new QySgControllerNode;
  plain->AddChild(child);
  // A pressed button gives the controller something to act on, so the check below does not pass
  // merely for lack of input.
  world.SetPadButton(kUp, true);
  world.Frame();
  child->Update();
  // A controller that acted would have hung its parent under the default scene, as the next test
  // shows.
  EXPECT_EQ(plain->GetParent(), nullptr);
  plain->Detach();
}

TEST_F(QySgControllerNodeTest, OutsideEveryAreaTheParentHangsRedUnderTheDefaultScene) {
  Step();
  EXPECT_EQ(parent->GetParent(), scene.Get());
  EXPECT_EQ(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), parent);
  const QyVector4& colour = parent->GetRenderParams().m_ColourMul;
  // Red shows as x = 1 with y = 0; the later check of y = 1 is what tells white from it.
  EXPECT_EQ(colour.x, 1.0f);
  EXPECT_EQ(colour.y, 0.0f);
  EXPECT_EQ(colour.w, 1.0f);
  // Standing in an area, it hangs first under that area, in white.
  QySgAreaNode* area = Room();
  // The area already has a child, so the check that the parent comes first really tests its place
  // in the order.
  area->AddChild(new QySgNode);
  // x = 15 and y = 1 lie inside the room's 10..20 and 0..5.
  parent->GetWorldMatrixForWrite()->m[3][0] = 15.0f;
  parent->GetWorldMatrixForWrite()->m[3][1] = 1.0f;
  Step();
  EXPECT_EQ(parent->GetParent(), area);
  EXPECT_EQ(area->GetFirstChild(), parent);
  EXPECT_EQ(parent->GetRenderParams().m_ColourMul.y, 1.0f);
  // The parent has been moved, not added a second time: the scene has no child left.
  EXPECT_EQ(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), nullptr);
  // No button: it neither moves nor turns.
  const QyMatrix44 before = parent->GetLocalMatrix();
  Step();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(parent->GetLocalMatrix().m[r][c], before.m[r][c]);
  }
}

TEST_F(QySgControllerNodeTest, UpAndDownChangeOnlyTheHeightAndStopAtTheGround) {
  // Starts a little above the ground: 0.2 + 0.5 s * 1 gives the 0.7 expected after the first step.
  parent->GetLocalMatrixForWrite()->m[3][1] = 0.2f;
  const QyMatrix44 heading = parent->GetLocalMatrix();
  world.SetPadButton(kUp, true);
  Step();
  EXPECT_FLOAT_EQ(Height(), 0.7f);  // 0.5 s at speed 1
  world.SetPadButton(kDown, true);  // both: they cancel
  Step();
  EXPECT_FLOAT_EQ(Height(), 0.7f);
  world.SetPadButton(kUp, false);
  // Down alone goes from 0.7 to 0.2, and the second step would reach -0.3 but stops at 0.
  Step();
  Step();
  EXPECT_EQ(Height(), 0.0f);  // not below the ground
  // Compares only the upper 3x3 part, the orientation; row 3 is the position, which did change.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(parent->GetLocalMatrix().m[r][c], heading.m[r][c]);
  }
  world.SetPadButton(kDown, false);
}

TEST_F(QySgControllerNodeTest, SideStepsMoveRelativeToTheViewAndTurnTheParent) {
  // The direction is given in hundredths of a degree clockwise from up, so 9000 is right and 0 is
  // up.
  world.SetPadPov(9000);  // right on the pad: bit 3 (back along the right axis)
  Step();
  const QyMatrix44& local = parent->GetLocalMatrix();
  EXPECT_FLOAT_EQ(local.m[3][0], -0.5f);  // 0.5 s at the overlay's speed 1
  EXPECT_FLOAT_EQ(local.m[3][2], 0.0f);
  // It faces -x: rows (up x h), up, h.
  EXPECT_FLOAT_EQ(local.m[2][0], -1.0f);
  // With up = (0, 1, 0) and h = (-1, 0, 0), up x h is (0, 0, 1), hence the 1 in the z column of
  // row 0.
  EXPECT_FLOAT_EQ(local.m[0][2], 1.0f);
  EXPECT_FLOAT_EQ(local.m[1][1], 1.0f);
  world.SetPadPov(0);  // up: bit 0 (forward, flattened)
  Step();
  // The forward step adds 0.5 along +z, and the heading row turns from -x to +z with it.
  EXPECT_FLOAT_EQ(parent->GetLocalMatrix().m[3][2], 0.5f);
  EXPECT_FLOAT_EQ(parent->GetLocalMatrix().m[2][2], 1.0f);
  world.SetPadPov(0xFFFF);
}

}  // namespace
