/*
 * Checks the shared state a scene sets around the drawing of its children: the current scene, the
 * fog stack, the active lights and the portal pass. Since that state is undone when the scene has
 * drawn, a Probe child records it from inside the draw, and the test compares the record with what
 * remains afterwards. Further cases cover skipped scenes, destruction and the update walk.
 * SceneWorld supplies the managers, and the fixture's holds keep the nodes readable to the end.
 */
#include "engine/scene/QySgSceneNode.h"

#include <gtest/gtest.h>

#include "engine/core/QySharedRenderState.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SceneWorld.h"

namespace {

// A node needs all of these bits to draw: clearing 0x200 alone makes a scene skip its children.
constexpr std::uint32_t kWindowMask = 0x281;

// A child that notes, while it draws, the current scene, the top of the fog
// stack and the active light count; `popFog` makes it empty the fog stack.
class Probe : public QySgNode {
 public:
  void Render() override {
    ++draws;
    scene = QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Get();
    QyLightManager* lights = QyLightManager::Find();
    // Used without a null check, so a probe may draw only while a light manager exists; the
    // fixture's world provides one.
    fog = lights->GetTopFog();
    lightCount = lights->GetActiveLightCount();
    // Pops after the samples are taken, so they still show what the scene had set up.
    if (popFog) lights->PopFog();
  }
  int draws = 0;
  QyNodeBase* scene = nullptr;
  const QyFogBlock* fog = nullptr;
  std::uint32_t lightCount = 0;
  bool popFog = false;
};

class QySgSceneNodeTest : public ::testing::Test {
 protected:
  QySgSceneNode* NewScene(float fogFar) {
    holds.push_back(world.scenes.CreateScene());
    auto* scene = static_cast<QySgSceneNode*>(holds.back().Get());
    // The far distance also switches the fog: only a value above 0 makes the scene push its fog
    // block.
    scene->GetFog().m_fFar = fogFar;
    scene->SetBaseFlags(scene->GetBaseFlags() | kWindowMask);
    return scene;
  }
  Probe* NewProbe(QySgNode* parent) {
    auto* probe = new Probe;
    // The test's own reference keeps the probe readable even after its parent lets it go.
    holds.emplace_back(probe);
    probe->SetBaseFlags(probe->GetBaseFlags() | kWindowMask);
    parent->AddChild(probe);
    return probe;
  }

