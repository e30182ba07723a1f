// The sample's centrifuge, played through the mouse: the player clicks the
// floor at the door and walks into the second set, whose sector project
// places the centrifuge effect and its scene; the set's load gives the
// effect its configuration from the file beside the set, and its timeline
// runs: camera cuts between the configured views, the shake, the particle
// systems and areas switched in turn and, in the last phase, the flash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/interface/ZORCursorPick.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/CentrifugeConfigWriter.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameCentrifugeTest : public WholeGameTest {
 protected:
  std::string CurrentSet() { return Game().GetLogic()->GetZORCore()->GetBaseSetName(); }
  static QySgJovCentrifuge* Centrifuge() {
    QySfxManager* effects = QySfxManager::Find();
    return effects ? dynamic_cast<QySgJovCentrifuge*>(
                         effects->FindSgByName(SampleInstallBuilder::kCentrifugeInstance).Get())
                   : nullptr;
  }
  static bool Enabled(QyManagerBase* manager, const std::string& name) {
    const QyNodePtr node = manager ? manager->FindSgByName(name.c_str()) : QyNodePtr();
    return node && (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
  }
  static bool SystemOn(int n) {
    return Enabled(QyParticleManager::Find(), "PSysCentrifuge:" + std::to_string(n));
  }
  // The eye offset of the default camera, which the game's window draws
  // with (the camera in use while it draws).
  static float EyeOffsetLength() {
    const QyNodePtr held = QyCameraManager::Find()->GetDefaultCamera();
    const auto* camera = dynamic_cast<const QySgCameraNode*>(held.Get());
    if (!camera) return -1.0f;
    const QyVector3& offset = camera->GetEyeOffset();
    return std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  }
  // Frames until the centrifuge's timeline reaches `step`; whether it did.
  bool RunToStep(std::uint32_t step, int limit) {
    FramesUntil([&] { return Centrifuge() && Centrifuge()->GetStep() >= step; }, limit);
    return Centrifuge() && Centrifuge()->GetStep() == step;
  }
};

