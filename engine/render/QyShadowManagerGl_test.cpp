// The shadow manager's projected shadow drawn on OpenGL (llvmpipe in CI)
// through the frame driver: the caster copies into the shadow texture, the
// blur, and the receiver copies with the shadow texture thrown onto them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/LightWorld.h"
#include "tests/support/ShadowTestWorld.h"

namespace {

constexpr std::uint32_t kShadowWindowSide = 96;
// An entity base flag: the entity takes the lights around it at run time.
constexpr std::uint32_t kRunTimeLight = 0x2000000u;

/// A room holding a shadow-casting point light, a floor that receives
/// projected shadows and a box floating above it that casts them, seen from
/// above and in front; frames are recorded and drawn as the window manager
/// does (caster selection, record, then the window's draw). The floor is
/// textured (texel 0x60, white vertices: 0xC0 on the screen), so a receiver
/// copy that replaced the floor's picture instead of darkening it shows.
class QyShadowManagerGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = glDevice.Open(kShadowWindowSide, kShadowWindowSide);
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    world = std::make_unique<ShadowTestWorld>(*gl);
    lightWorld = std::make_unique<LightWorld>();
    shadows = std::make_unique<QyShadowManager>();
    shadows->Init();
    shadows->m_uiShadowResolution = 128;
    world->materials.PostInit();
    blits.Init();
    world->windows.SetBackBufferSize(kShadowWindowSide, kShadowWindowSide);
    world->windows.SetRenderTargetSize(0, 0);
    BuildScene();
  }
  void TearDown() override {
    if (!world) return;
    world->Window()->ClearFrameBuckets();
    world->Window()->ClearSceneRoots();
    QyWindowManagerBase::SetDefaultCamera(nullptr);
    shadows->Shutdown();
    shadows.reset();
    post.ReleaseTargets();
    blits.Shutdown();
    lightWorld.reset();
    floorTexture.Release();
    shaders.ReleaseAll();
    world.reset();
    glDevice.Close();
  }

  void BuildScene() {
    const QyNodePtr room(new QySgRenderNode);
    world->Keep(room);
    auto* parent = static_cast<QySgRenderNode*>(room.Get());
    roomNode = parent;
    QySgLightNode* light = lightWorld->Light(QY_LIGHTTYPE_POINT, QyVector3(0.3f, 6.0f, 0.2f), 0.9f, 20.0f,
                                             QY_LIGHTFLAG_SHADOW_CAST);
    lightDefinition = static_cast<QyDefLightNode*>(light->GetDefinition());
    lightDefinition->SetShadowRadius(2);
    parent->GetLights().Add(light);

    // The floor's own origin is away from the world's: the shadow must not
    // move with it.
    const QyVector3 floor[] = {{-9, 0, -9}, {-9, 0, 7}, {7, 0, -9}, {7, 0, 7}};
    const std::uint16_t floorFaces[] = {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1};
    const std::uint32_t grey[4] = {0xFF606060u, 0xFF606060u, 0xFF606060u, 0xFF606060u};
    floorTexture =
        world->textures.CreateTexture(2, 2, 1u, 1, reinterpret_cast<const std::uint8_t*>(grey), sizeof grey);
    world->MeshEntity("floor", QyVector3(1, 0, 1), QY_RESENTITY_SHADOW_RECEIVE, floor, floorFaces,
                      0xFFFFFFFFu, floorTexture.Get(), parent);
    // A closed box 1 x 0.3 x 1 from 1.5 above the floor.
    const QyVector3 box[] = {{-0.5f, 0, -0.5f},   {0.5f, 0, -0.5f},     {-0.5f, 0, 0.5f},
                             {0.5f, 0, 0.5f},     {-0.5f, 0.3f, -0.5f}, {0.5f, 0.3f, -0.5f},
                             {-0.5f, 0.3f, 0.5f}, {0.5f, 0.3f, 0.5f}};
    const std::uint16_t boxFaces[] = {0, 1, 2, 2, 1, 3, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                      2, 3, 6, 6, 3, 7, 0, 2, 4, 4, 2, 6, 1, 5, 3, 3, 5, 7};
    caster = world->MeshEntity("crate", QyVector3(0, 1.5f, 0), QY_RESENTITY_SHADOW_CAST, box, boxFaces,
                               0xFF4040C0u, nullptr, parent);
    caster->SetBaseFlags(caster->GetBaseFlags() | kRunTimeLight);

    // The camera 4 up and 7 back, looking at the floor under the box.
    const QyVector3 eye(0.0f, 4.0f, -7.0f);
    QyVector3 z = QyVector3(0.0f, 0.0f, 0.0f) - eye;
    z.Normalise();
    QyVector3 x = QyVector3::Cross(QyVector3(0.0f, 1.0f, 0.0f), z);
    x.Normalise();
    const QyVector3 y = QyVector3::Cross(z, x);
    QyMatrix44* placed = world->camera->GetLocalMatrixForWrite();
    const QyVector3 rows[4] = {x, y, z, eye};
    for (int r = 0; r < 4; ++r) {
      placed->m[r][0] = rows[r].x;
      placed->m[r][1] = rows[r].y;
      placed->m[r][2] = rows[r].z;
    }
    world->camera->SetAspectRatio(1.0f);
    world->camera->UpdateWorldMatrix();
    world->camera->Update();

    QySgWindowNode* window = world->Window();
    window->SetCamera(world->camera);
    QyWindowManagerBase::SetDefaultCamera(world->camera);
    window->AddSceneRoot(parent);
    window->SetClearColour(0xFF404040u);
    window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
  }

  /// One frame as the window manager runs it, read back.
  platform::GpuPicture DrawFrame() {
    QySgWindowNode* window = world->Window();
    shadows->Update();
    caster->Update();  // joins the casters
    lightWorld->lights.ClearActiveLights();
    shadows->SelectCasters();
    window->Update();
    window->Render();
    window->ProcessJob(0);
    platform::GpuPicture picture;
    EXPECT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
    return picture;
  }

  /// The mean of red, green and blue over the 3 x 3 pixels around the point
  /// of the floor at (x, 0, z); -1 when it is off the picture.
  float Brightness(const platform::GpuPicture& picture, float x, float z) const {
    return Brightness(picture, QyVector3(x, 0.0f, z));
  }
  /// The same around the world point `at`.
  float Brightness(const platform::GpuPicture& picture, const QyVector3& at) const {
    const QyMatrix44& vp = world->camera->GetViewProjectionMatrix();
    float clip[4];
    for (int c = 0; c < 4; ++c)
      clip[c] = at.x * vp.m[0][c] + at.y * vp.m[1][c] + at.z * vp.m[2][c] + vp.m[3][c];
    if (!(clip[3] > 0.0f)) return -1.0f;
    const float px = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(picture.width);
    const float py = (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(picture.height);
    const auto cx = static_cast<std::int32_t>(std::floor(px));
    const auto cy = static_cast<std::int32_t>(std::floor(py));
    const auto w = static_cast<std::int32_t>(picture.width);
    const auto h = static_cast<std::int32_t>(picture.height);
    if (cx < 1 || cy < 1 || cx + 1 >= w || cy + 1 >= h) return -1.0f;
    float sum = 0.0f;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        const std::uint8_t* pixel = &picture.bgra[(static_cast<std::size_t>(cy + dy) * picture.width +
                                                   static_cast<std::size_t>(cx + dx)) *
                                                  4];
        sum += static_cast<float>(pixel[0] + pixel[1] + pixel[2]) / 3.0f;
      }
    }
    return sum / 9.0f;
  }

  /// The red channel of shadow texture `pass`, read back; empty when it
  /// cannot be read.
  std::vector<std::uint8_t> ShadowTexels(std::uint32_t pass) const {
    std::vector<std::uint8_t> red;
    auto* texture = dynamic_cast<QyDefTextureNode*>(shadows->GetShadowTexture(pass));
    const auto* resource = texture ? dynamic_cast<const QyResTexture*>(texture->GetResource()) : nullptr;
    if (!resource || resource->GetDeviceTexture() == 0) return red;
    const std::uint32_t side = texture->GetWidth();
    const platform::GpuHandle copy = gl->CreateTexture(
        {platform::GpuTextureKind::SystemMemory, side, side, 1, 0, platform::GpuFormat::A8R8G8B8});
    platform::GpuLockedRect locked;
    if (copy != 0 && gl->GetRenderTargetData(resource->GetDeviceTexture(), copy) == platform::GpuResult::Ok &&
        gl->LockTexture(copy, 0, 0, platform::GPU_LOCK_READONLY, locked) == platform::GpuResult::Ok) {
      const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
      for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) red.push_back(bits[y * locked.pitch + 4 * x + 2]);
      }
      gl->UnlockTexture(copy, 0, 0);
    }
    if (copy != 0) gl->ReleaseTexture(copy);
    return red;
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::unique_ptr<ShadowTestWorld> world;
  std::unique_ptr<LightWorld> lightWorld;
  std::unique_ptr<QyShadowManager> shadows;
  QyBlitManager blits;
  QyPostProcessManagerBase post;
  QySgEntityNode* caster = nullptr;
  QySgRenderNode* roomNode = nullptr;
  QyDefLightNode* lightDefinition = nullptr;
  QyNodePtr floorTexture;
};

