/*
 * Checks what the refraction pool writes when it renders: the shape of its strip, the texture
 * coordinates of each stage, and the cases that draw nothing or draw empty quads. A test calls
 * Spawn to build a scene with known particles, changes a live record where needed, then calls
 * Drawn, which renders into a fresh window and returns the chunk to inspect. Spawn has to come
 * first, since Pool and Drawn both reach the scene through the pointer it sets.
 */
#include "engine/particles/QyParticleContainerRefraction.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRefractionParticleNode.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleContainerRefractionTest : public ParticleWorld {
 protected:
  // `n` refraction particles of a type whose material has `stages` stages
  // (`screenStage` showing the screen copy; -1 none); no material for -1
  // stages. Each particle sits 10 units in front of the camera, size
  // (1, 1, 0).
  void Spawn(std::uint32_t n, int stages, int screenStage = -1) {
    std::string name;
    if (stages >= 0) {
      auto* material = new QyDefMaterialNode;
      // The counter rises before use, so repeated calls within a test give "lens1", "lens2" and so
      // on. Each type then names its own material, even when an earlier call registered one with
      // another stage count.
      name = "lens" + std::to_string(++materials);
      material->SetName(name.c_str());
      for (int s = 0; s < stages; ++s) {
        QyMaterialTextureStage stage;
        stage.Init();
        auto* texture = new QyDefTextureNode;
        if (s == screenStage) texture->SetResourceFlags(QY_TEXFLAG_SCREEN);
        stage.m_pTexture.Reset(texture);
        material->AddStage(stage);
      }
      QyMaterialManagerBase::Find()->AppendDefNode(material);
    }
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDefRefractionParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      type->m_strMaterialUIDName = name.c_str();
    });
    made->Emitter()->Spawn(n);
    // A failed ASSERT returns from this helper alone; the calling test carries on with particles
    // that were not placed.
    ASSERT_EQ(Pool()->GetCount(), n);
    const QyMatrix44 camera = QyParticleCameraMatrix();
    // Row 2 of the camera matrix serves as the viewing direction. Staying on that line gives the
    // particles a nonzero depth, which ScreenOf divides by.
    const QyVector3 ahead = QyTranslationOf(camera) + QyVector3::Scale(10.0f, QyMatrixRow(camera, 2));
    for (std::uint32_t i = 0; i < n; ++i) {
      QySgBasicParticle& p = *Pool()->GetLive(i);
      // All particles share this point and these values, overwriting whatever spawning chose, so
      // expectations can be exact.
      p.m_vPosition = ahead;
      p.m_vSize = QyVector3(1.0f, 1.0f, 0.0f);
      p.m_uiColour = 0x80808080u;
      p.m_fAngle = 0.0f;
      p.SetFlips(0);
      // Four different numbers, in the order U0, V0, U1, V1, so that a swapped corner or axis
      // shows up in the results.
      const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
      for (int k = 0; k < 4; ++k) p.m_afTexRect[k] = rect[k];
    }
  }
  QyParticleContainerRefraction* Pool() const {
    // The cast holds because the index asked for is the one the refraction prototype registered.
    return static_cast<QyParticleContainerRefraction*>(
        made->System()->GetPool(QyParticleContainerRefraction::GetRefractionIndex()));
  }
  // Draws the pool; the chunk written, or null when nothing was.
  QyPrimChunk* Drawn() {
    QyPrimManager* prims = QyPrimManager::Find();
    // A new window first, so that the open batches counted below come from this Render and not
    // from an earlier one.
    prims->BeginWindow();
    Pool()->Render();
    if (prims->GetOpenBatchCount() == 0) return nullptr;
    EXPECT_EQ(prims->GetOpenBatch(0).GetLayer(), 6u);
    return prims->GetOpenBatch(0).GetChunk();
  }
  // The screen coordinates the view-projection gives a point.
  static void ScreenOf(const QyVector3& point, float& u, float& v) {
    // Dividing by the transformed z gives -1..1 coordinates, which are then mapped to 0..1 with v
    // growing downwards. For s = (2, 2, 4) both ratios are 0.5, so u = 0.75 and v = 0.25.
    const QyVector3 s = QyVector3::TransformPoint(point, QyParticleCameraViewProjection());
    u = (s.x / s.z + 1.0f) * 0.5f;
    v = 1.0f - (s.y / s.z + 1.0f) * 0.5f;
  }

  ScopedThrowingFatalReporter reporter;
  // The scene of the latest Spawn; null until the first one.
  ParticleScene* made = nullptr;
  int materials = 0;
};

