// The sample's centrifuge, played through the mouse: the player clicks the
// floor at the door and walks into the second set, whose sector project
// places the centrifuge effect and its scene; the set's load gives the
// effect its configuration from the file beside the set, and its timeline
// runs: the frames are drawn from the configured views it cuts between
// (the set's scripts hand it the camera while the player is there), the
// shake, the particle systems and areas switched in turn and, in the last
// phase, the flash. The player leaves by the door, and the set's camera
// draws the frames again. Coming back by the set's hatch, which does not give
// the camera back on the way, the first set takes it back as he arrives.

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
#include "game/camera/ZORCameraManager.h"
#include "game/interface/ZORCursorPick.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/CentrifugeConfigWriter.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/objectmanager/XQObject.h"

namespace {

// The camera a frame was drawn with, as the frame's nodes took it: the eye,
// the forward and up axes of its view and its projection's scales.
struct DrawnCamera {
  QyVector3 eye;
  QyVector3 forward;
  QyVector3 up;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
};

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
  // The camera the last frame was drawn with: the game's window draws with
  // the engine's current camera, its view and its projection.
  static DrawnCamera Drawn() {
    const QyNodePtr held = QyCameraManager::Find()->GetCurrentCamera();
    const auto* camera = dynamic_cast<const QySgCameraNode*>(held.Get());
    if (!camera) return {};
    const QyMatrix44& view = camera->GetViewMatrix();
    const QyMatrix44& projection = camera->GetProjectionMatrix();
    DrawnCamera drawn;
    const QyVector3 axes[3] = {QyVector3(view.m[0][0], view.m[1][0], view.m[2][0]),
                               QyVector3(view.m[0][1], view.m[1][1], view.m[2][1]),
                               QyVector3(view.m[0][2], view.m[1][2], view.m[2][2])};
    // The view's rows hold the axes as columns; its last row the eye
    // against them.
    drawn.eye = -(QyVector3::Scale(view.m[3][0], axes[0]) + QyVector3::Scale(view.m[3][1], axes[1]) +
                  QyVector3::Scale(view.m[3][2], axes[2]));
    drawn.up = axes[1];
    drawn.forward = axes[2];
    drawn.scaleX = projection.m[0][0];
    drawn.scaleY = projection.m[1][1];
    return drawn;
  }
  // How far the shake may have moved the eye off the camera's place in the
  // frame last drawn: the offset is (shake + drift) times three axes with
  // coefficients under 2, taken before this update's decay of the shake.
  static float ShakeReach() {
    const QySgJovCentrifuge* centrifuge = Centrifuge();
    if (!centrifuge) return 1e-3f;
    return 2.0f * std::sqrt(3.0f) * (centrifuge->GetShake() / 0.81f + centrifuge->GetDrift()) + 1e-3f;
  }
  // Whether the last frame was drawn from preset `n`: from its place (give
  // or take the shake), along its axes, through its fields of view.
  static ::testing::AssertionResult DrawnFromPreset(std::uint32_t n) {
    const QyJovCentrifugeConfig* config = QySgJovCentrifuge::GetConfiguration();
    if (!config) return ::testing::AssertionFailure() << "no configuration";
    const QyJovCentrifugePreset& preset = config->m_aPresets[n];
    const QyMatrix44& m = preset.m_mPlacement;
    const QyNodePtr held = QyCameraManager::Find()->GetCurrentCamera();
    const float aspect = static_cast<const QySgCameraNode*>(held.Get())->GetAspectRatio();
    const DrawnCamera drawn = Drawn();
    const QyVector3 place(m.m[3][0], m.m[3][1], m.m[3][2]);
    const float off = QyVector3::Length(drawn.eye - place);
    const float turned = QyVector3::Length(drawn.forward - QyVector3(m.m[2][0], m.m[2][1], m.m[2][2])) +
                         QyVector3::Length(drawn.up - QyVector3(m.m[1][0], m.m[1][1], m.m[1][2]));
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const float scaleX = aspect / std::tan(preset.m_fVertFov * kRadians / 2.0f);
    const float scaleY = 1.0f / std::tan(preset.m_fHorizFov * kRadians / 2.0f);
    if (off <= ShakeReach() && turned < 1e-4f && std::fabs(drawn.scaleX - scaleX) < 1e-4f * scaleX &&
        std::fabs(drawn.scaleY - scaleY) < 1e-4f * scaleY)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "preset " << n << " at (" << place.x << ", " << place.y << ", " << place.z
           << "), fields of view " << preset.m_fHorizFov << "; the frame drawn from (" << drawn.eye.x << ", "
           << drawn.eye.y << ", " << drawn.eye.z << "), " << off << " m off (the shake reaches "
           << ShakeReach() << " m), axes off by " << turned << ", scales " << drawn.scaleX << " "
           << drawn.scaleY << " against " << scaleX << " " << scaleY;
  }
  // The projection's scales the set's camera gives the frames through the
  // framework's camera: its picture is k high for 1 wide (3/4 in aspect mode
  // 0, 9/16 in mode 1), and its field of view f (the set camera's, in
  // degrees) gives the engine camera the angle v = atan(k tan f) both ways,
  // which the engine projects with k / tan(v / 2) across and 1 / tan(v / 2)
  // up.
  DrawnCamera SetsLens() {
    const XQCameraQy* camera = Game().GetCamera();
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    const float k = camera->GetAspectMode() == 1 ? 9.0f / 16.0f : 3.0f / 4.0f;
    const float v = std::atan(k * std::tan(camera->GetFieldOfView() * kRadians));
    DrawnCamera lens;
    lens.scaleX = k / std::tan(v / 2.0f);
    lens.scaleY = 1.0f / std::tan(v / 2.0f);
    return lens;
  }
  // Whether the last frame was drawn from the set's camera: the framework's
  // camera placement (give or take the eye offset the camera holds), and the
  // lens the framework's camera gives (`SetsLens`).
  ::testing::AssertionResult DrawnFromTheSetsCamera() {
    const XQMatrix4 placement = Game().GetCamera()->GetFrame()->GetLocalTransform();
    const DrawnCamera lens = SetsLens();
    const DrawnCamera drawn = Drawn();
    const float off =
        QyVector3::Length(drawn.eye - QyVector3(placement.pos.x, placement.pos.y, placement.pos.z));
    const float turned =
        QyVector3::Length(drawn.forward - QyVector3(placement.at.x, placement.at.y, placement.at.z)) +
        QyVector3::Length(drawn.up - QyVector3(placement.up.x, placement.up.y, placement.up.z));
    if (off <= EyeOffsetLength() + 1e-3f && turned < 1e-4f &&
        std::fabs(drawn.scaleX - lens.scaleX) < 1e-4f * lens.scaleX &&
        std::fabs(drawn.scaleY - lens.scaleY) < 1e-4f * lens.scaleY)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the set's camera at (" << placement.pos.x << ", " << placement.pos.y << ", " << placement.pos.z
           << "), field of view " << Game().GetCamera()->GetFieldOfView() << "; the frame drawn from ("
           << drawn.eye.x << ", " << drawn.eye.y << ", " << drawn.eye.z << "), " << off
           << " m off, axes off by " << turned << ", scales " << drawn.scaleX << " " << drawn.scaleY
           << " against " << lens.scaleX << " " << lens.scaleY;
  }
  // Whether the framework's camera holds the camera override (the set's
  // camera does not drive the engine's).
  bool CameraOverridden() { return Game().FindGameCameraManager()->m_disableXQCamera != 0; }
  XQVector3 HeroAt() { return Game().GetPlayerObject()->GetLocalTransform().pos; }
  // Once the game takes input, the player clicks the floor at (x, z) where
  // the frame shows it, and the hero walks there.
  void WalkTo(float x, float z) {
    ASSERT_TRUE(
        WaitFor("the game to take the mouse", [&] { return Game().GetInputLockCountdown() == 0.0f; }));
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.0f, z)) << "(" << x << ", " << z << ") is out of the frame";
    // The pick follows the cursor a pass later.
    XQVector3 picked;
    ASSERT_TRUE(WaitFor("the floor under the cursor",
                        [&] {
                          return ZORCursorPick::Instance().Pick(picked) &&
                                 std::hypot(picked.x - x, picked.z - z) < 0.1f;
                        }))
        << picked.x << " " << picked.z;
    ASSERT_TRUE(run->Click(0));
  }
  // Frames until the centrifuge's timeline reaches `step`; whether it did.
  bool RunToStep(std::uint32_t step, int limit) {
    FramesUntil([&] { return Centrifuge() && Centrifuge()->GetStep() >= step; }, limit);
    return Centrifuge() && Centrifuge()->GetStep() == step;
  }
};