TEST_F(QyShadowManagerGlTest, TheFloorUnderACasterIsDarkerOnlyWhileShadowsAreDrawn) {
  // Shadows off: no projector is drawn.
  shadows->m_uiMaxShadowCasters = 0;
  const platform::GpuPicture plain = DrawFrame();
  const float plainUnder = Brightness(plain, 0.0f, 0.0f);
  const float plainAway = Brightness(plain, -2.5f, 2.5f);
  EXPECT_NEAR(plainUnder, 192.0f, 4.0f) << "the floor is drawn where the camera sees it";
  EXPECT_NEAR(plainAway, 192.0f, 4.0f);

  shadows->m_uiMaxShadowCasters = 3;
  DrawFrame();  // makes the shadow texture the receivers are drawn with
  const platform::GpuPicture shaded = DrawFrame();
  EXPECT_EQ(shadows->GetProjectorCount(), 1u);
  const float under = Brightness(shaded, 0.0f, 0.0f);
  const float away = Brightness(shaded, -2.5f, 2.5f);
  EXPECT_LT(under, away - 30.0f) << "the shadow darkens the floor under the box";
  EXPECT_NEAR(away, plainAway, 8.0f) << "away from the box the floor is as before";
}

TEST_F(QyShadowManagerGlTest, TheBlurSoftensTheShadowTexturesEdge) {
  // Unblurred, the texture holds white and the caster's one flat shade;
  // the blur passes blend the quarter-size copy back over it, which gives
  // the shade's edge levels in between.
  struct Case {
    std::uint32_t passes;
    bool soft;
  };
  for (const Case& c : {Case{0, false}, Case{4, true}}) {
    SCOPED_TRACE(c.passes);
    shadows->m_uiShadowSmoothingPasses = c.passes;
    DrawFrame();
    const std::vector<std::uint8_t> red = ShadowTexels(0);
    ASSERT_FALSE(red.empty());
    const std::uint8_t darkest = *std::min_element(red.begin(), red.end());
    EXPECT_LT(darkest, 200) << "the caster is drawn into the texture";
    std::set<std::uint8_t> between;
    for (const std::uint8_t value : red) {
      if (value > darkest + 2 && value < 253) between.insert(value);
    }
    if (c.soft) {
      EXPECT_GE(between.size(), 4u) << "the edge is graded";
    } else {
      EXPECT_TRUE(between.empty()) << "two levels only";
    }
  }
}

