/*
 * Checks a front end control that steers a particle effect and shares one loaded project among its
 * instances. ZORQyvernNodeTest puts three named particle nodes into a manager, makes controls from
 * definitions and reads back what Update and OnLayerVisible did to the nodes' matrices, flags and
 * colour. The shared project is static state that can outlive a control, so it is released before
 * the next test runs. ZORQyvernNodeCursorTest instead builds a whole application, because the
 * force point takes its position from that application's mouse controller.
 */
#include "game/frontend/ZORQyvernNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORPlatformPC.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/RecordingApplicationParts.h"

namespace {

class ZORQyvernNodeTest : public ::testing::Test {
 protected:
  ZORQyvernNodeTest() { gui.SetSoundCallback(&sounds); }
  // The shared project is static, so without the release the next test could start with it loaded.
  // The nodes leave the manager while both it and m_nodes still exist. The callback is cleared
  // because sounds is declared after gui and is therefore destroyed first, which would leave gui
  // with a dangling pointer.
  ~ZORQyvernNodeTest() override {
    ZORQyvernNode::ReleaseSharedProject();
    for (QyNodePtr& node : m_nodes) particles.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    gui.SetSoundCallback(nullptr);
  }

  // Makes a node, names it and hands it to the manager; m_nodes records it so that the destructor
  // can take it out again.
  template <class Node>
  Node* Particle(const char* name) {
    auto* node = new Node;
    node->SetName(name);
    m_nodes.emplace_back(node);
    particles.AppendSgNode(node);
    return node;
  }
  // The smoke's three nodes.
  void AddSmoke() {
    system = Particle<QySgParticleSystemNode>(ZORQyvernNode::kSystemName);
    force = Particle<QySgParticleForcePointNode>(ZORQyvernNode::kForcePointName);
    type = Particle<QySgParticleNodeBase>(ZORQyvernNode::kParticleDefName);
  }
  // The project file as the GUI's files and the engine's packs hold it.
  void AddProjectFile() {
    files.Add(ZORQyvernNode::kProjectFile, "");
    world.AddFile("Data\\Global\\UI\\FE_Scene_smoke.Qvp",
                  ProjectDocument(ProjectElement("DeTJPM:TJDN", TextElement("Name", "Smoke"))));
  }
  std::unique_ptr<ZORQyvernNode> Make(const char* name, float x, float y, float w, float h) {
    const Gui::ControlDef definition(&gui, name, "ZORQyvernNode", x, y, w, h);
    auto control = std::make_unique<ZORQyvernNode>(definition);
    control->RegisterMembers(definition);
    return control;
  }
  // Row 3 of the local matrix holds the translation, with axis 0 as x and 1 as y. The node must
  // really be a QySgNode, as the cast is unchecked.
  static float Translation(QyNodeBase* node, int axis) {
    return static_cast<QySgNode*>(node)->GetLocalMatrix().m[3][axis];
  }

  ProjectTestWorld world;
  QyParticleManager particles;
  MemoryGuiFiles files;
  Gui::Gui gui;
  RecordingSoundCallback sounds;
  QySgParticleSystemNode* system = nullptr;
  QySgParticleForcePointNode* force = nullptr;
  QySgParticleNodeBase* type = nullptr;

