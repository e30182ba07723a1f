/*
 * The tests drive static particles end to end: a scene is built from a configured type definition,
 * its emitter spawns into the static pool, and the record taken from that pool is checked. Time is
 * moved by hand, by setting the global frame delta and calling the alive or dying step directly,
 * or by writing an age into the record. Drawing tests render the pool and read back the last quad
 * or the open batch. The later tests cover the definition itself: material lookup, debug marks and
 * loading from stored blocks. The spawn has to come after the definition is set up, because
 * colour, size, life and flips are fixed at that moment.
 */
#include "engine/particles/QySgStaticParticleNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticle.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingROSManager.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Builds a scene per spawn and remembers the latest one. `Spawned` or `Build` must have run before
// `AliveAt`, which reads the system through `scene`.
class QySgStaticParticleNodeTest : public ParticleWorld {
 protected:
  // One static particle spawned by a scene configured by `configure` (on the
  // type definition); the record.
  template <class Configure>
  QySgStaticParticle& Spawned(Configure&& configure) {
    // The callback runs while the scene is being made, so the definition holds its test values
    // before the emitter asks for the particle.
    scene = &Build(EmitterKind::Generic, 1, [&](ParticleScene& made) { configure(*made.TypeDef()); });
    scene->Emitter()->Spawn(1);
    // An ASSERT macro cannot be used here, because it returns without a value and this function
    // returns a reference.
    EXPECT_EQ(scene->StaticPool()->GetCount(), 1u);
    return *scene->StaticPool()->GetLive(0);
  }

  // One alive step of `record` at `age` with a step of 0.
  void AliveAt(QySgStaticParticle& record, float age) {
    // A step of zero leaves the age exactly as written on the next line, so expected values depend
    // on that age alone. The delta is global and stays at zero until a test sets it again.
    QyWindowManagerBase::SetFrameDelta(0.0f);
    record.m_fAge = age;
    QyUpdateStaticParticleAlive(record, *scene->System());
  }

  // The order is U0, V0, U1, V1. Copying into a vector lets a whole rectangle be compared at once,
  // and keeps a snapshot that later steps on the record cannot change.
  static std::vector<float> Rect(const QySgStaticParticle& record) {
    return {record.m_afTexRect[0], record.m_afTexRect[1], record.m_afTexRect[2], record.m_afTexRect[3]};
  }

  ScopedThrowingFatalReporter reporter;
  // Null until the first build, then the scene built last; a test with several cases moves it on
  // with each one.
  ParticleScene* scene = nullptr;
};

TEST_F(QySgStaticParticleNodeTest, ADefaultSpawnIsFullWhiteForItsLife) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode&) {});
  // A component of 1.0 is stored as 128, so full white is 0x80 in each byte, with alpha in the top
  // byte followed by red, green and blue.
  EXPECT_EQ(p.m_uiColour, 0x80808080u);
  EXPECT_EQ(p.m_pOwner, scene->Type());
  EXPECT_EQ(p.GetState(), QY_PARTICLE_ALIVE);
  EXPECT_TRUE(p.GetDrawFlag());
  EXPECT_EQ(p.m_fLife, 1.0f);
  EXPECT_EQ(p.m_fDeathDuration, 0.0f);
  EXPECT_EQ(p.m_fAge, 0.0f);
  EXPECT_EQ(p.m_vSize.x, 1.0f);
  EXPECT_EQ(p.m_vBaseSize.z, 1.0f);
  EXPECT_EQ(Rect(p), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(scene->Type()->GetLiveCount(), 1);
}

