/*
 * Checks the light manager's fog blending, its stack of active lights, its per-entity light
 * selection, its settings and the pixel-light limit it gives the shader generators. The fog, stack
 * and settings tests use a bare manager. The selection tests place lights and walls around one
 * entity, run a selection, then read the records and the packed counts it left. The number of
 * records is the frame state's draw word, so a result has to be read before something else resets
 * that word. Frame time, the global ray switch and the manager that Find answers are also shared
 * between tests, so a test that changes one of them puts it back.
 */
#include "engine/scene/QyLightManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderKey.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/LightWorld.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// Green and blue keep their initial values. Alpha is 1 so that a test can tell a copied block
// (alpha stays 1) from a blended one (Update sets alpha to 0).
QyFogBlock Fog(float nearDistance, float farDistance, float red) {
  QyFogBlock fog;
  fog.m_fNear = nearDistance;
  fog.m_fFar = farDistance;
  fog.m_fMin = 0.5f;
  fog.m_fMax = 1.0f;
  fog.m_afColour[0] = red;
  fog.m_afColour[3] = 1.0f;
  return fog;
}

class QyLightManagerTest : public ::testing::Test {
 protected:
  // The frame delta is static state, not part of the manager, so a value left behind would change
  // the blend step of later tests.
  ~QyLightManagerTest() override { QyFrameState::SetFrameDelta(0.0f); }
  QyLightManager lights;
};

TEST_F(QyLightManagerTest, FogStartsUnsetWithBlendingAndTheSwitchOn) {
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, -1.0f);
  EXPECT_EQ(lights.GetTargetFog().m_fFar, -1.0f);
  EXPECT_EQ(lights.GetFogBlending(), 1u);
  EXPECT_EQ(lights.GetEnableFog(), 1u);
  EXPECT_EQ(lights.GetFogFirstTime(), 1u);
}

TEST_F(QyLightManagerTest, TheFirstTargetAfterAResetIsTakenAtOnceLaterOnesGradually) {
  // The first-time flag is still 1 here, so the block is copied into the current fog as well and
  // the flag drops to 0.
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 10.0f);
  EXPECT_EQ(lights.GetFogFirstTime(), 0u);

  // With the flag at 0 and blending on, only the target changes; the current fog waits for Update.
  lights.SetFogTarget(Fog(20, 100, 0.0f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 10.0f);  // not yet
  QyFrameState::SetFrameDelta(0.5f);
  lights.Update();
  // A fifth of the way (0.5 s x 0.4 per second); alpha is cleared.
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fNear, 12.0f);
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fFar, 60.0f);
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_afColour[0], 0.8f);
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[3], 0.0f);
  // Each step covers a fifth of what is left, not of the first difference: 12 + (20 - 12) x 0.2 =
  // 13.6. The fog therefore slows down as it nears the target.
  lights.Update();
  EXPECT_FLOAT_EQ(lights.GetCurrentFog().m_fNear, 13.6f);

  // After a reset the next target is taken at once again.
  lights.ResetFrameState();
  lights.SetFogTarget(Fog(30, 40, 0.5f));
  EXPECT_EQ(lights.GetCurrentFog().m_fFar, 40.0f);
}

TEST_F(QyLightManagerTest, ALongFrameReachesTheTargetWithoutPassingIt) {
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  lights.SetFogTarget(Fog(20, 100, 0.0f));
  // 10 s x 0.4 gives a step of 4, which Update holds to 1. Without that limit near would land on
  // 10 + 10 x 4 = 50, far beyond the target of 20.
  QyFrameState::SetFrameDelta(10.0f);
  lights.Update();
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 20.0f);
  EXPECT_EQ(lights.GetCurrentFog().m_fFar, 100.0f);
}

TEST_F(QyLightManagerTest, WithoutBlendingTheCurrentFogIsTheTarget) {
  lights.SetFogBlending(0);
  lights.SetFogTarget(Fog(10, 50, 1.0f));
  lights.SetFogTarget(Fog(20, 100, 0.25f));
  EXPECT_EQ(lights.GetCurrentFog().m_fNear, 20.0f);
  // Alpha survives because the whole block is copied; only the blending path clears it.
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[3], 1.0f);
  QyFrameState::SetFrameDelta(0.1f);
  // With blending off Update copies the target and returns, so the frame delta plays no part.
  lights.Update();
  EXPECT_EQ(lights.GetCurrentFog().m_afColour[0], 0.25f);
}

// --- Per-entity light selection ------------------------------------------------------------