TEST_F(CalvornWholeGameCentrifugeTest,
       WalkingIntoItsSetRunsTheCentrifugesTimelineAndItsViewsUntilThePlayerLeaves) {
  sample.AddCentrifuge();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSet);
  EXPECT_EQ(Centrifuge(), nullptr);
  EXPECT_EQ(QySgJovCentrifuge::GetConfiguration(), nullptr) << "the first set has no centrifuge";
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  // The first set's frames are drawn from its own camera.
  play([&] { WaitUntilTheSetIsShown(); });
  // The framework's camera has the field of view of the set's camera
  // record, which the sample leaves at its default.
  EXPECT_FLOAT_EQ(Game().GetCamera()->GetFieldOfView(),
                  SetImageBuilder::Camera{}.hfov * 180.0f / 3.14159265f);
  EXPECT_TRUE(DrawnFromTheSetsCamera());

  // The player clicks the floor at the door and walks into the second set.
  play([&] {
    WalkTo(SampleInstallBuilder::kDoor[0], SampleInstallBuilder::kDoor[2]);
    ASSERT_TRUE(WaitFor("the second set", [&] { return CurrentSet() == SampleInstallBuilder::kSecondSet; }));
  });
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSecondSet);

  // The set's load read the file beside it.
  const QyJovCentrifugeConfig* config = QySgJovCentrifuge::GetConfiguration();
  ASSERT_NE(config, nullptr) << desktop.debugText();
  EXPECT_EQ(config->m_strEntity, SampleInstallBuilder::kCentrifugeFigure);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(config->m_astrAreas[i], SampleInstallBuilder::kCentrifugeAreas[i]);
  const float* focus = SampleInstallBuilder::kCentrifugeFocus;
  const QyJovCentrifugeConfig views = CentrifugeConfigWriter::Facing(QyVector3(focus[0], focus[1], focus[2]));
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

  // The next systems follow in turn, and the frames are drawn from each
  // view the camera cuts to; at step 6 it cuts to view 8 and area 3 comes
  // on.
  play([&] { ASSERT_TRUE(RunToStep(2, 600)); });
  EXPECT_TRUE(SystemOn(2));
  std::int32_t cuts = 0;
  std::int32_t last = centrifuge->GetLastPreset();
  play([&] {
    FramesUntil(
        [&] {
          if (centrifuge->GetLastPreset() != last) {
            ++cuts, last = centrifuge->GetLastPreset();
            EXPECT_TRUE(DrawnFromPreset(static_cast<std::uint32_t>(last))) << "cut " << cuts;
          }
          return centrifuge->GetStep() >= 6;
        },
        3000);
  });
  ASSERT_EQ(centrifuge->GetStep(), 6u);
  EXPECT_GT(cuts, 1) << "the camera cuts between views at random";
  EXPECT_EQ(centrifuge->GetLastPreset(), 8);
  EXPECT_TRUE(DrawnFromPreset(8));
  for (int n : {3, 2, 1, 0, 4}) EXPECT_TRUE(SystemOn(n)) << n;
  EXPECT_TRUE(Enabled(QyAreaManager::Find(), SampleInstallBuilder::kCentrifugeAreas[2]));
  EXPECT_FALSE(Enabled(QyAreaManager::Find(), SampleInstallBuilder::kCentrifugeAreas[0]));
  // View 8 holds for six seconds, and the shake dies down: the frames are
  // drawn from its very place.
  play([&] {
    ASSERT_TRUE(WaitFor("the shake to die down", [&] { return centrifuge->GetShake() < 0.005f; }));
  });
  EXPECT_EQ(centrifuge->GetStep(), 6u);
  EXPECT_LT(ShakeReach(), 0.05f);
  EXPECT_TRUE(DrawnFromPreset(8));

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
  // At step 16 the camera cuts to the wide view 19.
  play([&] { ASSERT_TRUE(RunToStep(16, 600)); });
  EXPECT_EQ(centrifuge->GetLastPreset(), 19);
  EXPECT_TRUE(DrawnFromPreset(19));

  // Once the shake has died down the player steps away from the door he
  // came in by and goes back through it: the scene gives the camera back,
  // and the first set's frames are drawn from its own camera again.
  play([&] {
    ASSERT_TRUE(WaitFor("the shake to die down", [&] { return centrifuge->GetShake() < 0.001f; }));
  });
  const float away[2] = {5.0f, 6.0f};
  play([&] {
    WalkTo(away[0], away[1]);
    ASSERT_TRUE(WaitFor("the hero away from the door",
                        [&] { return std::hypot(HeroAt().x - away[0], HeroAt().z - away[1]) < 0.3f; }));
  });
  centrifuge = nullptr;
  play([&] {
    WalkTo(SampleInstallBuilder::kSecondSetDoor[0], SampleInstallBuilder::kSecondSetDoor[2]);
    ASSERT_TRUE(WaitFor("the first set", [&] { return CurrentSet() == SampleInstallBuilder::kSet; }));
    WaitUntilTheSetIsShown();
  });
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSet);
  EXPECT_EQ(Centrifuge(), nullptr);
  EXPECT_TRUE(DrawnFromTheSetsCamera());
}

