#include "engine/particles/QyParticleContainerOrientated.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgOrientatedParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// An instance of the spawn definition: counts itself, its updates and draws,
// and remembers its parent during its update.
class SpawnedNode : public QySgRenderNode {
 public:
  SpawnedNode() { ++live; }
  ~SpawnedNode() override { --live; }
  void Update() override {
    ++updates;
    parentAtUpdate = GetParent();
  }
  void Render() override { ++renders; }

  static inline int live = 0;
  int updates = 0;
  int renders = 0;
  QySgNode* parentAtUpdate = nullptr;
};

class SpawnDef : public QyDefNode {
 public:
  SpawnDef() { ++live; }
  ~SpawnDef() override { --live; }
  static inline int live = 0;
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override {
    QyNodePtr made(new SpawnedNode);
    InitInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
    out = made;
  }
};

constexpr float kHalf = 0.70710678f;

class QyParticleContainerOrientatedTest : public ParticleWorld {
 protected:
  void TearDown() override {
    if (spawnDef) QyParticleManager::Find()->RemoveDefNode(static_cast<QyDefNode*>(spawnDef.Get()));
    spawnDef.Release();
    ParticleWorld::TearDown();
    EXPECT_EQ(SpawnedNode::live, 0) << "every spawned instance is released";
  }

  // A scene of one orientated type with infinite life, spawning at the
  // origin without motion, its definition changed by `configure`.
  template <class Configure>
  ParticleScene& Orientated(Configure&& configure) {
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDefOrientatedParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      configure(*type);
    });
    return *made;
  }
  ParticleScene& Orientated() {
    return Orientated([](QyDefOrientatedParticleNode&) {});
  }
  // A spawn definition named "Chunk" among the particle manager's
  // definitions, its instances updated and drawn.
  void MakeSpawnDef() {
    auto* definition = new SpawnDef;
    spawnDef.Reset(definition);
    definition->SetName("Chunk");
    definition->SetBaseFlags(definition->GetBaseFlags() | 0x181u);
    QyParticleManager::Find()->AddDefNode(definition);
  }
  QyParticleContainerOrientated& Pool() const {
    return *static_cast<QyParticleContainerOrientated*>(
        made->System()->GetPool(QyParticleContainerOrientated::GetOrientatedIndex()));
  }
  QySgOrientatedParticleNode& Type() const { return *static_cast<QySgOrientatedParticleNode*>(made->Type()); }
  static SpawnedNode* Spawned(const QySgOrientatedParticle& p) {
    return static_cast<SpawnedNode*>(p.m_ptrSpawned.Get());
  }
  void Update(float delta) {
    QyWindowManagerBase::SetFrameDelta(delta);
    Pool().UpdateAll(made->System());
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
  QyNodePtr spawnDef;
};

TEST_F(QyParticleContainerOrientatedTest, TheStartRotationTurnsTheQuadInItsPlane) {
  Orientated([](QyDefOrientatedParticleNode& d) {
    d.m_startOriAxisAngMin = d.m_startOriAxisAngMax = QyVector4(0.0f, 0.0f, 1.0f, 90.0f);
  });
  made->Emitter()->Spawn(1);
  ASSERT_EQ(Pool().GetCount(), 1u);
  QySgOrientatedParticle& p = *Pool().GetLive(0);
  EXPECT_NEAR(p.m_qOrientation.z, kHalf, 1e-6f);
  EXPECT_NEAR(p.m_qOrientation.w, kHalf, 1e-6f);
  // Zero angular-velocity ranges give the identity turn.
  EXPECT_NEAR(p.m_qAngularVelocity.w, 1.0f, 1e-6f);
  p.m_vPosition = QyVector3(1.0f, 2.0f, 3.0f);
  p.m_vSize = QyVector3(2.0f, 0.5f, 1.0f);
  p.m_uiColour = 0x80402010u;
  const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  for (int i = 0; i < 4; ++i) p.m_afTexRect[i] = rect[i];

  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  Pool().Render();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  EXPECT_EQ(prims->GetOpenBatch(0).GetLayer(), 3u);
  QyPrimChunk& chunk = *prims->GetOpenBatch(0).GetChunk();
  ASSERT_EQ(chunk.GetVerticesUsed(), 4u);
  // R = (0, -size x, 0), U = (size y, 0, 0); V0 = M - R - U, V1 = M + R - U,
  // V2 = M - R + U, V3 = M + R + U, with (U1, V0), (U0, V0), (U1, V1), (U0, V1).
  const float expected[4][5] = {{0.5f, 4.0f, 3.0f, 0.3f, 0.2f},
                                {0.5f, 0.0f, 3.0f, 0.1f, 0.2f},
                                {1.5f, 4.0f, 3.0f, 0.3f, 0.4f},
                                {1.5f, 0.0f, 3.0f, 0.1f, 0.4f}};
  for (int v = 0; v < 4; ++v) {
    const float* at = chunk.Positions() + v * 4;
    EXPECT_NEAR(at[0], expected[v][0], 1e-5f) << "vertex " << v;
    EXPECT_NEAR(at[1], expected[v][1], 1e-5f) << "vertex " << v;
    EXPECT_NEAR(at[2], expected[v][2], 1e-5f) << "vertex " << v;
    EXPECT_FLOAT_EQ(chunk.TexCoords(0)[v * 2], expected[v][3]) << "vertex " << v;
    EXPECT_FLOAT_EQ(chunk.TexCoords(0)[v * 2 + 1], expected[v][4]) << "vertex " << v;
    EXPECT_EQ(chunk.Colours()[v], 0x80402010u);
  }
}

