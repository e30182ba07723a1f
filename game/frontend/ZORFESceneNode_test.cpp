/*
 * Puts nodes into the area and particle managers, runs the control's update and reads back which
 * nodes took its alpha. The first two tests look at the stored colour multipliers, with decoys
 * that have a similar tag, name or type. The last one renders a real particle and reads the alpha
 * from its vertex colours, so the whole way from the control to the drawn flame is covered.
 */
#include "game/frontend/ZORFESceneNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyAreaManager.h"
#include "gui/ControlDef.h"
#include "gui/Gui.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ProjectTestWorld.h"

namespace {

class ZORFESceneNodeTest : public ::testing::Test {
 protected:
  // Takes the nodes out while the managers and the pointers that hold the nodes are all still
  // alive: a destructor's body runs before its members are destroyed.
  ~ZORFESceneNodeTest() override {
    for (QyNodePtr& node : m_areaNodes) world.areas.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    for (QyNodePtr& node : m_particleNodes) particles.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
  }

  // An area node whose definition is tagged `tag` (none for null).
  QySgRenderNode* Area(const char* tag) {
    auto* node = new QySgRenderNode;
    m_areaNodes.emplace_back(node);
    if (tag) {
      QyNodePtr definition(new QyDefNode);
      definition->SetSecondName(tag);
      node->SetDefinition(static_cast<QyDefNode*>(definition.Get()));
    }
    world.areas.AppendSgNode(node);
    return node;
  }
  // The node class is a parameter, so that a flame's name can also be given to a node that is no
  // particle system.
  template <class Node>
  Node* Particle(const char* name) {
    auto* node = new Node;
    node->SetName(name);
    m_particleNodes.emplace_back(node);
    particles.AppendSgNode(node);
    return node;
  }
  // The control is made without the factory, so RegisterMembers is called here, with the same
  // definition, before a test uses it.
  std::unique_ptr<ZORFESceneNode> Make() {
    const Gui::ControlDef definition(&gui, "scene", "ZORFESceneNode", 0, 0, 0, 0);
    auto control = std::make_unique<ZORFESceneNode>(definition);
    control->RegisterMembers(definition);
    return control;
  }
  static float Alpha(const QySgRenderNode* node) { return node->GetRenderParams().m_ColourMul.w; }

  ProjectTestWorld world;
  QyParticleManager particles;
  Gui::Gui gui;