// The stack of active lights as the draw walk pushes and pops nodes: a node
// that no light reaches keeps its mark without its lists being made (they
// live apart from the node, made on first need, and reading them makes
// nothing), and its pop still cuts back what was pushed after it.
TEST_F(QyLightManagerTest, ANodeWithoutLightsKeepsItsMarkWithoutMakingItsLists) {
  QyNodePtr light(new QySgNode);
  // A push skips lights that are not enabled. This one is a plain node, so its light-node entry is
  // null, yet it still counts as an active light.
  light->SetBaseFlags(light->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  QyNodePtr scopeHolder(new QySgNode);
  QyNodePtr plainHolder(new QySgNode);
  QyNodePtr innerHolder(new QySgNode);
  auto* scope = static_cast<QySgNode*>(scopeHolder.Get());
  auto* plain = static_cast<QySgNode*>(plainHolder.Get());
  auto* inner = static_cast<QySgNode*>(innerHolder.Get());
  scope->GetLights().Add(static_cast<QySgNode*>(light.Get()));
  inner->GetLights().Add(static_cast<QySgNode*>(light.Get()));

  lights.ClearActiveLights();
  lights.PushNodeLights(scope);
  lights.PushNodeLights(plain);
  EXPECT_EQ(lights.GetActiveLightCount(), 1u);
  // The mark is written before the lists are looked up, so a node without lights still records
  // where the stack ended.
  EXPECT_EQ(plain->GetLightStackMark(), 1u);
  EXPECT_EQ(plain->FindLights(), nullptr) << "the push made the node's lists";
  // A push left unpopped inside the plain node is cut back by its pop.
  lights.PushNodeLights(inner);
  EXPECT_EQ(lights.GetActiveLightCount(), 2u);
  // The pop cuts the count back to the mark of 1, which drops the inner node's light although the
  // inner node itself was never popped.
  lights.PopNodeLights(plain);
  EXPECT_EQ(lights.GetActiveLightCount(), 1u);
  EXPECT_EQ(lights.GetActiveLight(0), light.Get());
  lights.PopNodeLights(scope);
  EXPECT_EQ(lights.GetActiveLightCount(), 0u);
  EXPECT_EQ(plain->FindLights(), nullptr);
  EXPECT_EQ(plain->FindProjectors(), nullptr);
}

class QyLightManagerSelectionTest : public ::testing::Test {
 protected:
  // The lights the selection output names, in output order.
  std::vector<const void*> Chosen() const {
    std::vector<const void*> chosen;
    for (std::uint32_t i = 0; i < world.lights.GetSelectionCount(); ++i)
      chosen.push_back(world.lights.GetSelection()[i].m_pLight);
    return chosen;
  }
  // The flag is set first, as the entity draw does. A selection leaves it alone unless the manager
  // is disabled, when it clears it.
  void Select() {
    world.Push();
    world.lights.SetSelectionFlag(1);
    world.lights.SelectLightsForEntity(world.Entity());
  }
  LightWorld world;
};

TEST_F(QyLightManagerSelectionTest, AmbientLightsAddUpAndFaintLightsAreIgnored) {
  world.Light(QY_LIGHTTYPE_AMBIENT, QyVector3(), 0.25f);
  world.Light(QY_LIGHTTYPE_AMBIENT, QyVector3(), 0.5f);
  world.Light(QY_LIGHTTYPE_AMBIENT, QyVector3(), 0.9f / 1024.0f);  // below 1/1024
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(1, 0, 0), 0.9f / 1024.0f);
  // The threshold is inclusive, so a mean of exactly 1/1024 still counts while 0.9/1024 does not.
  const QySgLightNode* exact = world.Light(QY_LIGHTTYPE_POINT, QyVector3(0, 1, 0), 1.0f / 1024.0f);
  Select();
  const QyVector4& ambient = world.lights.GetAmbientAccumulator();
  EXPECT_FLOAT_EQ(ambient.x, 0.75f);
  EXPECT_FLOAT_EQ(ambient.z, 0.75f);
  // Alpha starts at 1 and is left out of the sum, however many ambient lights add to it.
  EXPECT_EQ(ambient.w, 1.0f);
  EXPECT_EQ(Chosen(), std::vector<const void*>{exact});
}