TEST_F(QyParticleContainerOrientatedTest, TheAngularVelocityTurnsBySpinRateTimesTheStep) {
  struct Case {
    const char* what;
    float spin;
    float delta;
    float z, w;
  };
  const Case cases[] = {
      {"rate 1 for one second: 90 degrees", 1.0f, 1.0f, kHalf, kHalf},
      {"rate 1 for half a second: 45 degrees", 1.0f, 0.5f, std::sin(0.3926991f), std::cos(0.3926991f)},
      {"rate 0 stops the turning", 0.0f, 1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    Orientated([&](QyDefOrientatedParticleNode& d) {
      d.m_vAngVelMin = d.m_vAngVelMax = QyVector4(0.0f, 0.0f, 1.0f, 90.0f);
      d.m_fZRotMin = d.m_fZrotMax = c.spin;
    });
    made->Emitter()->Spawn(1);
    QySgOrientatedParticle& p = *Pool().GetLive(0);
    ASSERT_NEAR(p.m_qOrientation.w, 1.0f, 1e-6f) << c.what;
    Update(c.delta);
    EXPECT_NEAR(p.m_qOrientation.z, c.z, 1e-5f) << c.what;
    EXPECT_NEAR(p.m_qOrientation.w, c.w, 1e-5f) << c.what;
  }
}

// A record handed out again starts from the identity, not from the turn of
// the particle that used it before.
TEST_F(QyParticleContainerOrientatedTest, AReusedRecordStartsFromTheIdentity) {
  Orientated([](QyDefOrientatedParticleNode& d) {
    d.m_startOriAxisAngMin = d.m_startOriAxisAngMax = QyVector4(0.0f, 0.0f, 1.0f, 90.0f);
  });
  made->Emitter()->Spawn(1);
  QySgOrientatedParticle* first = Pool().GetLive(0);
  first->SetState(QY_PARTICLE_REMOVE);
  Update(0.01f);
  ASSERT_EQ(Pool().GetCount(), 0u);
  EXPECT_EQ(Type().GetLiveCount(), 0);
  made->Emitter()->Spawn(1);
  ASSERT_EQ(Pool().GetLive(0), first);  // the same record
  EXPECT_NEAR(first->m_qOrientation.z, kHalf, 1e-6f);
  EXPECT_NEAR(first->m_qOrientation.w, kHalf, 1e-6f);
}

TEST_F(QyParticleContainerOrientatedTest, ASpawnedInstanceFollowsItsParticleAndIsDrawnInItsPlace) {
  MakeSpawnDef();
  Orientated([](QyDefOrientatedParticleNode& d) {
    d.m_strSpawnDefUid = "Chunk";
    d.m_startOriAxisAngMin = d.m_startOriAxisAngMax = QyVector4(0.0f, 0.0f, 1.0f, 90.0f);
  });
  made->Emitter()->Spawn(2);
  ASSERT_EQ(Pool().GetCount(), 2u);
  EXPECT_EQ(Type().GetSpawnDef(), spawnDef.Get());
  EXPECT_EQ(SpawnedNode::live, 2);
  QySgOrientatedParticle& p = *Pool().GetLive(0);
  SpawnedNode* node = Spawned(p);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetRenderParams().m_iId, 3);  // drawn on the particle layer
  EXPECT_EQ(node->GetParent(), nullptr);
  EXPECT_EQ(made->System()->GetFirstChild() == node, false);

  p.m_vPosition = QyVector3(1.0f, 2.0f, 3.0f);
  p.m_vSize = QyVector3(2.0f, 3.0f, 4.0f);
  p.m_uiColour = 0x40800020u;
  Update(0.0f);
  EXPECT_EQ(node->updates, 1);
  EXPECT_EQ(node->parentAtUpdate, made->System());
  EXPECT_EQ(node->GetParent(), nullptr);
  // Size times the orientation's rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
  const QyMatrix44& local = node->GetLocalMatrix();
  EXPECT_NEAR(local.m[0][1], -2.0f, 1e-5f);
  EXPECT_NEAR(local.m[1][0], 3.0f, 1e-5f);
  EXPECT_NEAR(local.m[2][2], 4.0f, 1e-5f);
  EXPECT_EQ(local.m[3][0], 1.0f);
  EXPECT_EQ(local.m[3][1], 2.0f);
  EXPECT_EQ(local.m[3][2], 3.0f);
  const QyVector4 mul = node->GetRenderParams().m_ColourMul;
  EXPECT_EQ(mul.x, 1.0f);
  EXPECT_EQ(mul.y, 0.0f);
  EXPECT_EQ(mul.z, 0.25f);
  EXPECT_EQ(mul.w, 0.5f);

  // Drawn whatever its draw flag, and no quad written for it.
  p.SetDrawFlag(false);
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  Pool().Render();
  EXPECT_EQ(node->renders, 1);
  EXPECT_EQ(Spawned(*Pool().GetLive(1))->renders, 1);
  EXPECT_EQ(prims->GetOpenBatchCount(), 0u);

  // Dying: the matrix stays, the colour follows.
  p.SetState(QY_PARTICLE_DYING);
  p.m_fDeathDuration = 10.0f;
  p.m_vPosition = QyVector3(9.0f, 9.0f, 9.0f);
  p.m_uiColour = 0x80808080u;
  Update(0.01f);
  EXPECT_EQ(node->updates, 1);
  EXPECT_EQ(node->GetLocalMatrix().m[3][0], 1.0f);
  EXPECT_EQ(node->GetRenderParams().m_ColourMul.x, 1.0f);
  EXPECT_EQ(node->GetRenderParams().m_ColourMul.w, 1.0f);
}

