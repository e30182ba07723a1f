/*
 * A light is placed at the bottom of a small tree whose ancestors are each of a different kind, so
 * each scope setting has exactly one right answer. The tests change the definition's flags, call
 * Update or a debug method directly, and read the result from the light, the nodes' light lists or
 * the recording debug targets. No update walk runs, so what the walk would normally reset between
 * frames is reset by hand.
 */
#include "engine/scene/QySgLightNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// A light "Set|Lights|LGHT_lamp" at (1, 2, 3) under a plain transform node,
// under a render node, under an area, under a root node.
class QySgLightNodeTest : public ::testing::Test {
 protected:
  // The nodes are linked from the root down before the light is instanced under the plain node,
  // since the scope searches climb this chain.
  QySgLightNodeTest() {
    for (QyNodePtr* node : {&root, &area, &render, &plain}) {
      if (node == &root) node->Reset(new QySgNode);
      if (node == &area) node->Reset(new QySgAreaNode);
      if (node == &render) node->Reset(new QySgRenderNode);
      if (node == &plain) node->Reset(new QySgTransformNode);
    }
    Sg(root).AddChild(&Sg(area));
    Sg(area).AddChild(&Sg(render));
    Sg(render).AddChild(&Sg(plain));
    definition.Reset(new QyDefLightNode);
    Def().SetName("Set|Lights|LGHT_lamp");
    QyMatrix44 at;
    at.m[3][0] = 1, at.m[3][1] = 2, at.m[3][2] = 3;
    Def().SetMatrix(at);
    Def().SetColour(0.5f, 1.0f, 1.5f, 1.0f);
    Def().CreateInstance(made, 0, nullptr, &Sg(plain));
    light = static_cast<QySgLightNode*>(made.Get());
    // Computes the world matrix at once, so the bounds and label tests can read the position (1,
    // 2, 3).
    light->UpdateWorldMatrix();
  }
  ~QySgLightNodeTest() override {
    light->Detach();
    Def().Detach();
    for (QyNodePtr* node : {&plain, &render, &area, &root}) Sg(*node).Detach();
  }
  static QySgNode& Sg(QyNodePtr& node) { return *static_cast<QySgNode*>(node.Get()); }
  QyDefLightNode& Def() { return *static_cast<QyDefLightNode*>(definition.Get()); }
  // Replaces just the two scope bits and keeps the definition's other flags.
  void SetScope(std::uint32_t scope) {
    Def().SetFlags((Def().GetFlags() & ~(QY_LIGHTFLAG_SCOPE_LOCAL | QY_LIGHTFLAG_SCOPE_PARENT_AREA)) | scope);
  }

  QyNodePtr root, area, render, plain, definition, made;
  QySgLightNode* light = nullptr;
};

// With both scope flags set, the render node is expected, which fixes the priority of the local
// scope.
TEST_F(QySgLightNodeTest, EachScopeFindsItsNode) {
  ASSERT_EQ(light->GetParent(), &Sg(plain));
  const struct {
    std::uint32_t scope;
    QyNodePtr* node;
  } cases[] = {
      {QY_LIGHTFLAG_SCOPE_LOCAL, &render},  // the nearest render node, not the plain parent
      {QY_LIGHTFLAG_SCOPE_PARENT_AREA, &area},
      {QY_LIGHTFLAG_SCOPE_LOCAL | QY_LIGHTFLAG_SCOPE_PARENT_AREA, &render},
      {0, &root},
  };
  for (const auto& c : cases) {
    SetScope(c.scope);
    for (QyNodePtr* node : {&root, &area, &render, &plain}) {
      // Stale entries are removed from every node first; otherwise a light left over from the case
      // before would count as joined.
      QyArray<QySgNode*>& list = Sg(*node).GetLights();
      while (!list.IsEmpty()) list.RemoveSwap(list[0]);
    }
    light->Update();
    // Checking all four nodes shows that the light joined the expected one and also that it joined
    // no other.
    for (QyNodePtr* node : {&root, &area, &render, &plain}) {
      const bool joined = Sg(*node).GetLights().GetCount() == 1;
      EXPECT_EQ(joined, node == c.node) << c.scope;
    }
  }
  // Without the ancestor its scope names, the light joins nothing.
  light->Destroy(0);
  // The light now sits directly under the root, with neither a render node nor an area above it,
  // so both narrow scopes must give null rather than the root.
  Sg(root).AddChild(light);
  SetScope(QY_LIGHTFLAG_SCOPE_LOCAL);
  EXPECT_EQ(light->FindScopeNode(), nullptr);
  SetScope(QY_LIGHTFLAG_SCOPE_PARENT_AREA);
  EXPECT_EQ(light->FindScopeNode(), nullptr);
  SetScope(0);
  EXPECT_EQ(light->FindScopeNode(), &Sg(root));
}