TEST_F(CalvornWholeGameCentrifugeTest, WalkingIntoItsSetConfiguresTheCentrifugeAndItsTimelineRuns) {
  sample.AddCentrifuge();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSet);
  EXPECT_EQ(Centrifuge(), nullptr);
  EXPECT_EQ(QySgJovCentrifuge::GetConfiguration(), nullptr) << "the first set has no centrifuge";

  // The player clicks the floor at the door and walks into the second set.
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  play([&] {
    ASSERT_TRUE(
        WaitFor("the game to take the mouse", [&] { return Game().GetInputLockCountdown() == 0.0f; }));
    ASSERT_TRUE(run->MoveMouseToWorld(SampleInstallBuilder::kDoor[0], 0.0f, SampleInstallBuilder::kDoor[2]));
    XQVector3 picked;
    ASSERT_TRUE(
        WaitFor("the floor under the cursor", [&] { return ZORCursorPick::Instance().Pick(picked); }));
    ASSERT_TRUE(run->Click(0));
    ASSERT_TRUE(WaitFor("the second set", [&] { return CurrentSet() == SampleInstallBuilder::kSecondSet; }));
  });
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSecondSet);

  // The set's load read the file beside it.
  const QyJovCentrifugeConfig* config = QySgJovCentrifuge::GetConfiguration();
  ASSERT_NE(config, nullptr) << desktop.debugText();
  EXPECT_EQ(config->m_strEntity, SampleInstallBuilder::kCentrifugeFigure);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(config->m_astrAreas[i], SampleInstallBuilder::kCentrifugeAreas[i]);
  const QyJovCentrifugeConfig views = CentrifugeConfigWriter::Example();
  for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
    EXPECT_EQ(config->m_aPresets[n].m_mPlacement.m[3][2], views.m_aPresets[n].m_mPlacement.m[3][2]);
    EXPECT_EQ(config->m_aPresets[n].m_fHorizFov, views.m_aPresets[n].m_fHorizFov);
  }

  // The set-up found the figure and every node of the scene, switched them
  // off and cut to a view at once.
  play([&] {
    ASSERT_TRUE(
        WaitFor("the centrifuge's set-up", [&] { return Centrifuge() && !Centrifuge()->IsSetUpPending(); }));
  });
  QySgJovCentrifuge* centrifuge = Centrifuge();
  ASSERT_NE(centrifuge, nullptr);
  ASSERT_FALSE(centrifuge->IsSetUpPending());
  ASSERT_NE(centrifuge->GetEntity(), nullptr);
  EXPECT_STREQ(centrifuge->GetEntity()->GetName(), SampleInstallBuilder::kCentrifugeFigure);
  ASSERT_EQ(centrifuge->GetControlledCount(), QySgJovCentrifuge::CONTROLLED);
  for (std::uint32_t i = 0; i < QySgJovCentrifuge::CONTROLLED; ++i)
    EXPECT_NE(centrifuge->GetControlled(i), nullptr) << "controlled node " << i;
  EXPECT_EQ(centrifuge->GetStep(), 0u);
  EXPECT_GE(centrifuge->GetLastPreset(), 0);
  EXPECT_FALSE(SystemOn(3));
  EXPECT_TRUE(Enabled(QyParticleManager::Find(), "PEmitterCentrifuge:3"));

  // Step 1 after a second: the first system on, and the camera shakes.
  play([&] { ASSERT_TRUE(RunToStep(1, 600)); });
  EXPECT_TRUE(SystemOn(3));
  EXPECT_FALSE(SystemOn(2));
  EXPECT_GT(centrifuge->GetShake(), 0.0f);
  EXPECT_GT(EyeOffsetLength(), 0.0f);
  EXPECT_FLOAT_EQ(centrifuge->GetCutBase(), 1.0f);

  // The next systems follow in turn; at step 6 the camera cuts to view 8
  // and area 3 comes on.
  play([&] { ASSERT_TRUE(RunToStep(2, 600)); });
  EXPECT_TRUE(SystemOn(2));
  std::int32_t cuts = 0;
  std::int32_t last = centrifuge->GetLastPreset();
  play([&] {
    FramesUntil(
        [&] {
          if (centrifuge->GetLastPreset() != last) ++cuts, last = centrifuge->GetLastPreset();
          return centrifuge->GetStep() >= 6;
        },
        3000);
  });
  ASSERT_EQ(centrifuge->GetStep(), 6u);
  EXPECT_GT(cuts, 0) << "the camera cuts between views at random";
  EXPECT_EQ(centrifuge->GetLastPreset(), 8);
  for (int n : {3, 2, 1, 0, 4}) EXPECT_TRUE(SystemOn(n)) << n;
  EXPECT_TRUE(Enabled(QyAreaManager::Find(), SampleInstallBuilder::kCentrifugeAreas[2]));
  EXPECT_FALSE(Enabled(QyAreaManager::Find(), SampleInstallBuilder::kCentrifugeAreas[0]));

  // After the long step 6 the vortex turns; then the bolts strike, the
  // figure pulses at step 14 and at step 15 the screen flashes.
  play([&] { ASSERT_TRUE(RunToStep(7, 3000)); });
  const QyNodePtr vortex = QyParticleManager::Find()->FindSgByName("PForcePoint_MasterVortex:0");
  ASSERT_NE(dynamic_cast<QySgParticleForceBase*>(vortex.Get()), nullptr);
  EXPECT_FLOAT_EQ(static_cast<QySgParticleForceBase*>(vortex.Get())->GetForceMultiplier(), 1.0f);
  play([&] { ASSERT_TRUE(RunToStep(15, 3000)); });
  EXPECT_EQ(centrifuge->GetMode(), 2u);
  EXPECT_FLOAT_EQ(centrifuge->GetFlashWeight(), 1.0f);
  EXPECT_TRUE(Enabled(QySfxManager::Find(), "QyDefSfxLightningNode0:2"));
  EXPECT_TRUE(Enabled(QyAreaManager::Find(), SampleInstallBuilder::kCentrifugeAreas[0]));
  // The flash: as the node draws, the figure's transparency rises from 0
  // along a sine (and the screen fill takes its colour); the vortex stops.
  const auto* figure = dynamic_cast<const QySgRenderNode*>(centrifuge->GetEntity());
  ASSERT_NE(figure, nullptr);
  const auto alpha = [&] { return figure->GetRenderParams().m_ColourMul.w; };
  play([&] { FramesUntil([&] { return alpha() < 0.1f; }, 600); });
  EXPECT_LT(alpha(), 0.1f);
  play([&] { FramesUntil([&] { return alpha() > 0.5f; }, 600); });
  EXPECT_GT(alpha(), 0.5f);
  EXPECT_EQ(centrifuge->GetMode(), 2u);
  EXPECT_FLOAT_EQ(static_cast<QySgParticleForceBase*>(vortex.Get())->GetForceMultiplier(), 0.0f);
}

}  // namespace
