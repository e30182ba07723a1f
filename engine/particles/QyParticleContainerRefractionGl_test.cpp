// Refraction particles on OpenGL (llvmpipe in CI), drawn through the
// default window, which grabs the picture drawn so far before layer 6: a
// quad whose size z is 1 pulls every corner's screen coordinates to its
// centre, so it shows the colour under its centre all over.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRefractionParticleNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/EffectsGlFixture.h"

namespace {

constexpr std::uint32_t kSide = 64;

class QyParticleContainerRefractionGlTest : public EffectsGlFixture<kSide> {
 protected:
  void SetUp() override {
    EffectsGlFixture::SetUp();
    if (!world) return;
    if (QyParticleContainerRefraction::GetRefractionIndex() == 0xFFFFFFFFu)
      prototype = std::make_unique<QyParticleContainerRefraction>();
    // The camera 10 back from the origin, looking along +z.
    QyMatrix44* placed = world->camera->GetLocalMatrixForWrite();
    *placed = QyMatrix44();
    placed->m[3][2] = -10.0f;
    world->camera->SetAspectRatio(1.0f);
    world->camera->UpdateWorldMatrix();
    world->camera->Update();
    QyWindowManagerBase::SetDefaultCamera(world->camera);

    // The lens: its first stage shows the screen copy.
    screen = world->textures.CreateTexture(16, 16, QY_TEXFLAG_SCREEN | 1u, 1, nullptr, 0);
    ASSERT_TRUE(screen);
    auto* material = new QyDefMaterialNode;
    world->materials.AppendDefNode(material);
    material->SetName("lens");
    material->SetRenderStateWord(QyPrimManager::PLAIN_STATE_WORD);
    material->ClearStages();
    QyMaterialTextureStage stage;
    stage.m_uiFlags = QyMaterialTextureStage::KIND_TEXTURE;
    stage.m_pTexture.Reset(screen.Get());
    material->AddStage(stage);
    // A second, white stage: the screen copy then takes the coordinates of
    // the second stream.
    QyMaterialTextureStage white;
    white.m_uiFlags = QyMaterialTextureStage::KIND_TEXTURE;
    white.m_pTexture.Reset(world->textures.GetNullWhite());
    material->AddStage(white);

    auto* definition = new QyDefRefractionParticleNode;
    typeDef.Reset(definition);
    definition->m_fMinLife = definition->m_fMaxLife = -1.0f;
    definition->m_strMaterialUIDName = "lens";
    auto* type = new QySgRefractionParticleNode;
    typeNode.Reset(type);
    type->SetDefinition(definition);
    auto* root = new QySgRenderNode;
    rootNode.Reset(root);
    root->SetBaseFlags(root->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
    auto* system = new QySgParticleSystemNode;
    systemNode.Reset(system);
    system->SetBaseFlags(system->GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
    system->CreatePools();
    root->AddChild(system);
    system->UpdateWorldMatrix();
    auto* rects = new ScreenRectsNode;
    picture.Reset(rects);
    Show(rects);
    // Red on the screen's left half, blue on its right, drawn on layer 22,
    // before the window clears the depth buffer. Drawn on layer 0 instead,
    // they leave their depth behind and the lens fails the depth test over
    // them (with the lens's depth test off it shows there too).
    rects->rects.push_back({0.0f, 0.0f, 500.0f, 1000.0f, 0xFFFF0000u, 22});
    rects->rects.push_back({500.0f, 0.0f, 500.0f, 1000.0f, 0xFF0000FFu, 22});
  }
  void TearDown() override {
    if (world) {
      if (QyParticleContainerBase* pool = Pool()) pool->Free();
      if (systemNode) static_cast<QySgNode*>(systemNode.Get())->Detach();
      QyWindowManagerBase::SetDefaultCamera(nullptr);
    }
    systemNode.Release();
    typeNode.Release();
    typeDef.Release();
    rootNode.Release();
    picture.DetachAndRelease();
    screen.Release();
    EffectsGlFixture::TearDown();
    prototype.reset();
  }

  QyParticleContainerBase* Pool() const {
    auto* system = static_cast<QySgParticleSystemNode*>(systemNode.Get());
    return system ? system->GetPool(QyParticleContainerRefraction::GetRefractionIndex()) : nullptr;
  }
  // One lens at `at`, half size `half` with size z `pull`.
  void AddLens(const QyVector3& at, float half, float pull) {
    auto* record = static_cast<QySgBasicParticle*>(Pool()->Allocate());
    ASSERT_NE(record, nullptr);
    record->SetState(QY_PARTICLE_ALIVE);
    record->SetDrawFlag(true);
    record->SetFlips(0);
    record->m_pOwner = static_cast<QySgRefractionParticleNode*>(typeNode.Get());
    record->m_fAge = 0.0f;
    record->m_fLife = -1.0f;
    record->m_vPosition = at;
    record->m_vSize = record->m_vBaseSize = QyVector3(half, half, pull);
    record->m_uiColour = 0x80808080u;
    record->m_fAngle = 0.0f;
    const float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) record->m_afTexRect[i] = rect[i];
    static_cast<QySgRefractionParticleNode*>(typeNode.Get())->AddLiveCount(1);
  }
  // Pixel column of the world point `at` (on the camera's axis height).
  std::uint32_t ColumnOf(const QyVector3& at) const {
    const QyMatrix44& vp = world->camera->GetViewProjectionMatrix();
    const float x = at.x * vp.m[0][0] + at.y * vp.m[1][0] + at.z * vp.m[2][0] + vp.m[3][0];
    const float w = at.x * vp.m[0][3] + at.y * vp.m[1][3] + at.z * vp.m[2][3] + vp.m[3][3];
    return static_cast<std::uint32_t>(std::floor((x / w * 0.5f + 0.5f) * static_cast<float>(kSide)));
  }
  void Frames() {
    // The first frame binds the screen copy, so the next one grabs.
    for (int i = 0; i < 2; ++i)
      DrawFrame({static_cast<QySgNode*>(picture.Get()), static_cast<QySgNode*>(rootNode.Get())}, 0xFF000000u);
  }

  std::unique_ptr<QyParticleContainerRefraction> prototype;
  QyNodePtr screen, typeDef, typeNode, systemNode, rootNode, picture;
};

TEST_F(QyParticleContainerRefractionGlTest, ALensPullsTheGrabbedPictureTowardsItsCentre) {
  // A lens centred right of the screen's middle (world x grows leftwards as
  // this camera sees it), reaching over into the red half: pulled fully, it
  // shows the blue under its centre there too.
  const QyVector3 centre(-1.5f, 0.0f, 0.0f);
  const QyVector3 overRed(0.5f, 0.0f, 0.0f);
  const std::uint32_t row = kSide / 2;
  Frames();
  const std::uint32_t redColumn = ColumnOf(overRed);
  ASSERT_LT(redColumn, kSide / 2);
  ASSERT_EQ(Pixel(redColumn, row, 2), 0xFF) << "the picture alone";
  AddLens(centre, 2.5f, 1.0f);
  Frames();
  EXPECT_EQ(Pixel(redColumn, row, 2), 0x00) << "no red left under the lens";
  EXPECT_EQ(Pixel(redColumn, row, 0), 0xFF) << "the blue of its centre";
  EXPECT_EQ(Pixel(2, row, 2), 0xFF) << "red beside the lens";
  // Not pulled, the lens shows the picture where it lies.
  static_cast<QySgBasicParticle*>(static_cast<QyParticleContainerRefraction*>(Pool())->GetLive(0))
      ->m_vSize.z = 0.0f;
  Frames();
  EXPECT_EQ(Pixel(redColumn, row, 2), 0xFF) << "red again under the lens";
  EXPECT_EQ(Pixel(ColumnOf(centre), row, 0), 0xFF) << "blue at its centre";
}

}  // namespace
