// A skinned section drawn on OpenGL (llvmpipe in CI): the draw executor
// sends the bone palette and the generated skinning shader reads it, so a
// triangle bound to two bones lands where its weighted bones move it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDeferredSection.h"
#include "engine/render/QyDeviceState.h"
#include "engine/render/QyMeshPart.h"
#include "engine/render/QyRenderStreamRegistry.h"
#include "engine/render/QyShader.h"
#include "engine/render/QyShaderManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlSectionFixture.h"

namespace {

constexpr std::uint32_t kSide = 32;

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

using QyDrawDeferredSectionGlTest = GlSectionFixture<kSide>;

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
    const auto column = static_cast<std::uint32_t>((x + 1.0f) * 0.5f * static_cast<float>(kSide));
    const auto row = static_cast<std::uint32_t>((1.0f - y) * 0.5f * static_cast<float>(kSide));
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

}  // namespace