  // Declared before holds and therefore destroyed after it, so the held nodes are released while
  // the managers still exist.
  SceneWorld world;
  std::vector<QyNodePtr> holds;
};

TEST_F(QySgSceneNodeTest, TwoScenesInOneWindowEachSetTheirOwnSceneAndFog) {
  QySgSceneNode* foggy = NewScene(50.0f);
  QySgSceneNode* clear = NewScene(-1.0f);
  Probe* first = NewProbe(foggy);
  Probe* second = NewProbe(clear);
  QySgWindowBaseNode* window = world.windows.FindWindow("QyDefaultWindow");
  window->AddSceneRoot(foggy);
  window->AddSceneRoot(clear);
  // Starts at 1 because root 0 is the window's standing scene, which would add a portal pass of
  // its own.
  for (std::uint32_t i = 1; i < window->GetSceneRoots().GetCount(); ++i) {
    static_cast<QySgNode*>(window->GetSceneRoots()[i].Get())->RenderTree(kWindowMask);
  }
  EXPECT_EQ(first->scene, foggy);
  EXPECT_EQ(first->fog, &foggy->GetFog());
  EXPECT_EQ(second->scene, clear);
  EXPECT_EQ(second->fog, nullptr);  // the first scene's fog is gone
  EXPECT_EQ(QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Get(), nullptr);
  EXPECT_EQ(world.lights.GetFogStackSize(), 0u);
  // The portal pass ran for each with the active camera (the debug camera).
  ASSERT_EQ(world.portals.passes.size(), 2u);
  EXPECT_EQ(world.portals.passes[1].first, clear);
  EXPECT_EQ(world.portals.passes[1].second, world.cameras.GetActiveCamera());
}

TEST_F(QySgSceneNodeTest, FogIsPushedOnlyWhileFogFarIsPositiveAndNeverPoppedFromAnEmptyStack) {
  // The 0 is the boundary case and must count as no fog.
  for (const float fogFar : {-1.0f, 0.0f, 10.0f}) {
    QySgSceneNode* scene = NewScene(fogFar);
    Probe* probe = NewProbe(scene);
    scene->RenderTree(kWindowMask);
    EXPECT_EQ(probe->fog, fogFar > 0.0f ? &scene->GetFog() : nullptr) << fogFar;
    EXPECT_EQ(world.lights.GetFogStackSize(), 0u) << fogFar;
  }
  // A child that empties the stack leaves the scene nothing to pop, and the
  // lights are still restored.
  QySgSceneNode* scene = NewScene(10.0f);
  // A plain node will do as a light, since only the number of active lights is looked at.
  auto* light = new QySgNode;
  holds.emplace_back(light);
  scene->GetLights().Add(light);
  Probe* probe = NewProbe(scene);
  // The scene pushed one block, so the probe's single pop empties the stack before the scene comes
  // to its own pop.
  probe->popFog = true;
  scene->RenderTree(kWindowMask);
  EXPECT_EQ(probe->lightCount, 1u);
  EXPECT_EQ(world.lights.GetActiveLightCount(), 0u);
  EXPECT_EQ(world.lights.GetFogStackSize(), 0u);
}

TEST_F(QySgSceneNodeTest, WarmFramesWithFogLightsAndAPortalPassAllocateNothing) {
  QySgSceneNode* scene = NewScene(10.0f);
  auto* light = new QySgNode;
  holds.emplace_back(light);
  scene->GetLights().Add(light);
  Probe* probe = NewProbe(scene);
  // The recording portal manager's list is made once, before counting.
  world.portals.passes.reserve(8);
  // An uncounted first draw lets the lists reach their working size.
  scene->RenderTree(kWindowMask);
  world.portals.passes.clear();
  AllocationCountScope scope;
  for (int frame = 0; frame < 3; ++frame) {
    scene->RenderTree(kWindowMask);
    // Clearing keeps the vector's capacity, so recording the next pass needs no allocation.
    world.portals.passes.clear();
  }
  EXPECT_EQ(scope.Count(), 0u);
  // One warming draw and three counted ones.
  EXPECT_EQ(probe->draws, 4);
  EXPECT_EQ(probe->fog, &scene->GetFog());
  EXPECT_EQ(probe->lightCount, 1u);
  EXPECT_EQ(world.lights.GetFogStackSize(), 0u);
}

TEST_F(QySgSceneNodeTest, SuppressedOrMaskSkippedScenesDrawNothing) {
  QySgSceneNode* scene = NewScene(10.0f);
  Probe* probe = NewProbe(scene);
  QySgSceneNode* before = NewScene(-1.0f);
  // A known scene is put in place first, so that an untouched pointer can be told from one that
  // was set and then cleared to null.
  QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Reset(before);

  QySceneGraphManager::ToggleSceneTreeDrawing();
  scene->RenderTree(kWindowMask);
  // The switch is shared state, so the second toggle turns drawing back on for the rest of the
  // test and for later ones.
  QySceneGraphManager::ToggleSceneTreeDrawing();
  EXPECT_EQ(probe->draws, 0);
  EXPECT_TRUE(world.portals.passes.empty());
  EXPECT_EQ(QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Get(), before);  // unchanged

  // A mask the scene does not hold: it becomes the current scene, nothing more.
  scene->SetBaseFlags(scene->GetBaseFlags() & ~0x200u);
  scene->RenderTree(kWindowMask);
  EXPECT_EQ(probe->draws, 0);
  EXPECT_TRUE(world.portals.passes.empty());
  EXPECT_EQ(QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Get(), scene);
  // The masked draw left the scene in the shared state, so it is let go here and does not reach
  // the next test.
  QySceneGraphManager::GetRenderState().m_ptrCurrentScene.Release();
}

TEST_F(QySgSceneNodeTest, TheWindowsVisibilityCameraDecidesThePortalPass) {
  QySgSceneNode* scene = NewScene(-1.0f);
  auto* window = static_cast<QySgWindowNode*>(world.windows.FindWindow("QyPreviewWindow"));
  QySgCameraNode* camera = world.cameras.CreateCamera();
  window->SetVisibilityCamera(camera);
  // The scene finds the visibility camera through the current window, so without this call the
  // pass would not use it.
  world.windows.SetCurrentWindow(window);
  scene->RenderTree(kWindowMask);
  // Both settings are undone before the assertions, because a failing ASSERT leaves the test at
  // once.
  world.windows.SetCurrentWindow(nullptr);
  window->SetVisibilityCamera(nullptr);
  ASSERT_EQ(world.portals.passes.size(), 1u);
  EXPECT_EQ(world.portals.passes[0].second, camera);
}

TEST_F(QySgSceneNodeTest, ADestroyedSceneLeavesItsWindowsFirst) {
  QySgSceneNode* scene = NewScene(-1.0f);
  NewProbe(scene);
  QySgWindowBaseNode* main = world.windows.FindWindow("QyDefaultWindow");
  QySgWindowBaseNode* preview = world.windows.FindWindow("QyPreviewWindow");
  // Rooted in two windows, so that leaving just one of them would be noticed.
  main->AddSceneRoot(scene);
  preview->AddSceneRoot(scene);
  scene->Destroy(1);
  for (QySgWindowBaseNode* window : {main, preview}) {
    ASSERT_EQ(window->GetSceneRoots().GetCount(), 1u);  // its standing scene only
    EXPECT_NE(window->GetSceneRoots()[0].Get(), scene);
  }
  EXPECT_EQ(scene->GetFirstChild(), nullptr);
}

TEST_F(QySgSceneNodeTest, TheUpdateWalkSkipsHooksAndQueuesAndGoesOnToSiblings) {
  QySgSceneNode* scene = NewScene(-1.0f);
  QySgSceneNode* sibling = NewScene(-1.0f);
  QyNodePtr parent(new QySgNode);
  static_cast<QySgNode*>(parent.Get())->AddChild(scene);
  static_cast<QySgNode*>(parent.Get())->AddChild(sibling);
  // Each scene lists itself as a light to serve as a marker: an update empties the list, so the
  // count tells whether one ran.
  scene->GetLights().Add(scene);
  scene->SetBaseFlags(0);  // fails every mask
  sibling->GetLights().Add(sibling);
  // Called on the first child alone; the walk itself has to move on to the sibling.
  scene->UpdateTree(0x100);
  EXPECT_EQ(scene->GetLights().GetCount(), 1u);    // skipped
  EXPECT_EQ(sibling->GetLights().GetCount(), 0u);  // updated: its lists emptied
  EXPECT_EQ(sibling->GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE, 0u);
  // No update emptied this list, so the scene's entry for itself is removed by hand before it is
  // destroyed.
  scene->GetLights().RemoveSwap(scene);
  scene->Destroy(0);
  sibling->Destroy(0);
}

}  // namespace