TEST_F(QyLightManagerSelectionTest, APointLightExactlyAtReachStaysAndBadRadiiReachNothing) {
  // Reach = radius 1.5 + entity radius 0.5 = 2.
  const QySgLightNode* atReach = world.Light(QY_LIGHTTYPE_POINT, QyVector3(2, 0, 0), 1.0f, 1.5f);
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(0, 2.01f, 0), 1.0f, 1.5f);
  // This light sits within the entity's own radius: reach is 0 + 0.5, and 0.25 is not greater than
  // 0.25. Only the separate check on the radius rejects it.
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(0, 0, 0.5f), 1.0f, 0.0f);
  // Squaring hides the sign: -1 + 0.5 = -0.5 also squares to 0.25, so the distance test alone
  // would let this light through.
  world.Light(QY_LIGHTTYPE_RADIAL, QyVector3(0, 0, 0.5f), 1.0f, -1.0f);
  // Every comparison with NaN is false, so the distance test cannot reject it. The radius check is
  // written as "not greater than 0" to catch this case.
  world.Light(QY_LIGHTTYPE_RADIAL, QyVector3(0, 0, 0.5f), 1.0f, std::numeric_limits<float>::quiet_NaN());
  Select();
  // A fatal check, since the record read next means nothing unless this selection wrote it.
  ASSERT_EQ(Chosen(), std::vector<const void*>{atReach});
  const QyShadowLightRecord& record = world.lights.GetSelection()[0];
  EXPECT_FLOAT_EQ(record.m_fRange, 1.0f / 1.5f);
  // The ratio is of squares, 4 / 4, and reaches 1 at the very edge of reach.
  EXPECT_FLOAT_EQ(record.m_fDistanceRatio, 1.0f);
  EXPECT_FLOAT_EQ(record.m_fStrength, 0.5f);  // mean 1 over distance 2
  EXPECT_EQ(record.m_vPosition.x, 2.0f);      // object space: the identity here
  EXPECT_EQ(record.m_uiType, QY_LIGHTTYPE_POINT);
  // Four bits per type, with point lights in the second group: 1 << 4.
  EXPECT_EQ(world.lights.GetSelectionCounts(), 0x10u);
}

TEST_F(QyLightManagerSelectionTest, LightsAreTakenInTurnsByTypeStrongestFirst) {
  const QyVector3 down(0, -1, 0);
  world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 0.2f, 1.0f, 0, down);
  const QySgLightNode* d2 = world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 0.8f, 1.0f, 0, down);
  world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 0.3f, 1.0f, 0, down);
  const QySgLightNode* d4 = world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 0.6f, 1.0f, 0, down);
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(4, 0, 0), 1.0f);  // strength 0.25
  // Within a distance of 1 the strength is not divided, so this light keeps 0.5 and beats the
  // brighter one at distance 4.
  const QySgLightNode* p2 = world.Light(QY_LIGHTTYPE_POINT, QyVector3(0.5f, 0, 0), 0.5f);
  // Spot and area lights have no candidate table, so they take up neither a candidate place nor a
  // turn.
  world.Light(QY_LIGHTTYPE_SPOT, QyVector3(0, 1, 0), 1.0f);
  world.Light(QY_LIGHTTYPE_AREA, QyVector3(0, 1, 0), 1.0f);
  Select();
  // The turns go directional, point, directional. The output is then grouped by type, so the point
  // light comes last although it was taken second.
  EXPECT_EQ(Chosen(), (std::vector<const void*>{d2, d4, p2}));
  EXPECT_EQ(world.lights.GetSelectionCounts(), 0x12u);
  const QyShadowLightRecord& directional = world.lights.GetSelection()[0];
  EXPECT_FLOAT_EQ(directional.m_vWorldPosition.y, -1.0f);  // the z axis x sign +1
  EXPECT_EQ(directional.m_fRange, 0.0f);
  EXPECT_EQ(directional.m_fDistanceRatio, 0.0f);

  // A larger maximum is held to 3; a smaller one is obeyed.
  world.lights.SetMaxVertexLights(7);
  Select();
  EXPECT_EQ(world.lights.GetSelectionCount(), 3u);
  // The setter stores 7 as given; it is the selection that writes the limited value back, so the
  // getter shows 3 only afterwards.
  EXPECT_EQ(world.lights.GetMaxVertexLights(), 3u);
  world.lights.SetMaxVertexLights(1);
  Select();
  // With one place the first turn goes to the directional table, whatever the strength of the
  // other types.
  EXPECT_EQ(Chosen(), std::vector<const void*>{d2});
}

