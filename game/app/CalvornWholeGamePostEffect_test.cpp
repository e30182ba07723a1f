// A post effect on in the sample's set: the sector's project places an old
// television's picture, which the program's frames update and draw over the
// frame's screen copy.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QySgSfxTV.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/Platform.h"
#include "platform/posix/FileSettingsStore.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGamePlayer.h"
#include "tests/support/WholeGameRun.h"

namespace {

QySgSfxTV* TheTelevision() {
  QySgNode* found = nullptr;
  QyApp::FindSgNodeByName(SampleInstallBuilder::kPostEffectInstance, &found);
  return dynamic_cast<QySgSfxTV*>(found);
}

class CalvornWholeGamePostEffectTest : public WholeGameTest {};

TEST_F(CalvornWholeGamePostEffectTest, TheSetsTelevisionIsOnAndLaysTheScreenCopyInRows) {
  sample.AddPostEffect();
  ASSERT_EQ(StartAndRun(10), "") << desktop.debugText();
  QySgSfxTV* tv = TheTelevision();
  ASSERT_NE(tv, nullptr) << "the sector's project placed it";
  const std::uint32_t on = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE;
  EXPECT_EQ(tv->GetBaseFlags() & on, on);
  // Updated: ten rows down to nine tenths of the screen.
  EXPECT_FLOAT_EQ(tv->GetRowY(0), 0.0f);
  EXPECT_GT(tv->GetRowY(9), 0.0f);
  EXPECT_NEAR(tv->GetRowY(5) / tv->GetRowY(9), 5.0f / 9.0f, 1e-5f);
  // Drawn: its material shows the pooled screen copy.
  auto* material = dynamic_cast<QyDefMaterialNode*>(tv->GetMaterial());
  ASSERT_NE(material, nullptr);
  ASSERT_NE(QyPostProcessManagerBase::Find(), nullptr);
  EXPECT_EQ(material->GetTexture(0), QyPostProcessManagerBase::Find()->GetTarget(7, 512, 0));
}

// On the OpenGL device (SDL's offscreen driver in CI) the picture of the
// set shows through the television's rows: the screen copy at half
// strength over itself, three quarters of each colour, and black stays
// black.
class CalvornWholeGamePostEffectGlTest : public WholeGameGlTest {};

TEST_F(CalvornWholeGamePostEffectGlTest, TheFloorShowsDimmedThroughTheTelevisionsRows) {
  platform::FileSettingsStore settings(platform::FileSettingsStore::LocateFromEnvironment());
  ASSERT_TRUE(
      settings.Save(platform::SettingsRoot::User, WindowedVideoSettingsWithoutAntialiasing(1024, 768)));
  platform::GpuPicture picture;
  QyMatrix44 viewProjection;
  bool on = false;
  const std::string fatal = Run(SampleInstallBuilder().AddPostEffect(), [&](WholeGameRun& run) {
    // Read once the set is shown: under the loading screen's veil as it
    // fades out the floor is darker still.
    ASSERT_NO_FATAL_FAILURE(WholeGamePlayer(run).WaitUntilTheSetIsShown());
    on = TheTelevision() != nullptr;
    desktop->gpu().ReadBackBuffer(picture);
    const QyNodePtr camera = QyCameraManager::Find()->GetCurrentCamera();
    viewProjection = static_cast<QySgCameraNode*>(camera.Get())->GetViewProjectionMatrix();
  });
  ASSERT_EQ(fatal, "");
  ASSERT_TRUE(on);
  ASSERT_GT(picture.width, 0u);
  // A bare stretch of floor between the crate and the fan, well inside the
  // rows (the top nine tenths of the screen).
  const float at[3] = {4.0f, 0.0f, 3.0f};
  float clip[4];
  for (int c = 0; c < 4; ++c)
    clip[c] = at[0] * viewProjection.m[0][c] + at[1] * viewProjection.m[1][c] +
              at[2] * viewProjection.m[2][c] + viewProjection.m[3][c];
  ASSERT_GT(clip[3], 0.0f);
  const auto px =
      static_cast<std::uint32_t>((clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(picture.width));
  const auto py =
      static_cast<std::uint32_t>((1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(picture.height));
  ASSERT_LT(px, picture.width);
  ASSERT_LT(py, picture.height * 8 / 10);
  const auto channel = [&](std::uint32_t x, std::uint32_t y, int c) {
    return static_cast<int>(picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4 + c]);
  };
  const int floor = static_cast<int>(SampleInstallBuilder::kFloorColour & 0xFFu);
  const float k = (128.0f / 255.0f) * (128.0f / 255.0f) + (1.0f - 128.0f / 255.0f);
  const auto dimmed = static_cast<int>(std::lround(static_cast<float>(floor) * k));
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(channel(px, py, c), dimmed, 3) << "channel " << c << " of the floor";
  for (int c = 0; c < 3; ++c) EXPECT_EQ(channel(4, 4, c), 0) << "the background in the top corner";
}

}  // namespace
