// Sections drawn on OpenGL (llvmpipe in CI): a skinned one, whose bone
// palette the draw executor sends and the generated skinning shader reads,
// so a triangle bound to two bones lands where its weighted bones move it;
// and a frame of entities, whose draws each cost a few GL calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/gl/GlCallCounter.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlSectionFixture.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/ShadowTestWorld.h"

namespace {

constexpr std::uint32_t kDeferredWindowSide = 32;

/// Four bones: bone 1 moves by (0, 1, 0), bone 3 by (1, 0, 0) after turning
/// x into y and y into -x; the others stay.
class FourBones : public QyNodeBase, public QyBoneSource {
 public:
  std::uint32_t GetBoneCount() const override { return 4; }
  QyMatrix44 GetSkinMatrix(std::uint32_t bone, std::uint32_t /*frame*/) const override {
    QyMatrix44 matrix;
    for (int i = 0; i < 4; ++i) matrix.m[i][i] = 1.0f;
    if (bone == 1) matrix.m[3][1] = 1.0f;
    if (bone == 3) {
      // Row vectors: (x, y) x M = (-y, x) + (1, 0).
      matrix.m[0][0] = 0.0f;
      matrix.m[0][1] = 1.0f;
      matrix.m[1][0] = -1.0f;
      matrix.m[1][1] = 0.0f;
      matrix.m[3][0] = 1.0f;
    }
    return matrix;
  }
};

using QyDrawDeferredSectionGlTest = GlSectionFixture<kDeferredWindowSide>;

TEST_F(QyDrawDeferredSectionGlTest, ASkinnedTriangleLandsWhereItsWeightedBonesMoveIt) {
  // Untextured 3D, two influences; streams: positions, colours, blend
  // indices, blend weights (the executor's order).
  const QyShaderKey key{{(1u << 1) | (2u << 29), 0, 0, 0x1100101}};
  QyShader* shader = shaders.GetShader(nullptr, key, nullptr);
  ASSERT_NE(shader, nullptr);
  ASSERT_EQ(shader->GetBuilt(), 1u);
  ASSERT_NE(shader->GetVertexShader(), 0u);
  shaders.Bind(shader, nullptr);
  const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float zero[4] = {};
  QyDeviceState& state = QyDeviceState::Get();
  state.SetVertexConstants(26, one, 1);   // ambient
  state.SetVertexConstants(33, one, 1);   // colour multiplier
  state.SetVertexConstants(34, zero, 1);  // colour addend

  // A small triangle left of and below the centre; every vertex takes
  // palette entry 0 (bone 3) and entry 1 (bone 1) at half weight each.
  QyRenderStreamSet streams;
  streams.m_aSets[QyRenderStreamSet::POSITION].push_back(Holder(std::vector<float>{
      -0.45f, -0.45f, 0.5f, 1.0f, -0.05f, -0.45f, 0.5f, 1.0f, -0.25f, -0.05f, 0.5f, 1.0f}));
  streams.m_aSets[QyRenderStreamSet::COLOUR].push_back(
      Holder(std::vector<std::uint32_t>{0xFF404040u, 0xFF404040u, 0xFF404040u}));
  // Packed indices: the lowest byte is the first influence.
  streams.m_aSets[QyRenderStreamSet::BLEND_INDICES].push_back(
      Holder(std::vector<std::uint32_t>{0x0100u, 0x0100u, 0x0100u}));
  streams.m_aSets[QyRenderStreamSet::BLEND_WEIGHTS].push_back(
      Holder(std::vector<float>{0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0}));
  streams.m_aIndexSets.push_back(
      static_cast<QyD3dIndexRenderStream*>(Holder(std::vector<std::uint16_t>{0, 1, 2}, true)));
  streams.m_uiVertexCount = 3;

  QyMeshPart part;
  part.m_aPalette = {3, 1};
  QyPrimitiveGroup group;
  group.m_ucFlags = 1;
  QyPrimitiveRun run;
  run.m_usType = 3;
  run.m_usVertexCount = 3;
  run.m_usPrimitiveCount = 1;
  group.m_aRuns.push_back(run);
  part.m_aGroups.push_back(group);

  QyNodePtr bones(new FourBones);
  QyDeferredSection section;
  section.m_RenderParams.Init();
  section.m_pStreamSet = &streams;
  section.m_pMeshPart = &part;
  section.m_pRenderNode = bones.Get();
  for (int i = 0; i < 4; ++i) section.m_matWVP.m[i][i] = section.m_matW.m[i][i] = 1.0f;

  gl->SetRenderState(platform::GPU_RS_CULLMODE, 1);
  gl->Clear(platform::GPU_CLEAR_TARGET | platform::GPU_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  QyDrawDeferredSection(section);
  platform::GpuPicture picture;
  ASSERT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
  const auto green = [&picture](float x, float y) {
    const auto column =
        static_cast<std::uint32_t>((x + 1.0f) * 0.5f * static_cast<float>(kDeferredWindowSide));
    const auto row = static_cast<std::uint32_t>((1.0f - y) * 0.5f * static_cast<float>(kDeferredWindowSide));
    return picture.bgra[(row * picture.width + column) * 4 + 1];
  };
  // Half of bone 3 ((-y, x) + (1, 0)) and half of bone 1 ((x, y) + (0, 1))
  // take the vertices to (0.5, 0.05), (0.7, 0.25) and (0.4, 0.35), the
  // centroid (-0.25, -0.32) to (0.53, 0.22): vertex colour 0x40, doubled by
  // the pixel shader.
  EXPECT_NEAR(green(0.53f, 0.22f), 0x80, 3);
  struct Elsewhere {
    float x, y;
    const char* what;
  } elsewhere[] = {
      {-0.25f, -0.32f, "not moved"},
      {-0.25f, 0.68f, "bone 1 alone"},
      {0.25f, 0.18f, "translations without the turn"},
  };
  for (const Elsewhere& place : elsewhere) EXPECT_EQ(green(place.x, place.y), 0) << place.what;

  // Indices beyond the ten palette entries take the last one (bone 1 here)
  // instead of reading past the palette.
  const std::uint32_t beyond[] = {0xC8FFu, 0xC8FFu, 0xC8FFu};
  QyD3dRenderStream* indices = streams.m_aSets[QyRenderStreamSet::BLEND_INDICES][0];
  std::memcpy(gl->LockBuffer(indices->m_hBuffer, 0, 0, 0), beyond, sizeof beyond);
  gl->UnlockBuffer(indices->m_hBuffer);
  part.m_aPalette = {3, 3, 3, 3, 3, 3, 3, 3, 3, 1};
  gl->Clear(platform::GPU_CLEAR_TARGET | platform::GPU_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  QyDrawDeferredSection(section);
  ASSERT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
  EXPECT_NEAR(green(-0.25f, 0.68f), 0x80, 3);
  EXPECT_EQ(green(0.53f, 0.22f), 0);
}

/// A window drawing a room of entities on OpenGL, each one triangle of its
/// own mesh and material, frames run as the window manager runs them.
class QyDrawDeferredSectionGlFrameTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kFrameSide = 64;
  static constexpr std::uint32_t kEntities = 40;

  void SetUp() override {
    gl = glDevice.Open(kFrameSide, kFrameSide);
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    world = std::make_unique<ShadowTestWorld>(*gl);
    world->materials.PostInit();
    blits.Init();
    world->windows.SetBackBufferSize(kFrameSide, kFrameSide);
    world->windows.SetRenderTargetSize(0, 0);
    const QyNodePtr room(new QySgRenderNode);
    world->Keep(room);
    auto* parent = static_cast<QySgRenderNode*>(room.Get());
    // Eight columns of five rows ten ahead of the camera, inside its view.
    const QyVector3 corners[] = {{-0.3f, 0, 0}, {0, 0.6f, 0}, {0.3f, 0, 0}};
    const std::uint16_t faces[] = {0, 1, 2};
    for (std::uint32_t i = 0; i < kEntities; ++i) {
      const QyVector3 at(static_cast<float>(i % 8) - 3.5f, static_cast<float>(i / 8) - 2.5f, 10.0f);
      world->MeshEntity(nullptr, at, 0, corners, faces, 0xFF808080u, nullptr, parent);
    }
    world->camera->SetAspectRatio(1.0f);
    world->camera->UpdateWorldMatrix();
    world->camera->Update();
    QySgWindowNode* window = world->Window();
    window->SetCamera(world->camera);
    QyWindowManagerBase::SetDefaultCamera(world->camera);
    window->AddSceneRoot(parent);
    window->SetClearColour(0xFF000000u);
    window->SetWindowFlags(QY_WINDOWWORD_CLEAR_COLOUR | QY_WINDOWWORD_CLEAR_DEPTH);
  }
  void TearDown() override {
    if (!world) return;
    world->Window()->ClearFrameBuckets();
    world->Window()->ClearSceneRoots();
    QyWindowManagerBase::SetDefaultCamera(nullptr);
    blits.Shutdown();
    shaders.ReleaseAll();
    world.reset();
    glDevice.Close();
  }

  void Frame() {
    QySgWindowNode* window = world->Window();
    window->Update();
    window->Render();
    window->ProcessJob(0);
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::unique_ptr<ShadowTestWorld> world;
  QyBlitManager blits;
};

TEST_F(QyDrawDeferredSectionGlFrameTest, EachEntitysDrawCostsFewGlCalls) {
  // The first frame builds the shaders and sets up each mesh's inputs.
  Frame();
  platform::GlCallCounter counter;
  ASSERT_TRUE(counter.Installed()) << "an entry point the device uses cannot be found";
  Frame();
  const double callsPerDraw = static_cast<double>(counter.Counts().calls) / kEntities;
  const double bytesPerDraw = static_cast<double>(counter.Counts().uniformBytes) / kEntities;
  RecordProperty("gl_calls_per_draw", std::to_string(callsPerDraw));
  RecordProperty("uniform_bytes_per_draw", std::to_string(bytesPerDraw));
  EXPECT_LE(callsPerDraw, 12.0);
  // The registers that differ from one entity to the next (parts of its
  // matrices) are sent, not the files between them.
  EXPECT_LE(bytesPerDraw, 16 * 16.0);

  // Every entity drew: forty grey triangles apart on the black.
  platform::GpuPicture picture;
  ASSERT_EQ(gl->ReadBackBuffer(picture), platform::GpuResult::Ok);
  std::uint32_t lit = 0;
  for (std::size_t p = 0; p + 3 < picture.bgra.size(); p += 4) lit += picture.bgra[p + 1] > 0x20 ? 1u : 0u;
  EXPECT_GE(lit, kEntities);
}

}  // namespace