TEST_F(QySgStaticParticleNodeTest, SpawnColourBytesSaturate) {
  struct Case {
    const char* what;
    QyfRGBA base;
    QyfRGBA random;
    std::uint32_t colour;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A component is multiplied by 128 and held within 0 to 255. Red 3.0 gives 384 and is stored as
  // 0xFF; alpha 2.0 gives 256, whose low byte alone would be 0, a fully transparent particle. Blue
  // 0.5 gives 64, which is 0x40.
  const Case cases[] = {
      {"red 3.0 clamps", {3.0f, 1.0f, 1.0f, 1.0f}, {}, 0x80FF8080u},
      {"alpha 2.0 stays opaque instead of wrapping to 0", {1.0f, 1.0f, 1.0f, 2.0f}, {}, 0xFF808080u},
      // With seed 7 the locked random number (after the three of the position) is 0.674.
      {"a random increment cannot wrap", {1.0f, 0.0f, 0.0f, 1.99f}, {0.0f, 0.0f, 0.0f, 2.0f}, 0xFF800000u},
      {"within range the increment adds", {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 0.0f}, 0x8080002Au},
      {"negative and NaN give 0", {-1.0f, nan, 0.5f, 1.0f}, {}, 0x80000040u},
  };
  for (const Case& c : cases) {
    // Seeding anew for each case makes the random numbers independent of how many the earlier
    // cases drew; the expected bytes with a random increment rely on it.
    QySRand(7);
    QySgStaticParticle& p = Spawned([&](QyDefStaticParticleNode& d) {
      d.m_ColBase = c.base;
      d.m_ColRand = c.random;
      d.m_uiLockRandColComp = 1;
    });
    EXPECT_EQ(p.m_uiColour, c.colour) << c.what;
  }
}

TEST_F(QySgStaticParticleNodeTest, FadingInStartsTransparentAndGrowingStartsAtZero) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode& d) {
    d.m_uiAlphaStrategy = 3;
    d.m_uiScaleStrategy = 2;
    d.m_vSclMin = d.m_vSclMax = QyVector3(2.0f, 2.0f, 2.0f);
  });
  EXPECT_EQ(p.m_uiColour >> 24, 0u);
  EXPECT_EQ(p.m_vSize.x, 0.0f);
  // The base size keeps the full 2.0 while the drawn size starts at 0. The step scales from the
  // base, since a size of 0 could never grow by being multiplied.
  EXPECT_EQ(p.m_vBaseSize.x, 2.0f);
  // The default life is 1, so age 0.5 is t = 0.5: alpha is 0.5 x 128 = 64 and the size is 2.0 x
  // sin(pi / 2) = 2.0.
  AliveAt(p, 0.5f);
  EXPECT_EQ(p.m_uiColour >> 24, 64u);  // t = 0.5 of "Fade In (0-1)"
  EXPECT_FLOAT_EQ(p.m_vSize.x, 2.0f);  // sin(pi / 2) of "Fade In & Out"
}

TEST_F(QySgStaticParticleNodeTest, TheAliveStepFollowsTheStrategies) {
  struct Case {
    const char* what;
    std::uint32_t strategy;
    float life, age;
    std::uint32_t alpha;
  };
  // With a life of 2, age 0.5 is t = 0.25, and fading out leaves 0.75 x 128 = 96. A negative life
  // has no end to measure against, so t is held at 1: fading out then gives 0 and fading in gives
  // 128.
  const Case cases[] = {
      {"Fade Out at a quarter", 1, 2.0f, 0.5f, 96},
      {"Fade In & Out at a half", 2, 2.0f, 1.0f, 128},
      {"Fade Out & In at a half", 4, 2.0f, 1.0f, 0},
      {"Fade Out, never dying: t is 1", 1, -1.0f, 5.0f, 0},
      {"Fade In, never dying: full", 3, -1.0f, 5.0f, 128},
      {"values above 4 leave alpha", 9, 2.0f, 1.0f, 128},
  };
  for (const Case& c : cases) {
    QySgStaticParticle& p = Spawned([&](QyDefStaticParticleNode& d) { d.m_uiAlphaStrategy = c.strategy; });
    // Strategy 3 spawns with alpha 0, so the colour is put back to full before the step. The case
    // with strategy 9 depends on this, because it expects the alpha written here to survive.
    p.m_uiColour = 0x80808080u;
    p.m_fLife = c.life;
    AliveAt(p, c.age);
    EXPECT_EQ(p.m_uiColour >> 24, c.alpha) << c.what;
    // The never-dying cases have an age of 5 against a life of -1, so this also shows that a
    // negative life is not taken as already over.
    EXPECT_EQ(p.GetState(), QY_PARTICLE_ALIVE) << c.what;
  }
}

TEST_F(QySgStaticParticleNodeTest, ALifeOfZeroWithAStepOfZeroStaysFinite) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode& d) {
    d.m_fMinLife = d.m_fMaxLife = 0.0f;
    d.m_uiAlphaStrategy = 1;
    d.m_uiScaleStrategy = 3;
    d.m_uiAnimTexDim = 4;
  });
  // Age 0 over life 0 would be 0 / 0, which is NaN and would spread into alpha, size and tile. The
  // particle also stays alive here, since an age equal to the life does not yet end it.
  AliveAt(p, 0.0f);
  EXPECT_EQ(p.GetState(), QY_PARTICLE_ALIVE);
  EXPECT_EQ(p.m_uiColour >> 24, 0u);  // t taken as 1
  EXPECT_EQ(p.m_vSize.x, 1.0f);
  // At the end of the life the tile index is 1 x 16 = 16, which wraps to 0 by the remainder
  // instead of running past the atlas.
  EXPECT_EQ(Rect(p), (std::vector<float>{0.0f, 0.75f, 0.25f, 1.0f}));  // x = 1: tile 0
}