TEST_F(QySgLightNodeTest, TheColourIsTheDefinitionsTimesTheMultiplier) {
  // The odd starting colour proves that Update overwrites the old value. The expected red is 0.5 x
  // 2 = 1, blue 1.5 x 2 = 3 and alpha 1 x 2 = 2.
  light->SetColour(9, 9, 9, 9);
  light->SetIntensityMultiplier(2.0f);
  light->Update();
  EXPECT_EQ(light->GetColour()[0], 1.0f);
  EXPECT_EQ(light->GetColour()[2], 3.0f);
  EXPECT_EQ(light->GetColour()[3], 2.0f);
  EXPECT_EQ(light->GetSecondFlags() & QY_LIGHT_MASK_ANIMATED, 0u);

  // A channel index without an animator reads nothing.
  light->SetChannelIndex(3);
  light->Update();
  EXPECT_EQ(light->GetColour()[0], 1.0f);
}

TEST_F(QySgLightNodeTest, AnAnimatorChannelOverridesTheColourByItsFlags) {
  // Update reads the channel states of the current frame buffer index, so it is set to 0 to match
  // the states filled in below.
  QyFrameState::SetBufferIndices(0, 0);
  QyNodePtr hold(new QySgAnimatorNode);
  auto* animator = static_cast<QySgAnimatorNode*>(hold.Get());
  // Two channels are allocated: index 1 is the last valid one and index 2 the first that must be
  // ignored.
  animator->AllocateArrays(2, 0);
  light->SetAnimator(animator);
  // The component values stay the same for all cases; only the flags decide which of them reach
  // the colour.
  QyAnimChannelState& state = animator->GetChannelStates(0)[1];
  state.SetComponent(12, 0.25f);
  state.SetComponent(13, 2.0f);
  state.SetComponent(14, 3.0f);
  state.SetComponent(15, 50.0f);
  // The definition's colour is (0.5, 1, 1.5, 1); the multiplier comes last.
  const struct {
    std::int32_t channel;
    std::uint32_t flags, falloffPower;
    float multiplier;
    float colour[4];
    bool animated;
  } cases[] = {
      {1, 0x1000, 0, 1.0f, {0.25f, 1.0f, 1.5f, 1.0f}, true},
      {1, 0x2000 | 0x4000, 0, 1.0f, {0.5f, 2.0f, 3.0f, 1.0f}, true},
      {1, 0x8000, 1, 1.0f, {0.25f, 0.5f, 0.75f, 0.5f}, true},                 // 50 / 100^1
      {1, 0x1000 | 0x8000, 2, 2.0f, {0.0025f, 0.01f, 0.015f, 0.01f}, true},   // 50 / 100^2, then x2
      {1, 0x10 | 0x800 | 0x10000, 0, 1.0f, {0.5f, 1.0f, 1.5f, 1.0f}, false},  // other flags override nothing
      {2, 0x1000, 0, 1.0f, {0.5f, 1.0f, 1.5f, 1.0f}, false},                  // past the animator's channels
      {-1, 0x1000, 0, 1.0f, {0.5f, 1.0f, 1.5f, 1.0f}, false},                 // no channel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    state.m_uiFlags = c.flags;
    light->SetChannelIndex(c.channel);
    light->SetIntensityMultiplier(c.multiplier);
    // Cleared before each update, so a flag set by one case cannot be taken for the result of the
    // next.
    light->SetSecondFlags(light->GetSecondFlags() & ~QY_LIGHT_MASK_ANIMATED);
    // The falloff power sits from bit 9 of the definition's flags. In the fourth case 50 / 100^2
    // is 0.005, so green becomes 1 x 0.005 x 2 = 0.01.
    Def().SetFlags(c.falloffPower << 9);
    light->Update();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(light->GetColour()[i], c.colour[i]) << i;
    EXPECT_EQ((light->GetSecondFlags() & QY_LIGHT_MASK_ANIMATED) != 0, c.animated);
  }
  light->SetAnimator(nullptr);
}

