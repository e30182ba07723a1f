/*
 * Runs the centrifuge effect against a small world of named nodes and checks what it does to them
 * over time. Each test lists the nodes, lets one update of zero length do the set-up, then steps
 * the frame delta until the timeline reaches a given step and looks at flags, force, camera and
 * colour. The configuration and the frame delta are static state, so the fixture sets them and
 * puts them back around each test. Presets are numbered through their camera values, which makes a
 * cut visible on the default camera itself.
 */
#include "engine/effects/QySgJovCentrifuge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Owns the world, the effect and a counted reference to each listed node. The raw pointers entity,
// emitters and vortex are shortcuts into those nodes and are null until Scene() has run.
class QySgJovCentrifugeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    QyPrimManager::Find()->BeginWindow();
    // Preset n: the default camera at x = n with both fields of view 40 + n.
    for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
      // Row 3 holds the translation, so the camera's x tells which preset it took: preset 8 gives
      // x = 8 and fields of view of 48 degrees.
      config.m_aPresets[n].m_mPlacement.m[3][0] = static_cast<float>(n);
      config.m_aPresets[n].m_fHorizFov = config.m_aPresets[n].m_fVertFov = 40.0f + static_cast<float>(n);
    }
    config.m_strEntity = "Hero";
    config.m_astrAreas[0] = "Hall";
    config.m_astrAreas[1] = "Pit";
    config.m_astrAreas[2] = "Rim";
    ASSERT_TRUE(QySgJovCentrifuge::SetConfiguration(config));
    node.Reset(new QySgJovCentrifuge);
  }
  void TearDown() override {
    // Unlists the nodes while the managers still exist; lists keeps plain pointers to the
    // managers.
    for (auto& [manager, listed] : lists) manager->RemoveSgNode(static_cast<QySgNode*>(listed.Get()));
    QySgJovCentrifuge::ClearConfiguration();
    QyPrimManager::Find()->BeginWindow();
    // The delta is global and would otherwise carry over into the next test.
    QyFrameState::SetFrameDelta(0.0f);
  }

  // A node named `name` in `manager`'s runtime list (switched on).
  QyNodeBase* Listed(QyManagerBase* manager, const char* name, QySgNode* made = nullptr) {
    if (!made) made = new QySgNode;
    QyNodePtr hold(made);
    made->SetName(name);
    // Nodes start switched on, so a node found off after the set-up was switched off by it.
    made->SetBaseFlags(made->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    manager->AppendSgNode(made);
    // The stored reference keeps the returned raw pointer valid until lists is cleared or the
    // fixture ends.
    lists.emplace_back(manager, hold);
    return made;
  }
  // Every node of the scene.
  void Scene() {
    // The effect finds its nodes by these names, the first three groups of which come from the
    // configuration or are fixed in the effect; a changed spelling here leaves a node unfound.
    entity = static_cast<QySgRenderNode*>(Listed(QyEntityManager::Find(), "Hero", new QySgRenderNode));
    for (const char* area : {"Hall", "Pit", "Rim"}) Listed(QyAreaManager::Find(), area);
    QyManagerBase* particles = QyParticleManager::Find();
    for (const char* name : {"PSysFloorEmitter:0", "PSysFloorEmitter:1", "PQyRefractFloor:0"})
      Listed(particles, name);
    for (int i = 0; i < 5; ++i) {
      Listed(particles, ("PSysCentrifuge:" + std::to_string(i)).c_str());
      emitters[i] = Listed(particles, ("PEmitterCentrifuge:" + std::to_string(i)).c_str());
      // The emitters go the other way: they start off, because the set-up is expected to switch
      // them on.
      emitters[i]->SetBaseFlags(0);
    }
    vortex = static_cast<QySgParticleForcePointNode*>(
        Listed(particles, "PForcePoint_MasterVortex:0", new QySgParticleForcePointNode));
    for (int i = 0; i < 3; ++i) {
      Listed(QySfxManager::Find(), ("QyDefSfxLightningNode0:" + std::to_string(i)).c_str());
    }
  }
  QySgJovCentrifuge* Centrifuge() const { return static_cast<QySgJovCentrifuge*>(node.Get()); }
  void Step(float delta) {
    // The delta has to be in place before Update, which takes its time step from the frame state;
    // it stays set for a Render that follows.
    QyFrameState::SetFrameDelta(delta);
    Centrifuge()->Update();
  }
  // Steps of `delta` until the timeline reaches `step`.
  void RunTo(std::uint32_t step, float delta = 0.25f) {
    // The guard ends the loop if the timeline gets stuck, so the next check fails instead of the
    // test hanging. On success it stops right after the update that entered the step, with that
    // step's event already run.
    for (int guard = 0; guard < 100000 && Centrifuge()->GetStep() != step; ++guard) Step(delta);
  }
  static bool Enabled(const QyNodeBase* n) { return (n->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0; }
  static QySgCameraNode* DefaultCamera() {
    return static_cast<QySgCameraNode*>(QyCameraManager::Find()->GetDefaultCamera().Get());
  }

  // Declared before world, so it is in force while the world is built and until after it is
  // destroyed.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyJovCentrifugeConfig config;
  // Declared after world, as lists is, so both drop their references before the world goes.
  QyNodePtr node;
  std::vector<std::pair<QyManagerBase*, QyNodePtr>> lists;
  QySgRenderNode* entity = nullptr;
  QyNodeBase* emitters[5] = {};
  QySgParticleForcePointNode* vortex = nullptr;
};

TEST_F(QySgJovCentrifugeTest, AConfigurationWithAnEmptyNameOrANonFiniteValueIsRefused) {
  QyJovCentrifugeConfig bad = config;
  bad.m_astrAreas[1].clear();
  EXPECT_FALSE(QySgJovCentrifuge::SetConfiguration(bad));
  // A refusal also discards the valid configuration that SetUp had stored.
  EXPECT_EQ(QySgJovCentrifuge::GetConfiguration(), nullptr);
  // Back to valid names, so the NaN is the one thing wrong with the second attempt.
  bad = config;
  bad.m_aPresets[7].m_mPlacement.m[2][1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(QySgJovCentrifuge::SetConfiguration(bad));
  // Without a configuration the node waits as for a missing entity.
  Scene();
  // The entity is listed by now, which leaves the absent configuration as the reason for waiting.
  Step(0.5f);
  EXPECT_TRUE(Centrifuge()->IsSetUpPending());
  ASSERT_TRUE(QySgJovCentrifuge::SetConfiguration(config));
  Step(0.0f);
  EXPECT_FALSE(Centrifuge()->IsSetUpPending());
}

TEST_F(QySgJovCentrifugeTest, TheSetUpWaitsForTheEntityThenSwitchesTheScene) {
  EXPECT_STREQ(Centrifuge()->GetName(), "QySgJovCentrifuge");
  Step(0.5f);
  EXPECT_TRUE(Centrifuge()->IsSetUpPending()) << "no entity yet";
  Centrifuge()->Render();
  Scene();
  // A value other than 0, so the 0 expected below must come from the set-up.
  vortex->SetForceMultiplier(3.0f);
  // A zero delta runs the set-up without moving the timeline, so the checks see the set-up's work
  // alone.
  Step(0.0f);
  ASSERT_FALSE(Centrifuge()->IsSetUpPending());
  // Stops the test on a wrong count, since the indices used below would run past the list.
  ASSERT_EQ(Centrifuge()->GetControlledCount(), QySgJovCentrifuge::CONTROLLED);
  EXPECT_EQ(Centrifuge()->GetControlled(0), entity);
  EXPECT_EQ(Centrifuge()->GetControlled(11), vortex);
  for (std::uint32_t i = 1; i < QySgJovCentrifuge::CONTROLLED; ++i) {
    // The vortex stays switched on and is silenced through a multiplier of 0 instead.
    if (i == 11) continue;
    EXPECT_FALSE(Enabled(Centrifuge()->GetControlled(i))) << i;
  }
  EXPECT_TRUE(Enabled(entity));
  EXPECT_TRUE(Enabled(vortex));
  EXPECT_EQ(vortex->GetForceMultiplier(), 0.0f);
  // The emitters are kept apart from the controlled list, whose other members are off at this
  // point.
  for (QyNodeBase* emitter : emitters) EXPECT_TRUE(Enabled(emitter));
  EXPECT_EQ(entity->GetRenderParams().m_ColourMul.w, 1.0f);
  EXPECT_EQ(Centrifuge()->GetCutBase(), 4.0f);
  EXPECT_EQ(Centrifuge()->GetLastPreset(), -1) << "the countdown starts at 0: no cut in a still frame";
  Step(0.01f);
  EXPECT_GE(Centrifuge()->GetLastPreset(), 0) << "the first frame that moves cuts";
}

// The timeline's events in order: systems switched on one by one, the
// vortex driven, the lightning, the pulse and flash modes, the emitters off.
TEST_F(QySgJovCentrifugeTest, TheTimelineRunsItsEventsInOrder) {
  Scene();
  Step(0.0f);
  QySgJovCentrifuge& c = *Centrifuge();
  // Event 1 when the timer passes step 0's second.
  Step(1.0f);
  EXPECT_EQ(c.GetStep(), 0u) << "exactly the duration is not past it";
  Step(0.01f);
  EXPECT_EQ(c.GetStep(), 1u);
  EXPECT_TRUE(Enabled(c.GetControlled(6))) << "centrifuge system 3";
  EXPECT_EQ(c.GetCutBase(), 1.0f);
  // Event 1 sets the shake to 0.05 and the same update then decays it by 0.9, leaving 0.045.
  EXPECT_FLOAT_EQ(c.GetShake(), 0.05f * 0.9f) << "decayed once in the same update";
  RunTo(7);
  EXPECT_EQ(vortex->GetForceMultiplier(), 1.0f);
  EXPECT_TRUE(Enabled(c.GetControlled(2))) << "area 2";
  // Update handles random cuts before the timeline, so the view chosen by an event is the last one
  // set in that update.
  EXPECT_EQ(c.GetLastPreset(), 8);
  EXPECT_EQ(DefaultCamera()->GetLocalMatrix().m[3][0], 8.0f);
  EXPECT_EQ(DefaultCamera()->GetHorizFov(), 48.0f);
  RunTo(8);
  EXPECT_FALSE(Enabled(c.GetControlled(2)));
  RunTo(11);
  for (std::uint32_t i = 13; i < 16; ++i) EXPECT_TRUE(Enabled(c.GetControlled(i))) << "lightning " << i - 13;
  RunTo(14);
  EXPECT_EQ(c.GetMode(), 1u);
  EXPECT_EQ(c.GetCutBase(), 0.0f);
  Step(0.25f);
  EXPECT_LE(entity->GetRenderParams().m_ColourMul.w, 1.0f) << "pulsing";
  RunTo(15);
  EXPECT_EQ(c.GetMode(), 2u);
  EXPECT_EQ(vortex->GetForceMultiplier(), 0.0f);
  EXPECT_TRUE(Enabled(c.GetControlled(1))) << "area 1";
  RunTo(16);
  EXPECT_EQ(c.GetLastPreset(), 19) << "chosen directly";
  EXPECT_EQ(entity->GetRenderParams().m_ColourMul.w, 0.0f);
  EXPECT_FALSE(Enabled(c.GetControlled(4)));
  EXPECT_FALSE(Enabled(c.GetControlled(13)));
  RunTo(17);
  EXPECT_FALSE(Enabled(emitters[3]));
  EXPECT_TRUE(Enabled(emitters[2]));
  RunTo(20);
  for (QyNodeBase* emitter : emitters) EXPECT_FALSE(Enabled(emitter));
  // Step 20 leads to itself.
  emitters[0]->SetBaseFlags(QY_BASEFLAG_ENABLED);
  for (int i = 0; i < 20; ++i) Step(0.25f);
  EXPECT_EQ(c.GetStep(), 20u);
  EXPECT_FALSE(Enabled(emitters[0])) << "event 20 again";
}

// Random cuts never choose preset 19 before step 15; after event 14 the cut
// base is 0, so cuts come every 0 to 1.5 seconds.
TEST_F(QySgJovCentrifugeTest, RandomCutsKeepTheLastWideViewForTheFinale) {
  Scene();
  std::set<std::int32_t> chosen;
  std::int32_t last = -1;
  int cuts = 0;
  Step(0.0f);
  float countdown = 0.0f;
  bool fastCuts = false;
  while (Centrifuge()->GetStep() < 15) {
    Step(0.05f);
    // Counts changes of view: a cut to the view already shown goes unnoticed, and a view chosen by
    // an event is counted as well.
    if (Centrifuge()->GetLastPreset() != last) {
      last = Centrifuge()->GetLastPreset();
      chosen.insert(last);
      ++cuts;
    }
    // After event 14 the cut base is 0: once the running countdown ends,
    // every new one is below 1.5 seconds.
    if (Centrifuge()->GetStep() == 14 && Centrifuge()->GetCutCountdown() > countdown) {
      if (fastCuts) {
        EXPECT_LE(Centrifuge()->GetCutCountdown(), 1.5f);
      }
      fastCuts = true;
    }
    countdown = Centrifuge()->GetCutCountdown();
  }
  EXPECT_EQ(chosen.count(19), 0u);
  EXPECT_GT(cuts, 20);
}

TEST_F(QySgJovCentrifugeTest, RenderShakesTheCameraAndFlashesTheScreenInFlashMode) {
  Scene();
  Step(0.0f);
  QySgCameraNode* camera = QyCameraManager::Find()->GetActiveCamera();
  ASSERT_NE(camera, nullptr);
  Centrifuge()->Render();
  const float quiet = QyVector3::Length(camera->GetEyeOffset());
  EXPECT_LT(quiet, 1e-3f) << "no shake yet";
  RunTo(7);
  Centrifuge()->Render();
  const QyVector3 offset = camera->GetEyeOffset();
  // The longest offset possible when each of three components stays within (shake + drift) x
  // 1.996: 1.7321 is the square root of 3, rounded up. With shake plus drift at 0.1 the limit is
  // about 0.346.
  const float reach = (Centrifuge()->GetShake() + Centrifuge()->GetDrift()) * 1.996f * 1.7321f;
  EXPECT_GT(QyVector3::Length(offset), 0.0f);
  EXPECT_LE(QyVector3::Length(offset), reach);
  QyPrimManager* prims = QyPrimManager::Find();
  // Starts a new window, so the batch count below reflects this Render and nothing drawn earlier.
  prims->BeginWindow();
  Centrifuge()->Render();
  EXPECT_EQ(prims->GetOpenBatchCount(), 0u) << "no fill before the flash mode";
  RunTo(15);
  Step(0.5f);
  prims->BeginWindow();
  Centrifuge()->Render();
  // Checks that a batch exists, not how it looks; its colour and alpha need real drawing.
  EXPECT_GT(prims->GetOpenBatchCount(), 0u) << "the screen fill";
}

// The nodes are held: a scene that lets them go leaves the effect's
// references valid; a reset runs the set-up again without new lookups.
TEST_F(QySgJovCentrifugeTest, HeldNodesOutliveTheScenesListsAndResetRestarts) {
  Scene();
  Step(0.0f);
  RunTo(3);
  for (auto& [manager, listed] : lists) manager->RemoveSgNode(static_cast<QySgNode*>(listed.Get()));
  // Drops the fixture's own references, leaving the nodes to those of the effect, and keeps
  // TearDown from unlisting them a second time.
  lists.clear();
  // The fixture no longer holds this node, so the raw pointer is cleared.
  entity = nullptr;
  RunTo(6);
  Centrifuge()->Render();
  Centrifuge()->Reset();
  EXPECT_TRUE(Centrifuge()->IsSetUpPending());
  // No manager lists "Hero" any more, so a new lookup would fail and leave the set-up pending.
  Step(0.0f);
  EXPECT_FALSE(Centrifuge()->IsSetUpPending()) << "the held entity: no new lookup";
  EXPECT_EQ(Centrifuge()->GetStep(), 0u);
  // Event 1 had switched this system on; finding it off shows that the repeated set-up switched
  // the held nodes off again.
  EXPECT_FALSE(Enabled(Centrifuge()->GetControlled(6)));
}

}  // namespace