TEST_F(QySgStaticParticleNodeTest, FadingColoursSaturate) {
  // With fading on, `m_ColRand` is the colour at the end of the life, not a random increment:
  // green runs from 1 to 0 and blue from 0 to 1, so both are 0.5 x 128 = 64 = 0x40 at half the
  // life.
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode& d) {
    d.m_uiFadeColoursOverLifetime = 1;
    d.m_ColBase = QyfRGBA(3.0f, 1.0f, 0.0f, 1.0f);
    d.m_ColRand = QyfRGBA(3.0f, 0.0f, 1.0f, 1.0f);
  });
  AliveAt(p, 0.5f);
  // Red 384 is kept at 255 (not wrapped to 128); green and blue meet halfway.
  EXPECT_EQ(p.m_uiColour, 0x80FF4040u);
}

TEST_F(QySgStaticParticleNodeTest, AtlasTilesRunOverTheLife) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode& d) {
    d.m_uiAnimTexDim = 4;
    d.m_fMinLife = d.m_fMaxLife = 1.6f;
  });
  EXPECT_EQ(Rect(p), (std::vector<float>{0.0f, 0.75f, 0.25f, 1.0f}));  // tile 0 at spawn
  struct Case {
    float age;
    std::vector<float> rect;
  };
  // Sixteen tiles over a life of 1.6 last 0.1 each, and the ages sit mid-tile to keep clear of
  // rounding. Age 0.45 gives 4.5, so tile 4: column 4 mod 4 = 0, row 4 / 4 = 1. Row 0 lies at the
  // high end of V, so row 1 spans 0.5 to 0.75.
  const Case cases[] = {
      {0.05f, {0.0f, 0.75f, 0.25f, 1.0f}},  // tile 0
      {0.15f, {0.25f, 0.75f, 0.5f, 1.0f}},  // tile 1
      {0.45f, {0.0f, 0.5f, 0.25f, 0.75f}},  // tile 4
      {1.55f, {0.75f, 0.0f, 1.0f, 0.25f}},  // tile 15
  };
  for (const Case& c : cases) {
    AliveAt(p, c.age);
    EXPECT_EQ(Rect(p), c.rect) << c.age;
  }
  // Frames per second: tile trunc(10 x age) mod 16.
  scene->TypeDef()->m_uiAnimTexLoopsAsFps = 1;
  // The step reads the definition afresh, so a change made after the spawn reaches a live record.
  // Age 0.35 x 10 gives 3.5, cut to tile 3.
  scene->TypeDef()->m_fAnimTexLoops = 10.0f;
  AliveAt(p, 0.35f);
  EXPECT_EQ(Rect(p), (std::vector<float>{0.75f, 0.75f, 1.0f, 1.0f}));  // tile 3
  // In frames-per-second mode the tile comes from the age alone, so a particle without an end
  // still animates: 2.05 x 10 is cut to 20.
  p.m_fLife = -1.0f;
  AliveAt(p, 2.05f);
  EXPECT_EQ(Rect(p), (std::vector<float>{0.0f, 0.5f, 0.25f, 0.75f}));  // 20 mod 16 = tile 4
  // Converting an infinite float to an integer is undefined in C++, so the frame number has to be
  // clamped before the conversion.
  scene->TypeDef()->m_fAnimTexLoops = std::numeric_limits<float>::infinity();
  AliveAt(p, 1.0f);  // clamped, then mod 16: tile 15
  EXPECT_EQ(Rect(p), (std::vector<float>{0.75f, 0.0f, 1.0f, 0.25f}));
}