// The position is (1, 2, 3), so the minimum x is 1 - 1 = 0 and the maximum z is 3 + 1 = 4.
TEST_F(QySgLightNodeTest, BoundsAreAUnitBoxAroundThePosition) {
  QyBounds bounds;
  ASSERT_EQ(light->GetWorldBounds(bounds), 1);
  EXPECT_EQ(bounds.GetWorldMin().x, 0.0f);
  EXPECT_EQ(bounds.GetWorldMax().z, 4.0f);
  // A light made without a definition takes the early exit of each method.
  QyNodePtr bare(new QySgLightNode);
  auto* orphan = static_cast<QySgLightNode*>(bare.Get());
  QyBounds none;
  EXPECT_EQ(orphan->GetWorldBounds(none), 0);
  EXPECT_EQ(std::string(orphan->GetDebugText().GetText()), "QySgLightNode:\nMissing Def!:");
  orphan->Update();  // nothing without a definition
  EXPECT_EQ(orphan->FindScopeNode(), nullptr);
}

TEST_F(QySgLightNodeTest, DebugTextListsTheSwitchesAndShadowValues) {
  // The shadow radius is packed from bit 15, so the 5 placed there must come back in the text.
  Def().SetFlags(QY_LIGHTTYPE_POINT | QY_LIGHTFLAG_RUNTIME_ENTITY | QY_LIGHTFLAG_SHADOW_CAST |
                 QY_LIGHTFLAG_SCOPE_PARENT_AREA | (5u << 15));
  const std::string text = light->GetDebugText().GetText();
  EXPECT_EQ(text.rfind("QySgLightNode:\n\nLight Radius(m):", 0), 0u) << text;
  // The mean of 0.5, 1 and 1.5 is 1.
  EXPECT_NE(text.find("\nIntensity:1"), std::string::npos) << text;
  EXPECT_NE(text.find("\nAllowRayCast,RunTimeLightEntity,ShadowCast,Scope:ParentArea\nLight Colour:\nR:0.5"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nShadow Radius(m):5"), std::string::npos) << text;
  Def().SetFlags(QY_LIGHTFLAG_NO_RAY_TEST | QY_LIGHTFLAG_RUNTIME_AREA);
  const std::string plainText = light->GetDebugText().GetText();
  // Each switch after the first brings its own leading comma, so without AllowRayCast the line
  // starts with one. Having neither scope flag is reported as Global.
  EXPECT_NE(plainText.find("\n,RuntimeLightArea,Scope:Global\n"), std::string::npos) << plainText;
  EXPECT_EQ(plainText.find("Shadow"), std::string::npos) << plainText;
}

TEST_F(QySgLightNodeTest, DebugRenderDrawsByType) {
  // DebugRender finds its targets and the light manager through their Find calls, so these three
  // objects must live for the whole test.
  RecordingDebugManager debug;
  LabelRecorder labels;
  QyLightManager lights;
  light->Update();  // colour (0.5, 1, 1.5, 1): bytes (64, 128, 192, 128)
  // The first value is the discs' radius, the second their inner scale; the
  // flag draws the fill as a ring between the two.
  const struct {
    std::uint32_t type;
    bool detail;
    float radius, innerScale;
    bool innerFlag;
    std::uint32_t innerFillAlpha;
  } cases[] = {
      {QY_LIGHTTYPE_AMBIENT, false, 0.2f, 1.2f, true, 128},
      {QY_LIGHTTYPE_POINT, false, 0.2f, 1.2f, false, 128},
      {QY_LIGHTTYPE_RADIAL, false, 0.4f, 1.4f, false, 128},
      {QY_LIGHTTYPE_POINT, true, 1.0f, 1.0f, false, 0},  // radius 1 from the definition
      {QY_LIGHTTYPE_AMBIENT, true, 0.2f, 1.2f, true, 128},
  };
  for (const auto& c : cases) {
    debug.rangeSpheres.clear();
    lights.SetDetailFlags(c.detail ? 1 : 0);
    Def().SetFlags(c.type);
    light->DebugRender();
    ASSERT_EQ(debug.rangeSpheres.size(), 1u) << c.type;
    const auto& sphere = debug.rangeSpheres[0];
    EXPECT_EQ(sphere.radius, c.radius) << c.type;
    EXPECT_EQ(sphere.innerScale, c.innerScale) << c.type;
    EXPECT_EQ(sphere.innerFlag, c.innerFlag) << c.type;
    EXPECT_EQ(sphere.segments, 16);
    // Alpha is in the top byte, then red, green and blue: 0x80, 0x40, 0x80, 0xC0 are the bytes
    // 128, 64, 128, 192. The second colour keeps the lower three and may differ only in alpha.
    EXPECT_EQ(sphere.fill, 0x804080C0u);
    EXPECT_EQ(sphere.innerFill & 0x00FFFFFFu, 0x004080C0u);
    EXPECT_EQ(sphere.innerFill >> 24, c.innerFillAlpha) << c.type;
    EXPECT_EQ(sphere.centre.y, 2.0f);
  }
  ASSERT_FALSE(labels.texts.empty());
  // The first label comes from the first case, the ambient light, and shows the last part of the
  // definition's name with two decimals for each coordinate.
  EXPECT_EQ(labels.texts[0], "LightType_Ambient:(LGHT_lamp:0), 1.00, 2.00, 3.00");
  EXPECT_EQ(labels.colours[0], 0x4F7F5F5Fu);

  // A directional light: an arrow along its z axis times its sign.
  Def().SetFlags(QY_LIGHTTYPE_DIRECTIONAL);
  Def().SetDirectionSign(-1);
  debug.rangeSpheres.clear();
  light->DebugRender();
  EXPECT_TRUE(debug.rangeSpheres.empty());
  ASSERT_EQ(debug.arrows.size(), 1u);
  EXPECT_EQ(debug.arrows[0].axis, 2u);
  EXPECT_FLOAT_EQ(debug.arrows[0].size, 1.2f);
  // The light is not rotated, so the z row's diagonal is 1 and the sign turns it to -1.
  EXPECT_EQ(debug.arrows[0].matrix.m[2][2], -1.0f);

  // Spot and area lights: the label only.
  for (std::uint32_t type : {QY_LIGHTTYPE_SPOT, QY_LIGHTTYPE_AREA}) {
    Def().SetFlags(type);
    const std::size_t texts = labels.texts.size();
    light->DebugRender();
    EXPECT_EQ(labels.texts.size(), texts + 1);
  }
  // The one arrow is still that of the directional light, so neither of these types added a shape.
  EXPECT_EQ(debug.arrows.size(), 1u);
  EXPECT_TRUE(debug.rangeSpheres.empty());
}

}  // namespace