TEST_F(QyShadowManagerGlTest, TheShadowsShadeFollowsTheLightsShadowIntensity) {
  // The caster is drawn in the flat shade of its copy, not black: with no
  // ambient hue (blend 0) and the light straight above, a texel of the
  // caster is 2 x shade, shade = 0.5 (1 - I) + 0.5 I r^2 / D^2 with the
  // projector 0.3 and 0.2 off the caster's axis and 2 above its top.
  shadows->m_uiShadowSmoothingPasses = 0;
  struct Case {
    float intensity;
    float texel;
  };
  const float spread = 0.13f / 4.0f;
  for (const Case& c :
       {Case{1.0f, 255.0f * 2.0f * (0.5f * spread)}, Case{0.2f, 255.0f * 2.0f * (0.4f + 0.1f * spread)}}) {
    SCOPED_TRACE(c.intensity);
    lightDefinition->SetShadowValues(c.intensity, 0.0f);
    DrawFrame();
    const std::vector<std::uint8_t> red = ShadowTexels(0);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(*std::min_element(red.begin(), red.end()), c.texel, 6.0f);
  }
}

TEST_F(QyShadowManagerGlTest, AWallTiltedToTheProjectorTakesTheShadowWhereTheBoxHidesTheLight) {
  // A wall across the room just behind the box, from the floor to near the
  // projector's height: its corners lie at very different depths in the
  // projector's view, so its shadow is only right when the projected
  // coordinates are divided per pixel. The projector is at (0.3, 3.8, 0.2)
  // (the light's x and z, 2 above the box's top); on the wall, the box
  // hides it below about 1.13 and within a band around x = 0.3.
  const QyVector3 wall[] = {{-4, 0, 0}, {4, 0, 0}, {-4, 3.5f, 0}, {4, 3.5f, 0}};
  const std::uint16_t wallFaces[] = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2};
  world->MeshEntity("wall", QyVector3(0, 0, 0.6f), QY_RESENTITY_SHADOW_RECEIVE, wall, wallFaces, 0xFFFFFFFFu,
                    floorTexture.Get(), roomNode);
  shadows->m_uiShadowSmoothingPasses = 0;
  DrawFrame();
  const platform::GpuPicture picture = DrawFrame();
  const float shaded = Brightness(picture, QyVector3(0.3f, 0.3f, 0.6f));
  const float aboveTheShadow = Brightness(picture, QyVector3(0.3f, 1.8f, 0.6f));
  const float besideTheShadow = Brightness(picture, QyVector3(-2.5f, 0.3f, 0.6f));
  EXPECT_NEAR(aboveTheShadow, 192.0f, 8.0f) << "the light reaches the wall above the box's shadow";
  EXPECT_NEAR(besideTheShadow, 192.0f, 8.0f) << "and beside it";
  EXPECT_LT(shaded, 192.0f - 60.0f) << "the box hides the light from the wall below it";
}

}  // namespace