TEST_F(QySgStaticParticleNodeTest, AtlasSizesWithoutTilesKeepTheRectangle) {
  struct Case {
    std::uint32_t dim;
    std::vector<float> rect;
  };
  // The tile count is D x D. In 32 bits 65536 x 65536 is 2^32, which wraps to 0, and 131072
  // squared wraps to 0 as well, so like size 0 they leave no count to take a remainder by. Size 1
  // is a real atlas with a single tile.
  const Case cases[] = {
      {0, {0.0f, 0.0f, 1.0f, 1.0f}},
      {1, {0.0f, 0.0f, 1.0f, 1.0f}},
      {65536, {0.0f, 0.0f, 1.0f, 1.0f}},
      {131072, {0.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    QySgStaticParticle& p = Spawned([&](QyDefStaticParticleNode& d) {
      d.m_uiAnimTexDim = c.dim;
      d.m_afTexRect[2] = 0.5f;  // a default rectangle that the whole texture would replace
    });
    // Copied before the step because `p` refers to the live record, which the step may rewrite.
    const std::vector<float> spawned = Rect(p);
    AliveAt(p, 0.3f);
    if (c.dim == 1) {
      EXPECT_EQ(Rect(p), c.rect) << c.dim;  // the whole texture from the first update on
    } else {
      // The rectangle set in the definition, narrowed to U1 = 0.5, must pass through both the
      // spawn and the update unchanged.
      EXPECT_EQ(Rect(p), (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f})) << c.dim;
      EXPECT_EQ(spawned, Rect(p)) << c.dim;
    }
  }
}

TEST_F(QySgStaticParticleNodeTest, FlipCodesMirrorTheRectangle) {
  struct Case {
    const char* what;
    std::uint32_t flipU, flipV, randomU, randomV;
    std::vector<std::uint32_t> allowed;
  };
  // Once either axis is randomised, the fixed flips no longer count: with flip V set and random U,
  // bit 1 is never allowed, and the code is 0 or 1.
  const Case cases[] = {
      {"none", 0, 0, 0, 0, {0}},
      {"U", 1, 0, 0, 0, {1}},
      {"V", 0, 1, 0, 0, {2}},
      {"both", 1, 1, 0, 0, {3}},
      {"random U loses flip V", 0, 1, 1, 0, {0, 1}},
      {"random V loses flip U", 1, 0, 0, 1, {0, 2}},
      {"random both", 0, 0, 1, 1, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Random codes differ from spawn to spawn, so several are tried. The check is that each code
    // is allowed, not that every allowed code turns up.
    for (int spawn = 0; spawn < 8; ++spawn) {
      QySgStaticParticle& p = Spawned([&](QyDefStaticParticleNode& d) {
        d.m_uiFlipU = c.flipU;
        d.m_uiFlipV = c.flipV;
        d.m_uiRandomiseU = c.randomU;
        d.m_uiRandomiseV = c.randomV;
      });
      const std::uint32_t code = p.GetFlips();
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), code), c.allowed.end()) << c.what;
      // The unflipped rectangle is 0, 0, 1, 1, so a swap shows as a 1 in U0 or V0.
      EXPECT_EQ(p.m_afTexRect[0], (code & 1) ? 1.0f : 0.0f) << c.what;
      EXPECT_EQ(p.m_afTexRect[1], (code & 2) ? 1.0f : 0.0f) << c.what;
    }
  }
}

TEST_F(QySgStaticParticleNodeTest, DyingFollowsTheDeathStrategiesAndEnds) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode& d) {
    d.m_fMinDeath = d.m_fMaxDeath = 1.0f;
    d.m_uiDeathAlphaStrategy = 1;
  });
  // The default life is 1: the three alive steps reach ages 0.5, 1.0 and 1.5, and the third passes
  // the life and starts the dying phase.
  QyWindowManagerBase::SetFrameDelta(0.5f);
  QyUpdateStaticParticleAlive(p, *scene->System());
  QyUpdateStaticParticleAlive(p, *scene->System());
  QyUpdateStaticParticleAlive(p, *scene->System());
  EXPECT_EQ(p.GetState(), QY_PARTICLE_DYING);
  // The age keeps counting from the spawn, so the dying phase is measured from the end of the
  // life: (2 - 1) / 1 = 1, and fading out gives alpha 0.
  QyUpdateStaticParticleDying(p, *scene->System());  // age 2: t = 1
  EXPECT_EQ(p.m_uiColour >> 24, 0u);
  // Age 2.5 is 1.5 past the life, beyond the death duration of 1, so the record is marked for
  // removal.
  QyUpdateStaticParticleDying(p, *scene->System());
  EXPECT_EQ(p.GetState(), QY_PARTICLE_REMOVE);
  // A particle put into dying without a dying phase ends at its next step.
  p.SetState(QY_PARTICLE_DYING);
  // Age 0 is still below the life of 1, so the removal follows from the zero duration itself and
  // not from elapsed time; dividing by that duration would give no usable t.
  p.m_fDeathDuration = 0.0f;
  p.m_fAge = 0.0f;
  QyWindowManagerBase::SetFrameDelta(0.0f);
  QyUpdateStaticParticleDying(p, *scene->System());
  EXPECT_EQ(p.GetState(), QY_PARTICLE_REMOVE);
  // The pool removes it in its next pass and lowers the live count.
  scene->StaticPool()->UpdateAll(scene->System());
  // The remove state is a mark on the record; the pool's pass acts on it, so `p` must not be used
  // from here on.
  EXPECT_EQ(scene->StaticPool()->GetCount(), 0u);
  EXPECT_EQ(scene->Type()->GetLiveCount(), 0);
}