TEST_F(QyParticleContainerOrientatedTest, SpawnedInstancesAreReleasedAtRemovalClearAndReset) {
  MakeSpawnDef();
  Orientated([](QyDefOrientatedParticleNode& d) { d.m_strSpawnDefUid = "Chunk"; });
  made->Emitter()->Spawn(3);
  ASSERT_EQ(SpawnedNode::live, 3);
  Pool().GetLive(1)->SetState(QY_PARTICLE_REMOVE);
  Update(0.01f);
  EXPECT_EQ(Pool().GetCount(), 2u);
  EXPECT_EQ(SpawnedNode::live, 2);
  EXPECT_EQ(Type().GetLiveCount(), 2);
  for (std::uint32_t i = 0; i < 2; ++i) EXPECT_NE(Spawned(*Pool().GetLive(i)), nullptr);

  EXPECT_EQ(Pool().Clear(), 1);
  // The frame's render queue, which the update joined them to, lets go of
  // them at the frame's end.
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).ReleaseAll();
  EXPECT_EQ(SpawnedNode::live, 0);
  EXPECT_EQ(Pool().GetCount(), 0u);
  EXPECT_EQ(Pool().GetGrowthStep(), 16u);
  made->Emitter()->Spawn(1);
  EXPECT_EQ(SpawnedNode::live, 1);
  Pool().Free();
  EXPECT_EQ(SpawnedNode::live, 0);
  // A reset forgets the type's live count.
  Type().Reset();
  EXPECT_EQ(Type().GetLiveCount(), 0);
}

