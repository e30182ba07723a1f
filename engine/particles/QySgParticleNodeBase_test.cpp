#include "engine/particles/QySgParticleNodeBase.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/QyNodeBase.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgParticleNodeBaseTest : public ParticleWorld {
 protected:
  ScopedThrowingFatalReporter reporter;
};

// Whether a type may start one more particle: never while disabled; else
// below its own override when that is set (whatever the definition says),
// else below the definition's default unless that is -1; signed compares.
TEST_F(QySgParticleNodeBaseTest, CanSpawnBelowTheOverrideElseTheDefinitionsDefault) {
  ParticleScene& made = Build();
  QySgStaticParticleNode& type = *made.Type();
  const struct {
    const char* what;
    bool enabled;
    std::int32_t override;
    std::int32_t definitionDefault;
    std::int32_t live;
    bool can;
  } cases[] = {
      {"no limits", true, -1, -1, 1000, true},
      {"below the default", true, -1, 3, 2, true},
      {"at the default", true, -1, 3, 3, false},
      {"a default of 0", true, -1, 0, 0, false},
      {"below the override", true, 5, 3, 4, true},
      {"the override wins over the default", true, 2, -1, 2, false},
      {"an override of 0", true, 0, -1, 0, false},
      {"a negative override (signed)", true, -5, -1, 0, false},
      {"a negative live count (signed)", true, 1, -1, -3, true},
      {"disabled", false, -1, -1, 0, false},
  };
  for (const auto& c : cases) {
    type.SetBaseFlags(c.enabled ? type.GetBaseFlags() | QY_BASEFLAG_ENABLED
                                : type.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
    type.m_iMaxInstancesOverride = c.override;
    made.TypeDef()->m_iMaxInstancesDefault = c.definitionDefault;
    type.SetLiveCount(c.live);
    EXPECT_EQ(type.CanSpawn(), c.can) << c.what;
  }
}

// The emitter asks before every particle: a burst stops at the limit, and
// a reset (which forgets the live count) lets the type start again.
TEST_F(QySgParticleNodeBaseTest, TheEmitterStopsAtTheLimitAndAResetStartsItAgain) {
  ParticleScene& made = Build(EmitterKind::Generic, 1, [](ParticleScene& built) {
    built.TypeDef()->m_iMaxInstancesDefault = 3;
    built.TypeDef()->m_fMinLife = built.TypeDef()->m_fMaxLife = -1.0f;
  });
  made.Emitter()->Spawn(5);
  EXPECT_EQ(made.StaticPool()->GetCount(), 3u);
  EXPECT_EQ(made.Type()->GetLiveCount(), 3);
  EXPECT_FALSE(made.Type()->CanSpawn());
  EXPECT_EQ(made.Type()->Reset(), 1);
  EXPECT_EQ(made.Type()->GetLiveCount(), 0);
  EXPECT_TRUE(made.Type()->CanSpawn());
  made.Emitter()->Spawn(5);
  EXPECT_EQ(made.StaticPool()->GetCount(), 6u) << "the particles already out are not the type's to end";
}

}  // namespace