TEST_F(QySgStaticParticleNodeTest, SpawnLimitsAndTheFullPoolLeaveTheLiveCountTrue) {
  struct Case {
    const char* what;
    std::int32_t defaultLimit, override;
    bool enabled;
    std::uint32_t spawned;
  };
  // An override of -1 means that the definition's limit applies, while 0 is a real limit that
  // stops every spawn. A non-negative override replaces the default even when it is higher.
  const Case cases[] = {
      {"default limit 3", 3, -1, true, 3},
      {"override 0", 3, 0, true, 0},
      {"override above the default", 3, 5, true, 5},
      {"a disabled node", -1, -1, false, 0},
  };
  for (const Case& c : cases) {
    scene = &Build(EmitterKind::Generic, 1, [&](ParticleScene& made) {
      made.TypeDef()->m_iMaxInstancesDefault = c.defaultLimit;
      made.TypeDef()->m_fMinLife = -1.0f;
    });
    scene->Type()->m_iMaxInstancesOverride = c.override;
    if (!c.enabled) scene->Type()->SetBaseFlags(scene->Type()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
    // Eight is more than any limit in the table, so the limit decides the result and not the
    // number asked for.
    scene->Emitter()->Spawn(8);
    EXPECT_EQ(scene->StaticPool()->GetCount(), c.spawned) << c.what;
    // Refused requests must leave the count alone; if they raised it, the node would reach its
    // limit with fewer particles than it allows.
    EXPECT_EQ(scene->Type()->GetLiveCount(), static_cast<std::int32_t>(c.spawned)) << c.what;
  }
  // The 65,537th record is refused and counts nothing.
  scene = &Build(EmitterKind::Generic, 1, [](ParticleScene& made) { made.TypeDef()->m_fMinLife = -1.0f; });
  scene->Emitter()->Spawn(65536);
  scene->Emitter()->Spawn(1);
  EXPECT_EQ(scene->StaticPool()->GetCount(), 65536u);
  EXPECT_EQ(scene->Type()->GetLiveCount(), 65536);
}

TEST_F(QySgStaticParticleNodeTest, QuadsFaceTheCameraOrLockToWorldAxes) {
  const QyMatrix44 camera = QyParticleCameraMatrix();
  // The first two rows of the camera matrix are its right and up directions, the axes of a quad
  // that faces the camera.
  const QyVector3 x(camera.m[0][0], camera.m[0][1], camera.m[0][2]);
  const QyVector3 y(camera.m[1][0], camera.m[1][1], camera.m[1][2]);
  // The two sizes differ so that swapped axes would show. They are half extents: the corners lie
  // at the centre plus and minus `r` and `u`, so 0.5 gives a quad 1.0 wide.
  const float sx = 0.5f;
  const float sy = 0.25f;
  struct Case {
    const char* what;
    std::uint32_t axis;
    QyVector3 r, u;
  };
  // Codes 1 and 2 fix one edge to a world axis and take the other from the camera; 3 to 5 fix
  // both. Code 5 uses minus X for `r`, which keeps the image from being mirrored differently than
  // intended by its corner order. Codes outside 1 to 5 fall back to facing the camera.
  const Case cases[] = {
      {"0 faces the camera", 0, QyVector3::Scale(sx, x), QyVector3::Scale(sy, y)},
      {"1 locks X", 1, QyVector3(sx, 0, 0), QyVector3::Scale(sy, y)},
      {"2 locks Y", 2, QyVector3::Scale(sx, x), QyVector3(0, sy, 0)},
      {"3 faces world X", 3, QyVector3(0, 0, sx), QyVector3(0, sy, 0)},
      {"4 faces world Y", 4, QyVector3(sx, 0, 0), QyVector3(0, 0, sy)},
      {"5 faces world Z", 5, QyVector3(-sx, 0, 0), QyVector3(0, sy, 0)},
      {"6 faces the camera", 6, QyVector3::Scale(sx, x), QyVector3::Scale(sy, y)},
      {"9 faces the camera", 9, QyVector3::Scale(sx, x), QyVector3::Scale(sy, y)},
  };
  for (const Case& c : cases) {
    QySgStaticParticle& p = Spawned([&](QyDefStaticParticleNode& d) { d.m_uiRenderLockAxis = c.axis; });
    // Position, size and rectangle are written straight into the record; no step runs before the
    // render, so they reach the quad as they stand.
    p.m_vPosition = QyVector3(1.0f, 2.0f, 3.0f);
    p.m_vSize = QyVector3(sx, sy, 0.0f);
    p.m_afTexRect[0] = 0.1f;
    p.m_afTexRect[1] = 0.2f;
    p.m_afTexRect[2] = 0.3f;
    p.m_afTexRect[3] = 0.4f;
    QyPrimManager::Find()->BeginWindow();
    scene->StaticPool()->Render();
    const DrawnQuad quad = LastDrawnQuad();
    const QyVector3 m(1.0f, 2.0f, 3.0f);
    ExpectVertexNear(quad.position[0], m + c.r + c.u, c.what, 0);
    ExpectVertexNear(quad.position[1], m - c.r + c.u, c.what, 1);
    ExpectVertexNear(quad.position[2], m + c.r - c.u, c.what, 2);
    ExpectVertexNear(quad.position[3], m - c.r - c.u, c.what, 3);
    // The corner at plus `r` and plus `u` takes U0 with V1, and the opposite one U1 with V0. Four
    // different values make any swap visible.
    EXPECT_EQ(quad.uv[0][0], 0.1f);
    EXPECT_EQ(quad.uv[0][1], 0.4f);
    EXPECT_EQ(quad.uv[3][0], 0.3f);
    EXPECT_EQ(quad.uv[3][1], 0.2f);
    EXPECT_EQ(quad.layer, 3u);
    EXPECT_EQ(quad.colour, 0x80808080u);
  }
}

TEST_F(QySgStaticParticleNodeTest, DrawnColourGoesThroughTheOwnersMultiplierAndAddend) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode&) {});
  p.m_uiColour = 0x80804020u;
  scene->Type()->SetColourMul(QyfRGBA(0.5f, 1.0f, 1.0f, 3.0f));
  scene->Type()->SetColourAdd(QyfRGBA(0.0f, 0.0f, 0.5f, 0.0f));
  QyPrimManager* prims = QyPrimManager::Find();
  prims->BeginWindow();
  scene->StaticPool()->Render();
  // Red 0x80 x 0.5 is 0x40, green stays 0x40, blue 0x20 plus 0.5 x 128 is 0x60, and alpha 128 x 3
  // = 384 is held at 0xFF.
  EXPECT_EQ(LastDrawnQuad().colour, 0xFF404060u);
  // Not drawn: the draw flag off, or about to be removed.
  const std::uint32_t used = prims->GetOpenBatch(0).GetChunk()->GetVerticesUsed();
  p.SetDrawFlag(false);
  scene->StaticPool()->Render();
  // The flag goes back on so that the second render is held back by the remove state alone.
  p.SetDrawFlag(true);
  p.SetState(QY_PARTICLE_REMOVE);
  scene->StaticPool()->Render();
  EXPECT_EQ(prims->GetOpenBatch(0).GetChunk()->GetVerticesUsed(), used);
}