// The first ten lights in reach are the candidates; the strongest come
// first wherever they stand in the list, equal strengths in list order, and
// ambient lights past the tenth still add up.
TEST_F(QyLightManagerSelectionTest, TheStrongestOfTheFirstTenWinAndTiesKeepTheListOrder) {
  // All these lights stand within distance 1, so strength equals level. After seven lights the
  // ranking holds 1, 2 and 6, all at 0.3; the last light, at 0.9, goes to the front and pushes 6
  // out.
  const float levels[10] = {0.1f, 0.3f, 0.3f, 0.2f, 0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.9f};
  std::vector<const QySgLightNode*> made;
  for (const float level : levels)
    made.push_back(world.Light(QY_LIGHTTYPE_POINT, QyVector3(0.5f, 0, 0), level));
  // It would be the strongest of all, but the limit of ten is applied in list order before
  // strengths are compared.
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(0.5f, 0, 0), 1.0f);  // past the candidate limit
  world.Light(QY_LIGHTTYPE_AMBIENT, QyVector3(), 0.25f);
  Select();
  EXPECT_EQ(Chosen(), (std::vector<const void*>{made[9], made[1], made[2]}));
  EXPECT_FLOAT_EQ(world.lights.GetSelection()[0].m_fStrength, 0.9f);
  EXPECT_FLOAT_EQ(world.lights.GetAmbientAccumulator().x, 0.25f);
}

TEST_F(QyLightManagerSelectionTest, WithoutNormalsOnlyRadialLightsAreRecorded) {
  world.Resource().normals = 0;
  world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 1.0f);
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(1, 0, 0), 1.0f);
  const QySgLightNode* radial = world.Light(QY_LIGHTTYPE_RADIAL, QyVector3(1, 0, 0), 1.0f);
  Select();
  EXPECT_EQ(Chosen(), std::vector<const void*>{radial});
  // Radial lights are the fourth group of four bits: 1 << 12.
  EXPECT_EQ(world.lights.GetSelectionCounts(), 0x1000u);
}

TEST_F(QyLightManagerSelectionTest, AHiddenDirectionalLightStaysAndAHiddenPointLightGoes) {
  world.Wall(1.0f);  // between the entity and everything on +x
  // The directional light shines towards -x: its ray runs to +x.
  const QySgLightNode* sun =
      world.Light(QY_LIGHTTYPE_DIRECTIONAL, QyVector3(), 1.0f, 1.0f, 0, QyVector3(-1, 0, 0));
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(1.5f, 0, 0), 1.0f);
  const QySgLightNode* behind = world.Light(QY_LIGHTTYPE_POINT, QyVector3(-1.5f, 0, 0), 1.0f);
  Select();
  ASSERT_EQ(Chosen(), (std::vector<const void*>{sun, behind}));
  EXPECT_EQ(world.lights.GetSelection()[0].m_uiVisible, 0u);
  EXPECT_EQ(world.lights.GetSelection()[1].m_uiVisible, 1u);

  // No ray test while any switch forbids it.
  for (int which = 0; which < 3; ++which) {
    // Each pass turns off one of three switches: the manager's option, the global switch, or the
    // entity's permission. Any one of them is enough to stop the rays.
    world.lights.SetSwitchWord(which == 0 ? 0 : 1);
    QyLightManager::SetGlobalRayTest(which != 1);
    auto* entityDef = world.Entity()->GetEntityDefinition();
    entityDef->SetEntityFlags(which == 2 ? std::uint32_t{QY_ENTITYFLAG_NO_RAYCAST_LIGHT} : 0u);
    Select();
    // With no ray cast, the point light behind the wall is chosen again and the directional light
    // counts as visible.
    EXPECT_EQ(world.lights.GetSelectionCount(), 3u) << which;
    EXPECT_EQ(world.lights.GetSelection()[0].m_uiVisible, 1u) << which;
  }
  // The switch is static and would stay off for later tests. The checks in the loop are not fatal,
  // so a failure there still reaches this line.
  QyLightManager::SetGlobalRayTest(true);
}

TEST_F(QyLightManagerSelectionTest, TheEntitysOwnBodiesHideNothing) {
  QySgRigidBodyNode* wall = world.Wall(1.0f);
  const QySgLightNode* lamp = world.Light(QY_LIGHTTYPE_POINT, QyVector3(1.5f, 0, 0), 1.0f);
  world.Entity()->AddChild(wall);
  Select();
  EXPECT_EQ(Chosen(), std::vector<const void*>{lamp}) << "a child of the entity";
  wall->Destroy(0);
  wall->SetAttachedNode(world.Entity());
  Select();
  EXPECT_EQ(Chosen(), std::vector<const void*>{lamp}) << "attached to the entity";
  // Neither child nor attached now, so the same wall hides the lamp, and a hidden point light is
  // dropped.
  wall->SetAttachedNode(nullptr);
  Select();
  EXPECT_TRUE(Chosen().empty()) << "anyone else's";
}