 private:
  std::vector<QyNodePtr> m_nodes;
};

// No project file and no particle nodes exist here, so each lookup comes back null and Update,
// Render and OnLayerVisible must cope with that.
TEST_F(ZORQyvernNodeTest, WithoutTheProjectFileNothingIsDrawnHoverStillSoundsAndDestructionIsSafe) {
  std::unique_ptr<ZORQyvernNode> control = Make("smoke", 0, 0, 100, 100);
  EXPECT_EQ(ZORQyvernNode::GetSharedProject(), nullptr);
  EXPECT_EQ(control->GetParticleSystem(), nullptr);
  EXPECT_EQ(control->GetForcePoint(), nullptr);
  EXPECT_EQ(control->GetParticleDef(), nullptr);
  control->Update(0.1f);
  control->Render();
  control->OnLayerVisible(true);
  control->OnHoverStart();
  control->OnHoverStop();
  control->OnPressSound();
  // Two entries for three calls: OnPressSound adds none.
  EXPECT_EQ(sounds.sounds, (std::vector<std::string>{"play menu_smoke:0", "stop menu_smoke:0"}));
  control.reset();
  ZORQyvernNode::ReleaseSharedProject();
  EXPECT_EQ(ZORQyvernNode::GetSharedProject(), nullptr);
}

TEST_F(ZORQyvernNodeTest, TheSmokeFollowsTheControlsCentreAndFadesWithItsAlpha) {
  AddSmoke();
  // The centre is 100 + 201 / 2 = 200 in whole numbers and 50 + 60 / 2 = 80; the doubled reference
  // size turns these into 400 and 160.
  std::unique_ptr<ZORQyvernNode> control = Make("smoke", 100, 50, 201, 60);
  EXPECT_EQ(control->GetParticleSystem(), system);
  EXPECT_EQ(control->GetForcePoint(), force);
  EXPECT_EQ(control->GetParticleDef(), type);
  type->SetColourMul(QyfRGBA(0.2f, 0.4f, 0.6f, 1.0f));
  gui.SetReferenceSize(2048, 1536);  // twice the layout
  control->SetDisabled(true);
  control->Update(0.0f);
  EXPECT_EQ(Translation(system, 0), 400.0f) << "integer centre 200 x 2";
  EXPECT_EQ(Translation(system, 1), 160.0f);
  const QyfRGBA faded = type->GetColourMul();
  EXPECT_EQ(faded.a, 0.5f) << "alpha 1, halved while disabled";
  EXPECT_EQ(faded.r, 0.2f);
  EXPECT_EQ(faded.b, 0.6f);
  control->SetDisabled(false);
  control->SetAlpha(0.25f);
  control->Update(0.0f);
  EXPECT_EQ(type->GetColourMul().a, 0.25f);
}

TEST_F(ZORQyvernNodeTest, HidingTheLayerSwitchesTheSystemOffAndShowingResetsAndEnablesIt) {
  AddSmoke();
  std::unique_ptr<ZORQyvernNode> control = Make("smoke", 10, 20, 40, 60);
  const std::uint32_t others = QY_BASEFLAG_SHOWN | QY_BASEFLAG_ACTIVEUPDATE;
  const std::uint32_t on = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER;
  // What a reset restores.
  system->SetBaseFlags(others | on);
  system->CommitBaseFlags();
  system->SetAccumulatedTime(3.0f);
  // Hiding also resets: the time goes from 3 to 0 and the node moves to the centre, 10 + 40 / 2 =
  // 30 and 20 + 60 / 2 = 50.
  control->OnLayerVisible(false);
  EXPECT_EQ(system->GetBaseFlags() & (others | on), others | QY_BASEFLAG_ACTIVERENDER)
      << "only the enabled bit goes";
  EXPECT_EQ(system->GetAccumulatedTime(), 0.0f);
  EXPECT_EQ(Translation(system, 0), 30.0f) << "placed at the control";
  EXPECT_EQ(Translation(system, 1), 50.0f);
  // The committed flags now lack both bits of `on`, so finding them set afterwards proves that
  // showing sets them itself and doesn't rely on the reset.
  system->SetBaseFlags(others);
  system->CommitBaseFlags();
  system->SetAccumulatedTime(2.0f);
  control->OnLayerVisible(true);
  EXPECT_EQ(system->GetBaseFlags() & (others | on), others | on);
  EXPECT_EQ(system->GetAccumulatedTime(), 0.0f);
}

TEST_F(ZORQyvernNodeTest, TheSharedProjectIsLoadedOnceAndUnloadedOnceByTheFirstControlDestroyed) {
  AddProjectFile();
  std::unique_ptr<ZORQyvernNode> first = Make("smoke1", 0, 0, 10, 10);
  QyNodeBase* project = ZORQyvernNode::GetSharedProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(world.projects.FindDefByName(ZORQyvernNode::kProjectFile).Get(), project);
  std::unique_ptr<ZORQyvernNode> second = Make("smoke2", 0, 0, 10, 10);
  EXPECT_EQ(ZORQyvernNode::GetSharedProject(), project) << "not loaded again";

  // Controls are not counted: the first one to go unloads the project although the second is still
  // alive.
  first.reset();
  EXPECT_EQ(ZORQyvernNode::GetSharedProject(), nullptr);
  EXPECT_EQ(world.projects.FindDefByName(ZORQyvernNode::kProjectFile).Get(), nullptr) << "detached";
  second.reset();  // nothing left to detach
  ZORQyvernNode::ReleaseSharedProject();

  std::unique_ptr<ZORQyvernNode> third = Make("smoke3", 0, 0, 10, 10);
  EXPECT_NE(ZORQyvernNode::GetSharedProject(), nullptr) << "a later control loads it again";
  ZORQyvernNode::ReleaseSharedProject();
  EXPECT_EQ(ZORQyvernNode::GetSharedProject(), nullptr);
  third.reset();
}

// In the running game the force point follows the mouse controller's
// position in window pixels.
class ZORQyvernNodeCursorTest : public ::testing::Test {
 protected:
  ZORQyvernNodeCursorTest() : platform(&engine.Platform(), "", 1), application(&platform, &parts) {}
  ~ZORQyvernNodeCursorTest() override {
    // force is still null if the test stopped at its first assertion, in which case Find returned
    // null and must not be used.
    if (force) QyParticleManager::Find()->RemoveSgNode(force);
  }

  HeadlessEngine engine;
  RecordingApplicationParts parts;
  ZORPlatformPC platform;
  ZORApplicationPC application;
  QySgParticleForcePointNode* force = nullptr;
  QyNodePtr held;
};

TEST_F(ZORQyvernNodeCursorTest, TheForcePointFollowsTheMouse) {
  ASSERT_NE(QyParticleManager::Find(), nullptr);
  force = new QySgParticleForcePointNode;
  held.Reset(force);
  force->SetName(ZORQyvernNode::kForcePointName);
  QyParticleManager::Find()->AppendSgNode(force);
  const Gui::ControlDef definition(application.GetGui(), "smoke", "ZORQyvernNode", 0, 0, 10, 10);
  ZORQyvernNode control(definition);
  control.RegisterMembers(definition);
  ASSERT_EQ(control.GetForcePoint(), force);
  application.GetInputController()->GetMouseController()->SetState(300, 400, 0, 0);
  // Update reads the mouse state, so the state must be set first; 300 and 400 arrive unscaled.
  control.Update(0.0f);
  EXPECT_EQ(force->GetLocalMatrix().m[3][0], 300.0f);
  EXPECT_EQ(force->GetLocalMatrix().m[3][1], 400.0f);
  // This fixture's destructor doesn't release the static project, so the test does it.
  ZORQyvernNode::ReleaseSharedProject();
}

}  // namespace