TEST_F(QySgStaticParticleNodeTest, TheMaterialComesByNameOrFromAChildAndFallsBack) {
  QySgStaticParticle& p = Spawned([](QyDefStaticParticleNode&) {});
  QyDefStaticParticleNode* definition = scene->TypeDef();
  (void)p;
  // Finding nothing is not remembered: the name set further down is found without a reset in
  // between.
  EXPECT_FALSE(definition->GetMaterial());
  QyPrimManager::Find()->BeginWindow();
  scene->StaticPool()->Render();
  const QyPrimManager& prims = *QyPrimManager::Find();
  EXPECT_EQ(prims.GetOpenBatch(0).GetRun(0).m_pMaterial.Get(), QyParticleFallbackMaterial());

  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  auto* named = new QyDefMaterialNode;
  named->SetName("sparks");
  materials->AppendDefNode(named);
  definition->m_strMaterialUIDName = "SPARKS";  // found ignoring case
  EXPECT_EQ(definition->GetMaterial().Get(), named);

  // LinkNode: a material becomes the cache with its name ("NoName" without
  // one); anything else is ignored.
  QyNodePtr unnamed(new QyDefMaterialNode);
  // Linking sets both the cached material and the stored name, so the two stay in step.
  definition->LinkNode(unnamed.Get());
  EXPECT_EQ(definition->GetMaterial(), unnamed);
  EXPECT_STREQ(definition->m_strMaterialUIDName.GetText(), "NoName");
  QyNodePtr other(new QyDefMaterialNode);
  other->SetName("embers");
  definition->LinkNode(other.Get());
  EXPECT_EQ(definition->GetMaterial(), other);
  EXPECT_STREQ(definition->m_strMaterialUIDName.GetText(), "embers");
  // A node that is not a material, and null, must leave the earlier link in place.
  definition->LinkNode(scene->SystemDef());
  definition->LinkNode(nullptr);
  EXPECT_EQ(definition->GetMaterial(), other);
  // Reset drops the cache and looks again: the manager has no "embers".
  EXPECT_EQ(definition->Reset(), 1);
  // The test still holds the "embers" node, but it was never added to the manager, so a lookup by
  // name cannot find it.
  EXPECT_FALSE(definition->GetMaterial());
  EXPECT_NE(definition->GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE, 0u);
  // A first child material serves when the name finds nothing.
  auto* child = new QyDefMaterialNode;
  ASSERT_TRUE(definition->AddChild(child));
  // The name is still "embers" here; the lookup by name comes first, and the child is used once
  // that fails.
  EXPECT_EQ(definition->GetMaterial().Get(), child);
}

// An overlay that records the texts drawn, made before the engine starts (a
// base made first), so it is the overlay and the debug text target
// throughout.
struct RecordingOverlayFirst {
  RecordingROSManager overlay;
};

