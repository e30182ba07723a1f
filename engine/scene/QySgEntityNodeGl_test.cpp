// A skinned entity drawn on OpenGL (llvmpipe in CI): the entity gives the
// draw executor its animator's bones, so an arm whose elbow is bent draws
// bent, where the mesh in its bind pose is straight.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlSectionFixture.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

constexpr std::uint32_t kSide = 64;

// A quarter turn about z (row vectors: (x, y) becomes (-y, x)), then `at`.
QyMatrix44 QuarterTurnThen(float x, float y) {
  QyMatrix44 m = TranslationMatrix(x, y, 0.0f);
  m.m[0][0] = 0.0f, m.m[0][1] = 1.0f;
  m.m[1][0] = -1.0f, m.m[1][1] = 0.0f;
  return m;
}

using QySgEntityNodeGlTest = GlSectionFixture<kSide>;

TEST_F(QySgEntityNodeGlTest, ASkinnedArmDrawsBentAtTheElbow) {
  // Untextured 3D, two influences (the second always weighs 0).
  const QyShaderKey key{{(1u << 1) | (2u << 29), 0, 0, 0x1100101}};
  QyShader* shader = shaders.GetShader(nullptr, key, nullptr);
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->GetVertexShader(), 0u);
  shaders.Bind(shader, nullptr);
  const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float zero[4] = {};
  QyDeviceState& state = QyDeviceState::Get();
  state.SetVertexConstants(26, one, 1);   // ambient
  state.SetVertexConstants(33, one, 1);   // colour multiplier
  state.SetVertexConstants(34, zero, 1);  // colour addend

  // The arm in its bind pose lies along x at y = 0: the upper arm from the
  // shoulder (-0.8, 0) to the elbow (0, 0) on bone 0 ("Hip", the root), the
  // forearm from the elbow to (0.8, 0) on bone 1.
  QyAnimationManager animations;
  QyNodePtr skeleton = MakeSkeleton(
      {{"Hip", -1, 0, TranslationMatrix(-0.8f, 0, 0)}, {"elbow", 0, 0, TranslationMatrix(0, 0, 0)}});
  QyNodePtr placement(new QySgTransformNode);
  QyNodePtr animatorHold;
  static_cast<QyDefAnimatorNode*>(skeleton.Get())
      ->CreateInstance(animatorHold, 0, nullptr, static_cast<QySgNode*>(placement.Get()));
  auto* animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
  // The pose: the whole arm 0.3 lower, the forearm turned up at the elbow.
  for (std::uint32_t copy : {0u, 1u}) {
    animator->GetModelMatrices(copy)[0] = TranslationMatrix(-0.8f, -0.3f, 0);
    animator->GetModelMatrices(copy)[1] = QuarterTurnThen(0, -0.3f);
  }

  QyNodePtr resource(new QyResEntity);
  auto* mesh = static_cast<QyResEntity*>(resource.Get());
  mesh->SetResourceFlags(QY_RESENTITY_SKINNED);
  QyNodePtr definition(new QyDefEntityNode);
  static_cast<QyDefEntityNode*>(definition.Get())->SetResource(mesh);
  QyNodePtr made;
  static_cast<QyDefEntityNode*>(definition.Get())->CreateInstance(made, 0, nullptr, nullptr);
  auto* entity = static_cast<QySgEntityNode*>(made.Get());
  entity->SetAnimator(animator);

  const float h = 0.1f;
  QyRenderStreamSet streams;
  streams.m_aSets[QyRenderStreamSet::POSITION].push_back(Holder(
      std::vector<float>{-0.8f, -h, 0.5f, 1, 0,    -h, 0.5f, 1, -0.8f, h, 0.5f, 1, 0,    h, 0.5f, 1,  //
                         0,     -h, 0.5f, 1, 0.8f, -h, 0.5f, 1, 0,     h, 0.5f, 1, 0.8f, h, 0.5f, 1}));
  streams.m_aSets[QyRenderStreamSet::COLOUR].push_back(Holder(std::vector<std::uint32_t>(8, 0xFF404040u)));
  // Palette entry 0 for the upper arm, entry 1 for the forearm.
  streams.m_aSets[QyRenderStreamSet::BLEND_INDICES].push_back(
      Holder(std::vector<std::uint32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
  std::vector<float> weights;
  for (int v = 0; v < 8; ++v) weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
  streams.m_aSets[QyRenderStreamSet::BLEND_WEIGHTS].push_back(Holder(weights));
  streams.m_aIndexSets.push_back(static_cast<QyD3dIndexRenderStream*>(
      Holder(std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}, true)));
  streams.m_uiVertexCount = 8;

  QyMeshPart part;
  part.m_aPalette = {0, 1};
  QyPrimitiveGroup group;
  QyPrimitiveRun run;
  run.m_usType = 3;
  run.m_usVertexCount = 8;
  run.m_usPrimitiveCount = 4;
  group.m_aRuns.push_back(run);
  part.m_aGroups.push_back(group);

  // As the entity's draw records it: drawn with the root's world matrix
  // (the view and projection are the identity here).
  QyDeferredSection section;
  section.m_RenderParams.Init();
  section.m_pStreamSet = &streams;
  section.m_pMeshPart = &part;
  section.m_pRenderNode = entity;
  QyMatrix44 root;
  ASSERT_EQ(animator->GetRootWorldMatrix(root), 1);
  section.m_matWVP = section.m_matW = root;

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
  // Vertex colour 0x40, doubled by the pixel shader.
  EXPECT_NEAR(green(-0.4f, -0.3f), 0x80, 3) << "the upper arm, lowered";
  EXPECT_NEAR(green(0.0f, 0.3f), 0x80, 3) << "the forearm, turned up";
  EXPECT_EQ(green(0.5f, -0.3f), 0) << "no forearm straight on";
  EXPECT_EQ(green(0.5f, 0.0f), 0) << "nor in the bind pose";

  entity->SetAnimator(nullptr);
  animator->Destroy(0);
  static_cast<QySgTransformNode*>(placement.Get())->SetAnimator(nullptr);
  entity->Detach();
  static_cast<QyDefEntityNode*>(definition.Get())->Detach();
}

}  // namespace