TEST_F(QyParticleContainerRefractionTest, OneStripOfAtMost500QuadsJoinedByCopies) {
  struct Case {
    std::uint32_t particles, vertices;
  };
  // A quad takes 4 vertices and each join adds 2 copies, so n quads need 4 + 6 * (n - 1): 4 for
  // one, 10 for two. 600 particles stop at 500 quads, which is 4 + 6 * 499 = 2998.
  for (const Case& c : {Case{1, 4}, Case{2, 10}, Case{600, 2998}}) {
    Spawn(c.particles, 1);
    QyPrimChunk* chunk = Drawn();
    ASSERT_NE(chunk, nullptr) << c.particles;
    EXPECT_EQ(chunk->GetVerticesUsed(), c.vertices) << c.particles;
    // Equal counts, because the joins repeat vertices and not just indices.
    EXPECT_EQ(chunk->GetIndicesUsed(), c.vertices) << c.particles;
  }
  // Two particles: vertex 3 of the first and vertex 0 of the second twice;
  // V0 on the upper corners.
  Spawn(2, 1);
  QyPrimChunk* chunk = Drawn();
  ASSERT_NE(chunk, nullptr);
  const float* p = chunk->Positions();
  for (int k = 0; k < 3; ++k) {
    // Positions have a stride of four floats, of which three are compared. The second quad's own
    // vertices start at 6, with 4 and 5 as the join.
    EXPECT_EQ(p[3 * 4 + k], p[4 * 4 + k]);
    EXPECT_EQ(p[5 * 4 + k], p[6 * 4 + k]);
  }
  EXPECT_EQ(chunk->TexCoords(0)[1], 0.2f);      // vertex 0: (U0, V0)
  EXPECT_EQ(chunk->TexCoords(0)[3 * 2], 0.3f);  // vertex 3: (U1, V1)
  EXPECT_EQ(chunk->TexCoords(0)[3 * 2 + 1], 0.4f);
}

TEST_F(QyParticleContainerRefractionTest, TheScreenStagePullsTheCornersTowardsTheCentreBySizeZ) {
  for (int screen : {0, 1}) {
    for (float z : {0.0f, 0.5f, 1.0f}) {
      Spawn(1, 2, screen);
      QySgBasicParticle& p = *Pool()->GetLive(0);
      p.m_vSize.z = z;
      QyPrimChunk* chunk = Drawn();
      ASSERT_NE(chunk, nullptr);
      const float* screenUv = chunk->TexCoords(static_cast<std::uint32_t>(screen));
      // With two stages, 1 - screen is the other one, which must keep the particle's own
      // rectangle.
      const float* rectUv = chunk->TexCoords(static_cast<std::uint32_t>(1 - screen));
      for (std::uint32_t j = 0; j < 4; ++j) {
        const float* k = chunk->Positions() + j * 4;
        const QyVector3 corner(k[0], k[1], k[2]);
        float u = 0.0f;
        float v = 0.0f;
        // The corner is read back from the chunk, so the expectation does not depend on how the
        // quad was turned. At z = 0 the sample stays at the corner, at 0.5 it is halfway to the
        // centre, at 1 it is the centre.
        ScreenOf(corner + QyVector3::Scale(z, p.m_vPosition - corner), u, v);
        EXPECT_NEAR(screenUv[j * 2], u, 1e-5f) << "stage " << screen << " z " << z << " corner " << j;
        EXPECT_NEAR(screenUv[j * 2 + 1], v, 1e-5f) << "stage " << screen << " z " << z << " corner " << j;
      }
      EXPECT_EQ(rectUv[0], 0.1f);
      EXPECT_EQ(rectUv[1], 0.2f);
      if (z == 1.0f) {
        // Every corner samples the centre.
        EXPECT_NEAR(screenUv[0], screenUv[6], 1e-6f);
        EXPECT_NEAR(screenUv[1], screenUv[7], 1e-6f);
      }
    }
  }
  // No flagged stage: stage 0 is the screen stage.
  Spawn(1, 2, -1);
  QyPrimChunk* chunk = Drawn();
  ASSERT_NE(chunk, nullptr);
  // Stage 1 holding U0 of the rectangle shows that stage 0 was the one given screen coordinates.
  EXPECT_EQ(chunk->TexCoords(1)[0], 0.1f);
}

