/*
 * Renders small node trees and checks what a drawn node puts on the fog, light and projector
 * stacks for its subtree, and that nothing remains afterwards. `Probe` children record the stacks
 * at the moment they draw, since the stacks are empty again once `RenderTree` returns. Nodes are
 * made through `Hold`, which keeps them alive and gives them the flags the walk asks for.
 */
#include "engine/draw/QySgRenderNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "tests/support/SceneWorld.h"

namespace {

// Set on every held node and also passed to `RenderTree`, so that the walk accepts the nodes.
constexpr std::uint32_t kMask = 0x281;

// A child that notes, while it draws, the top of the fog stack and the
// sizes of the three stacks.
class Probe : public QySgNode {
 public:
  void Render() override {
    QyLightManager* lights = QyLightManager::Find();
    // Only the pointer is kept. It leads to the entry inside the node that pushed the fog, so it
    // can still be read after the walk while that node lives.
    fog = lights->GetTopFog();
    fogs = lights->GetFogStackSize();
    activeLights = lights->GetActiveLightCount();
    projectors = QyProjectorManager::Find()->GetActiveProjectorCount();
  }
  const QyFogBlock* fog = nullptr;
  std::uint32_t fogs = 0;
  std::uint32_t activeLights = 0;
  std::uint32_t projectors = 0;
};

class QySgRenderNodeTest : public ::testing::Test {
 protected:
  // The trees hold their nodes both ways: detaching each root lets them go.
  ~QySgRenderNodeTest() override {
    for (QyNodePtr& held : holds) {
      auto* node = static_cast<QySgNode*>(held.Get());
      // A node with a parent is left alone, as it goes with its tree; only roots need detaching.
      if (!node->GetParent()) node->Detach();
    }
  }
  template <typename T>
  T* Hold(T* node, QySgNode* parent) {
    // The handle is stored before the node joins a parent, so the node is owned from the start.
    holds.emplace_back(node);
    node->SetBaseFlags(node->GetBaseFlags() | kMask);
    if (parent) parent->AddChild(node);
    return node;
  }
  QySgNode* Enabled(bool enabled) {
    auto* node = Hold(new QySgNode, nullptr);
    // `Hold` has just set the mask bits, so the enabled bit is cleared after it.
    if (!enabled) node->SetBaseFlags(node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
    return node;
  }

  // Declared before `holds`, so the managers outlive the nodes held there.
  SceneWorld world;
  std::vector<QyNodePtr> holds;
};

TEST_F(QySgRenderNodeTest, ScopingLeavesTheFogLightAndProjectorStacksAsFound) {
  auto* outer = Hold(new QySgRenderNode, nullptr);
  auto* inner = Hold(new QySgRenderNode, outer);
  auto* probe = Hold(new Probe, inner);
  auto* after = Hold(new Probe, outer);
  outer->GetRenderParams().m_fFogFar = 50.0f;
  outer->GetRenderParams().m_fFogNear = 5.0f;
  outer->GetRenderParams().m_vFogColour = QyVector4(0.1f, 0.2f, 0.3f, 0.4f);
  inner->GetRenderParams().m_fFogFar = 0.0f;  // no fog of its own
  outer->GetLights().Add(Enabled(true));
  inner->GetLights().Add(Enabled(true));
  inner->GetLights().Add(Enabled(false));
  outer->GetProjectors().Add(Enabled(true));
  inner->GetProjectors().Add(Enabled(false));
  inner->GetProjectors().Add(Enabled(true));

  // The second pass would show larger counts if the first had left anything behind.
  for (int frame = 0; frame < 2; ++frame) {
    outer->RenderTree(kMask);
    // The inner node has FogFar 0 and pushes nothing, so its probe sees the outer node's fog as
    // the single entry.
    EXPECT_EQ(probe->fogs, 1u);
    ASSERT_NE(probe->fog, nullptr);
    EXPECT_EQ(probe->fog->m_fNear, 5.0f);
    EXPECT_EQ(probe->fog->m_afColour[2], 0.3f);
    EXPECT_EQ(probe->activeLights, 2u) << "enabled lights of both nodes";
    EXPECT_EQ(probe->projectors, 2u) << "enabled projectors of both nodes";
    EXPECT_EQ(after->activeLights, 1u) << "the inner node's lights end with its subtree";
    EXPECT_EQ(after->projectors, 1u);
    EXPECT_EQ(world.lights.GetFogStackSize(), 0u);
    EXPECT_EQ(world.lights.GetActiveLightCount(), 0u);
    EXPECT_EQ(world.projectors.GetActiveProjectorCount(), 0u);
  }
}

TEST_F(QySgRenderNodeTest, TheProjectorStackHoldsAtMost128) {
  auto* node = Hold(new QySgRenderNode, nullptr);
  auto* probe = Hold(new Probe, node);
  // Two more than the stack takes: the extra ones are dropped, and the pop must still bring the
  // count back to 0.
  for (int i = 0; i < 130; ++i) node->GetProjectors().Add(Enabled(true));
  node->RenderTree(kMask);
  EXPECT_EQ(probe->projectors, 128u);
  EXPECT_EQ(world.projectors.GetActiveProjectorCount(), 0u);
}

TEST_F(QySgRenderNodeTest, ColourAndFogAttributesBindTheRenderParameters) {
  QyAttributeList attributes;
  QyNodePtr node(new QySgRenderNode);
  auto* render = static_cast<QySgRenderNode*>(node.Get());
  render->RegisterAttributes(&attributes, nullptr);
  std::vector<std::string> names;
  const QyArray<QyAttribute*>& records = attributes.GetChildren();
  for (std::uint32_t i = 0; i < records.GetCount(); ++i) names.emplace_back(records[i]->GetName().GetText());
  const std::vector<std::string> expected = {
      "m_ColourAdd", "ColourAddR", "ColourAddG", "ColourAddB", "ColourAddA", "ColourAdd",
      "m_ColourMul", "ColourMulR", "ColourMulG", "ColourMulB", "ColourMulA", "ColourMul",
      "FogNear",     "FogFar",     "FogMin",     "FogMax",     "FogColour",  "FogColourA"};
  // Fatal, because the subtraction below would start before the first name if the list were
  // shorter than 18.
  ASSERT_GE(names.size(), expected.size());
  // Inherited attributes come first, so the node's own are the last 18.
  const std::vector<std::string> own(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end());
  EXPECT_EQ(own, expected);
  const QyAttribute* hidden = records[static_cast<std::uint32_t>(names.size() - expected.size())];
  EXPECT_EQ(hidden->GetType() & 0xFF0000u, 0x20000u) << "the whole colour is hidden from the editor";
  // The records are deleted while the node they point into is alive; `node` is declared after the
  // list and is destroyed before it.
  attributes.DeleteChildren();
}

}  // namespace