// The order of the bases matters: C++ constructs them as listed and destroys them in reverse, so
// the overlay exists before the particle world and outlives it.
class QySgStaticParticleNodeDebugTest : public RecordingOverlayFirst, public QySgStaticParticleNodeTest {
 protected:
  void TearDown() override {
    // The nodes leave the manager before the base tears the world down, while the manager can
    // still be found, and before the references held here are dropped.
    for (QyNodePtr& node : listed)
      QyParticleManager::Find()->RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    listed.clear();
    QySgStaticParticleNodeTest::TearDown();
  }
  // The 3D texts drawn with `glyph` in `colour`.
  std::vector<QyVector3> Glyphs(char glyph, std::uint32_t colour) const {
    // The points keep the order of drawing, which lets the test match them to records by index.
    std::vector<QyVector3> at;
    for (const RecordingROSManager::Text3D& t : overlay.texts3D) {
      if (t.text == std::string(1, glyph) && t.colour == colour && t.alignment == 4) at.push_back(t.point);
    }
    return at;
  }

  // Runtime nodes the test itself added to the manager, held here so that `TearDown` can take them
  // out again.
  std::vector<QyNodePtr> listed;
};

// With the particle manager's debug drawing on: every particle, whatever
// its state, is marked at its position in the dim record colour, the type
// (while enabled) at its place and the system at its own, in full grey; and
// each name two runtime nodes share is listed in red down the screen's left,
// once for every other node of that name.
TEST_F(QySgStaticParticleNodeDebugTest, TheDebugDrawingMarksParticlesTypesSystemsAndSharedNames) {
  // If another object were registered, the recorded lists would stay empty and the closing checks
  // for no marks would pass without proving anything.
  ASSERT_EQ(QyROSManager::Find(), &overlay);
  ASSERT_EQ(QyDebugTextTarget::Find(), &overlay);
  scene = &Build(EmitterKind::Generic, 1, [](ParticleScene& made) {
    made.TypeDef()->m_fMinLife = made.TypeDef()->m_fMaxLife = -1.0f;
  });
  scene->System()->SetName("Fire");
  scene->Emitter()->SetName("Spout");
  scene->Type()->SetName("Flame");
  // A plain node sharing the system's name; the emitter and the type have names of their own, so
  // "Fire" is the one shared name.
  auto* twin = new QySgNode;
  listed.emplace_back(twin);
  twin->SetName("Fire");
  QyParticleManager::Find()->AppendSgNode(twin);
  scene->Emitter()->Spawn(3);
  QyParticleContainerStatic& pool = *scene->StaticPool();
  ASSERT_EQ(pool.GetCount(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i)
    pool.GetLive(i)->m_vPosition = QyVector3(static_cast<float>(i), 5.0f, 0.0f);
  pool.GetLive(1)->SetState(QY_PARTICLE_REMOVE);
  pool.GetLive(2)->SetDrawFlag(false);
  QyMatrix44* place = scene->Type()->GetWorldMatrixForWrite();
  // Row 3 of the matrix holds the translation. An X of 7 sets the type's mark apart from the
  // particles at 0, 1 and 2.
  place->m[3][0] = 7.0f;

  QyParticleManager& manager = *QyParticleManager::Find();
  manager.SetBaseFlags(manager.GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  manager.SetDebugSelection(QY_MANAGER_DEBUG_NODES);
  manager.DebugRenderNodes();

  const std::vector<QyVector3> records = Glyphs(QY_PARTICLE_GLYPH, QY_PARTICLE_RECORD_GLYPH_COLOUR);
  ASSERT_EQ(records.size(), 3u) << "every record, whatever its state";
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(records[i].x, static_cast<float>(i));
  const std::vector<QyVector3> types = Glyphs(QY_PARTICLE_GLYPH, QY_PARTICLE_GLYPH_COLOUR);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].x, 7.0f);
  const std::vector<QyVector3> systems = Glyphs(QY_PARTICLE_SYSTEM_GLYPH, QY_PARTICLE_GLYPH_COLOUR);
  ASSERT_EQ(systems.size(), 1u);
  EXPECT_EQ(systems[0].x, QyTranslationOf(scene->System()->GetWorldMatrix()).x);

  std::vector<std::string> shared;
  for (const RecordingROSManager::Text2D& t : overlay.texts) {
    EXPECT_EQ(t.colour, 0x80800000u) << t.text;
    EXPECT_EQ(t.x, 32.0f) << t.text;
    // The size of the list so far is the line number, so each text must sit 16 below the one
    // before.
    EXPECT_EQ(t.y, 16.0f * static_cast<float>(shared.size())) << t.text;
    shared.push_back(t.text);
  }
  // Each of the two "Fire" nodes finds the other, which gives two lines, at 0 and 16.
  EXPECT_EQ(shared, (std::vector<std::string>{"Fire", "Fire"}));

  // A disabled type and a manager without debug drawing mark nothing.
  overlay.texts.clear();
  overlay.texts3D.clear();
  scene->Type()->SetBaseFlags(scene->Type()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  manager.DebugRenderNodes();
  EXPECT_TRUE(Glyphs(QY_PARTICLE_GLYPH, QY_PARTICLE_GLYPH_COLOUR).empty());
  // Disabling the type takes away its own mark, while its three records are still marked.
  EXPECT_EQ(Glyphs(QY_PARTICLE_GLYPH, QY_PARTICLE_RECORD_GLYPH_COLOUR).size(), 3u);
  overlay.texts.clear();
  overlay.texts3D.clear();
  manager.SetBaseFlags(manager.GetBaseFlags() & ~QY_BASEFLAG_ACTIVEDEBUGRENDER);
  manager.DebugRenderNodes();
  EXPECT_TRUE(overlay.texts.empty());
  EXPECT_TRUE(overlay.texts3D.empty());
}

// A stored static particle definition of `size` bytes with its fields set
// and the material name as a text of the block.
std::vector<std::uint8_t> StoredStatic(std::uint32_t size) {
  StoredBlockWriter writer;
  writer.U32(QyDefStaticParticleNode::STORED_MIN_LIFE, std::bit_cast<std::uint32_t>(2.0f));
  writer.U32(QyDefStaticParticleNode::STORED_MAX_INSTANCES, 7);
  writer.U32(QyDefStaticParticleNode::STORED_LOCK_AXIS, 5);
  writer.U32(QyDefStaticParticleNode::STORED_SPAWN_DRAW_STATE, 0);
  // An offset of 12 bytes skips three floats, reaching the alpha of the base colour; 4 bytes into
  // the largest scale reaches its Y.
  writer.U32(QyDefStaticParticleNode::STORED_COL_BASE + 12, std::bit_cast<std::uint32_t>(0.5f));
  writer.U32(QyDefStaticParticleNode::STORED_SCL_MAX + 4, std::bit_cast<std::uint32_t>(3.0f));
  writer.U32(QyDefStaticParticleNode::STORED_ANIM_TEX_DIM, 4);
  writer.U32(QyDefStaticParticleNode::STORED_ANIM_TEX_LOOPS_AS_FPS, 1);
  // Writing the last word makes the field area `size` bytes long, so that the text appended next
  // lies behind the fields and not among them.
  writer.U32(size - 4, 0);
  const std::uint32_t text = writer.AppendText("smoke");
  // The name field refers to the text by its place in the block, which `FixupPointers` has to
  // resolve before the name can be read.
  writer.Fixup(QyDefStaticParticleNode::STORED_MATERIAL_NAME, text);
  return writer.Finish();
}

TEST_F(QySgStaticParticleNodeTest, StoredDefinitionsEndAtTheirCatalogueSizes) {
  EXPECT_EQ(QyDefStaticParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 548u);
  EXPECT_EQ(QyDefParticleNodeBase::StaticClassDesc()->GetClassId().m_uiInstanceSize, 428u);
  auto* definition = new QyDefStaticParticleNode;
  // The order is fixed: take in the block, resolve its pointers, then copy the fields out, since
  // the material name is read through a resolved pointer.
  ASSERT_TRUE(definition->LoadStoredBlock(StoredStatic(548)));
  QyNodePtr hold(definition);
  ASSERT_TRUE(definition->FixupPointers());
  ASSERT_TRUE(definition->LoadStoredFields());
  EXPECT_EQ(definition->m_fMinLife, 2.0f);
  EXPECT_EQ(definition->m_iMaxInstancesDefault, 7);
  EXPECT_EQ(definition->m_uiRenderLockAxis, 5u);
  EXPECT_EQ(definition->m_uiSpawnDrawState, 0u);
  EXPECT_EQ(definition->m_ColBase.a, 0.5f);
  EXPECT_EQ(definition->m_vSclMax.y, 3.0f);
  EXPECT_EQ(definition->m_uiAnimTexDim, 4u);
  EXPECT_EQ(definition->m_uiAnimTexLoopsAsFps, 1u);
  EXPECT_STREQ(definition->m_strMaterialUIDName.GetText(), "smoke");

  std::vector<std::uint8_t> shortBlock = StoredStatic(548);
  // Four bytes short of 548, so the last word of the fields is missing along with the text.
  shortBlock.resize(544);
  auto* other = new QyDefStaticParticleNode;
  ASSERT_TRUE(other->LoadStoredBlock(shortBlock));
  QyNodePtr otherHold(other);
  EXPECT_FALSE(other->LoadStoredFields());
  // The block stores a minimum life of 2, yet the default of 1 remains: a block that is too short
  // is refused before this field is copied.
  EXPECT_EQ(other->m_fMinLife, 1.0f);
}

}  // namespace