 private:
  std::vector<QyNodePtr> m_areaNodes;
  std::vector<QyNodePtr> m_particleNodes;
};

TEST_F(ZORFESceneNodeTest, TheFirstTaggedSceneAndTheFlamesThatExistTakeTheControlsAlpha) {
  // The control finds its managers through Find, so these must be the fixture's own, or the
  // updates would write to other nodes than the ones checked.
  ASSERT_EQ(QyParticleManager::Find(), &particles);
  ASSERT_EQ(QyAreaManager::Find(), &world.areas);
  // The order counts: the untagged node and the one with the longer tag come before the real scene
  // and must be passed over, while the second "fe_scene" comes after it and must not be reached.
  QySgRenderNode* untagged = Area(nullptr);
  QySgRenderNode* other = Area("fe_scene_camera");
  QySgRenderNode* scene = Area("fe_scene");
  QySgRenderNode* second = Area("fe_scene");
  auto* flame = Particle<QySgParticleSystemNode>("FEFlameParticle:0");
  // Neither this name nor the one ending in ":2" is among the six flame names, although both look
  // close.
  auto* sparks = Particle<QySgParticleSystemNode>("FESparkParticle:1");
  auto* stray = Particle<QySgParticleSystemNode>("FEFlameSparkParticle:2");
  auto* smoke = Particle<QySgParticleSystemNode>("feflamesmokeparticle:1");
  Particle<QySgNode>("FEFlameParticle:1");  // not a particle system: left alone

  std::unique_ptr<ZORFESceneNode> control = Make();
  EXPECT_FALSE(control->IsInteractive());
  struct Case {
    float alpha;
    bool disabled;
    // Disabling halves the alpha, so 1.0 becomes 0.5 and 0.0 stays 0.0. These values are exact in
    // a float, which allows plain equality.
    float expected;
  } cases[] = {{1.0f, false, 1.0f}, {0.5f, false, 0.5f}, {1.0f, true, 0.5f}, {0.0f, true, 0.0f}};
  for (const Case& c : cases) {
    control->SetAlpha(c.alpha);
    control->SetDisabled(c.disabled);
    control->Update(0.0f);
    EXPECT_EQ(Alpha(scene), c.expected);
    EXPECT_EQ(flame->GetColourMul().a, c.expected);
    EXPECT_EQ(smoke->GetColourMul().a, c.expected) << "names match ignoring case";
    EXPECT_EQ(flame->GetColourMul().r, 1.0f) << "only the alpha is written";
  }
  // The last case wrote 0.0, so a node still at 1.0 was not touched by it.
  EXPECT_EQ(Alpha(untagged), 1.0f);
  EXPECT_EQ(Alpha(other), 1.0f);
  EXPECT_EQ(Alpha(second), 1.0f) << "only the first tagged node";
  EXPECT_EQ(sparks->GetColourMul().a, 1.0f);
  EXPECT_EQ(stray->GetColourMul().a, 1.0f);
}

// The first update has nothing to write to and must simply return. The scene node is added only
// afterwards, so a control that searched once and remembered the failure would miss it.
TEST_F(ZORFESceneNodeTest, WithoutASceneOrFlamesTheUpdateDoesNothing) {
  std::unique_ptr<ZORFESceneNode> control = Make();
  control->SetAlpha(0.25f);
  control->Update(0.1f);
  QySgRenderNode* late = Area("fe_scene");
  control->Update(0.1f);
  EXPECT_EQ(Alpha(late), 0.25f) << "found again every update";
}

// The front end's flames fade with the control on screen: a drawn flame
// particle's alpha follows the control's.
class ZORFESceneNodeFlameTest : public ParticleWorld {};

// At full alpha the particle is drawn with 0x80, and the control scales that: 0x80 x 0.5 = 0x40
// and 0x80 x 0.25 = 0x20. The cases end by going up from 0 to 0.25, which shows that a flame faded
// out entirely can come back.
TEST_F(ZORFESceneNodeFlameTest, TheDrawnFlamesFadeWithTheControl) {
  ParticleScene& flame = Build(EmitterKind::Generic, 1, [](ParticleScene& made) {
    made.TypeDef()->m_fMinLife = made.TypeDef()->m_fMaxLife = -1.0f;
  });
  // The update looks the system up by name, so it needs one of the flame names before the first
  // update.
  flame.System()->SetName("FEFlameParticle:0");
  flame.Emitter()->Spawn(1);
  Gui::Gui gui;
  const Gui::ControlDef definition(&gui, "scene", "ZORFESceneNode", 0, 0, 0, 0);
  ZORFESceneNode control(definition);
  control.RegisterMembers(definition);
  const struct {
    float alpha;
    std::uint32_t drawn;
  } cases[] = {{1.0f, 0x80u}, {0.5f, 0x40u}, {0.0f, 0u}, {0.25f, 0x20u}};
  for (const auto& c : cases) {
    control.SetAlpha(c.alpha);
    control.Update(0.0f);
    QyPrimManager* prims = QyPrimManager::Find();
    // Begins anew for each case, so that batch 0 holds the colours of this case's render.
    prims->BeginWindow();
    flame.System()->Render();
    ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
    // The top byte of the packed vertex colour is its alpha.
    EXPECT_EQ(prims->GetOpenBatch(0).GetChunk()->Colours()[0] >> 24, c.drawn) << c.alpha;
  }
}

}  // namespace