TEST_F(QyParticleContainerRefractionTest, FlipsMirrorUAndLeaveVUnmirrored) {
  Spawn(1, 2, 0);
  QyPrimChunk* plain = Drawn();
  ASSERT_NE(plain, nullptr);
  // Copied out before the second draw, so the comparison does not rely on the first chunk keeping
  // its contents.
  const float u0 = plain->TexCoords(0)[0];
  const float v0 = plain->TexCoords(0)[1];
  // 3 sets both flip bits; each screen coordinate then becomes 1 minus its unflipped value.
  Pool()->GetLive(0)->SetFlips(3);
  QyPrimChunk* flipped = Drawn();
  ASSERT_NE(flipped, nullptr);
  EXPECT_NEAR(flipped->TexCoords(0)[0], 1.0f - u0, 1e-6f);
  EXPECT_NEAR(flipped->TexCoords(0)[1], 1.0f - v0, 1e-6f);
}

TEST_F(QyParticleContainerRefractionTest, NoMaterialOrMoreThanTwoStagesDrawsNothing) {
  Spawn(1, -1);
  EXPECT_EQ(Drawn(), nullptr) << "no material";
  // One stage is flagged as the screen here, so the stage count is what stops the drawing.
  Spawn(1, 3, 0);
  EXPECT_EQ(Drawn(), nullptr) << "three stages";
}

// A hidden particle keeps its place as a zero-area quad at its centre, even
// with the locks that set both axes and with "Motion Blur Approx".
TEST_F(QyParticleContainerRefractionTest, HiddenParticlesAreZeroAreaQuads) {
  for (std::uint32_t lock : {0u, 3u, 5u, 6u}) {
    Spawn(2, 1);
    made->TypeDef()->m_uiRenderLockAxis = lock;
    QySgBasicParticle& hidden = *Pool()->GetLive(1);
    // A nonzero velocity, so that an axis derived from it would have a length and give the quad an
    // area.
    hidden.m_vVelocity = QyVector3(1.0f, 0.0f, 0.0f);
    hidden.SetDrawFlag(false);
    QyPrimChunk* chunk = Drawn();
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->GetVerticesUsed(), 10u);
    // Vertices 0 to 3 are the visible quad, 4 and 5 the join, 6 to 9 the hidden quad. The count
    // asserted above keeps these reads in range.
    for (std::uint32_t j = 6; j < 10; ++j) {
      const float* k = chunk->Positions() + j * 4;
      EXPECT_EQ(k[0], hidden.m_vPosition.x) << lock;
      EXPECT_EQ(k[1], hidden.m_vPosition.y) << lock;
      EXPECT_EQ(k[2], hidden.m_vPosition.z) << lock;
      EXPECT_EQ(chunk->Colours()[j], 0u) << lock;
    }
    EXPECT_EQ(chunk->Colours()[0], 0x80808080u) << lock;
  }
}

}  // namespace