// A name that finds nothing draws quads and is looked up again at the next
// spawn; once found, the definition is kept until a reset or set-up.
TEST_F(QyParticleContainerOrientatedTest, TheSpawnDefinitionIsFoundOnceItExists) {
  Orientated([](QyDefOrientatedParticleNode& d) { d.m_strSpawnDefUid = "Chunk"; });
  made->Emitter()->Spawn(1);
  EXPECT_EQ(Type().GetSpawnDef(), nullptr);
  EXPECT_EQ(Pool().GetLive(0)->m_ptrSpawned.Get(), nullptr);
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  Pool().Render();
  EXPECT_EQ(prims->GetOpenBatchCount(), 1u);

  MakeSpawnDef();
  made->Emitter()->Spawn(1);
  EXPECT_EQ(Type().GetSpawnDef(), spawnDef.Get());
  EXPECT_NE(Pool().GetLive(1)->m_ptrSpawned.Get(), nullptr);
  // A changed name is not read again until a set-up.
  static_cast<QyDefOrientatedParticleNode*>(made->TypeDef())->m_strSpawnDefUid = "Other";
  made->Emitter()->Spawn(1);
  EXPECT_EQ(SpawnedNode::live, 2);
  EXPECT_EQ(Type().Setup(), 1);
  EXPECT_EQ(Type().GetSpawnDef(), nullptr);
}

// A faded system fades the instances its particles own too.
TEST_F(QyParticleContainerOrientatedTest, ASpawnedInstanceTakesItsSystemsColourMultiplier) {
  MakeSpawnDef();
  Orientated([](QyDefOrientatedParticleNode& d) { d.m_strSpawnDefUid = "Chunk"; });
  made->Emitter()->Spawn(1);
  QySgOrientatedParticle& p = *Pool().GetLive(0);
  p.m_uiColour = 0x80804020u;
  made->System()->SetColourMul(QyfRGBA(1.0f, 0.5f, 1.0f, 0.25f));
  Update(0.0f);
  const QyVector4 alive = Spawned(p)->GetRenderParams().m_ColourMul;
  EXPECT_EQ(alive.x, 1.0f);   // red 0x80 / 128
  EXPECT_EQ(alive.y, 0.25f);  // green 0x40 / 128 x 0.5
  EXPECT_EQ(alive.z, 0.25f);  // blue 0x20 / 128
  EXPECT_EQ(alive.w, 0.25f);  // alpha 0x80 / 128 x 0.25
  p.SetState(QY_PARTICLE_DYING);
  p.m_fDeathDuration = 10.0f;
  made->System()->SetColourMulAlpha(0.0f);
  Update(0.01f);
  EXPECT_EQ(Spawned(p)->GetRenderParams().m_ColourMul.w, 0.0f) << "dying instances fade as well";
}

// The type holds the definition it found: a definition taken out of its
// manager meanwhile still makes the next particles' instances, and is let go
// at the next reset.
TEST_F(QyParticleContainerOrientatedTest, TheFoundSpawnDefinitionIsHeldUntilTheNextReset) {
  MakeSpawnDef();
  Orientated([](QyDefOrientatedParticleNode& d) { d.m_strSpawnDefUid = "Chunk"; });
  made->Emitter()->Spawn(1);
  ASSERT_EQ(Type().GetSpawnDef(), spawnDef.Get());
  Pool().Free();  // no instance holds the definition now
  QyParticleManager::Find()->RemoveDefNode(static_cast<QyDefNode*>(spawnDef.Get()));
  spawnDef.Release();
  ASSERT_EQ(SpawnDef::live, 1) << "held by the type";
  made->Emitter()->Spawn(1);
  EXPECT_EQ(SpawnedNode::live, 1);
  EXPECT_NE(Pool().GetLive(0)->m_ptrSpawned.Get(), nullptr);
  Type().Reset();
  EXPECT_EQ(Type().GetSpawnDef(), nullptr) << "no longer found by name";
  Pool().Free();  // the instances hold their definition too
  EXPECT_EQ(SpawnDef::live, 0);
}

}  // namespace