TEST_F(QyLightManagerSelectionTest, ADisabledManagerChoosesNothingAndClearsTheFlag) {
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(1, 0, 0), 1.0f);
  Select();
  ASSERT_EQ(world.lights.GetSelectionCount(), 1u);
  world.lights.SetBaseFlags(world.lights.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  // The flag is still 1 from the earlier selection and the output held one record, so the zeros
  // below show that this call cleared both.
  world.lights.SelectLightsForEntity(world.Entity());
  EXPECT_EQ(world.lights.GetSelectionCount(), 0u);
  EXPECT_EQ(world.lights.GetSelectionFlag(), 0u);
}

TEST_F(QyLightManagerSelectionTest, DebugRaysShowWhatBecameOfEachLight) {
  RecordingDebugManager debug;
  world.lights.SetDebugSelection(QY_MANAGER_DEBUG_NODES);
  world.Wall(1.0f);
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(30, 0, 0), 1.0f);     // out of reach
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(1.5f, 0, 0), 1.0f);   // hidden
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(-1.5f, 0, 0), 1.0f);  // visible
  world.Light(QY_LIGHTTYPE_POINT, QyVector3(0, 1, 0), 1.0f, 10.0f, QY_LIGHTFLAG_NO_RAY_TEST);
  Select();
  ASSERT_EQ(debug.lines.size(), 4u);
  // One line per light, in list order: out of reach, hidden, visible, not cast.
  const std::uint32_t colours[4] = {0x80FFFF00, 0x80FF0000, 0x8000FF00, 0x80FFFFFF};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(debug.lines[i].colour.value, colours[i]) << i;
  // A line for a ray that was not cast ends at the light itself; a cast one would have ended 2
  // units out.
  EXPECT_EQ(debug.lines[3].to.y, 1.0f);
}

// --- Settings --------------------------------------------------------------------------------

TEST_F(QyLightManagerTest, DeclaresItsSettingsAndTheAddLightEntry) {
  QyAttributeList attributes;
  QyEditorMenu menu;
  lights.RegisterAttributes(&attributes, &menu);
  std::vector<std::string> names;
  for (const QyAttribute* child : attributes.GetChildren()) names.emplace_back(child->GetName().GetText());
  EXPECT_EQ(names, (std::vector<std::string>{"m_uiMaxDynamicVertexLightsPerEntity",
                                             "m_uiMaxDynamicPixelLightsPerEntity", "m_uiEnableFog",
                                             "m_uiAllowRayCasting"}));
  EXPECT_EQ(lights.GetMaxVertexLights(), 3u);
  EXPECT_EQ(lights.GetMaxPixelLights(), 2u);
  EXPECT_EQ(lights.GetSwitchWord(), 1u);
  attributes.DeleteChildren();
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items[0]->GetLabel().GetText(), "Add Light");
  EXPECT_EQ(items[0]->GetParameter(), QyMakeTag("QDLN"));
}

}  // namespace

// --- The pixel-light option feeds the shader generators ---------------------------------------

namespace {

TEST(QyLightManagerPixelLightsTest, TheOptionLimitsTheLightsANormalMappedShaderIsBuiltWith) {
  // This becomes the manager that Find answers only if there was none before, so the test works
  // through Find in either case.
  QyLightManager local;
  QyLightManager* lights = QyLightManager::Find();
  ASSERT_NE(lights, nullptr);
  const std::uint32_t kept = lights->GetMaxPixelLights();
  // A normal-mapped key (list A index 5) with three point lights.
  const QyShaderKey key{{(5u << 1) | (3u << 20), 0xD1, 0, 0x1111}};
  auto source = [&key](std::uint32_t option) {
    // The limit has to be set before the shader is built, because the generators ask the manager
    // for it through the source its constructor registered.
    QyLightManager::Find()->SetMaxPixelLights(option);
    QyShader shader(key, 0);
    const char* text = shader.GetSource();
    // A null source becomes an empty string, so the search for the last light fails as an ordinary
    // expectation.
    return std::string(text ? text : "");
  };
  struct Case {
    std::uint32_t option;
    const char* lastLight;
    const char* firstDropped;
  };
  const Case cases[] = {
      {1, "Out.LightDir1", "Out.LightDir2"},
      {2, "Out.LightDir2", "Out.LightDir3"},
      {3, "Out.LightDir3", "Out.LightDir4"},
      {7, "Out.LightDir3", "Out.LightDir4"},  // more than 3 counts as 3
  };
  for (const Case& c : cases) {
    const std::string text = source(c.option);
    EXPECT_NE(text.find(c.lastLight), std::string::npos) << c.option;
    EXPECT_EQ(text.find(c.firstDropped), std::string::npos) << c.option;
  }
  // The manager found may not be the local one, so its option is put back for whoever uses it
  // next.
  lights->SetMaxPixelLights(kept);
}

}  // namespace