// The first set takes the camera back as the player arrives, however he
// comes: here the centrifuge set's hatch takes him there while the scene
// holds the camera, as a set change of another script would, without giving
// it back on the way.
TEST_F(CalvornWholeGameCentrifugeTest, ComingBackByAnotherWayThanTheDoorTheFirstSetTakesTheCameraBack) {
  sample.AddCentrifuge();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  play([&] {
    WaitUntilTheSetIsShown();
    WalkTo(SampleInstallBuilder::kDoor[0], SampleInstallBuilder::kDoor[2]);
    ASSERT_TRUE(WaitFor("the second set", [&] { return CurrentSet() == SampleInstallBuilder::kSecondSet; }));
  });
  // In the long step 6 the scene holds the camera on view 8 for six seconds;
  // once the shake has died down the frames are drawn from that very view,
  // not from the set's camera.
  play([&] {
    ASSERT_TRUE(RunToStep(6, 3000));
    ASSERT_TRUE(WaitFor("the shake to die down", [&] { return Centrifuge()->GetShake() < 0.005f; }));
  });
  ASSERT_NE(Centrifuge(), nullptr);
  ASSERT_EQ(Centrifuge()->GetStep(), 6u);
  EXPECT_TRUE(CameraOverridden());
  EXPECT_TRUE(DrawnFromPreset(8));

  // The player clicks the hatch in the floor and walks over it: it takes him
  // into the first set.
  play([&] {
    WalkTo(SampleInstallBuilder::kCentrifugeHatch[0], SampleInstallBuilder::kCentrifugeHatch[2]);
    ASSERT_TRUE(WaitFor("the first set", [&] { return CurrentSet() == SampleInstallBuilder::kSet; }));
    WaitUntilTheSetIsShown();
  });
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSet);
  EXPECT_GT(
      std::hypot(HeroAt().x - SampleInstallBuilder::kDoor[0], HeroAt().z - SampleInstallBuilder::kDoor[2]),
      1.0f)
      << "he came by the hatch: the way through the door places him at the first set's door";
  // On his arrival the first set's script gives the camera back: the
  // framework's camera drives the engine's again, and the frames are drawn
  // from the set's camera, through its lens.
  play([&] {
    ASSERT_TRUE(WaitFor("the set's camera to drive the frames again",
                        [&] { return !CameraOverridden() && Game().GetCamera()->IsValid(); }));
  });
  EXPECT_TRUE(DrawnFromTheSetsCamera());
}

}  // namespace
