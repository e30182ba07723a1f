/*
 * Emits particles in timed bursts whose rate and speed can vary over each burst's lifetime. Update
 * runs down the delays, ages the burst, derives both factors and passes a particle amount to the
 * base emitter. InitVelocity then applies the velocity factor that Update left behind.
 */
#include "engine/particles/QySgParticleEmitterExtendedNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"

QySgParticleEmitterExtendedNode::QySgParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterExtendedNode, QySgParticleEmitterNode, "QPEx", 576,
                QyParticleManager::Find())

void QySgParticleEmitterExtendedNode::RegisterAttributes(QyAttributeList* attributes,
                                                         QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (!attributes) return;
  attributes->AddValue("InternalEmitterAge", 0x50006, &m_fEmitterAge);
  attributes->AddValue("InternalCurrentSpawnRate", 0x50006, &m_fCurrentSpawnRate);
  attributes->AddValue("InternalCurrentSpawnVelocity", 0x50006, &m_fCurrentSpawnVelocity);
}

int QySgParticleEmitterExtendedNode::Reset() {
  QySgParticleEmitterNode::Reset();
  // InitVelocity multiplies by this factor, so a particle set up before the next computed value
  // gets zero velocity.
  m_fCurrentSpawnVelocity = 0.0f;
  m_fCurrentSpawnRate = 0.0f;
  m_fEmitterAge = 0.0f;
  return 1;
}

int QySgParticleEmitterExtendedNode::Trigger() {
  QySgParticleEmitterNode::Trigger();
  // Only the age restarts; rate and velocity factor keep their values until Update replaces them.
  m_fEmitterAge = 0.0f;
  return 1;
}

void QySgParticleEmitterExtendedNode::Update() {
  const auto* definition = dynamic_cast<const QyDefParticleEmitterExtendedNode*>(GetDefinition());
  // A paused scene freezes the delays and the age as well as the spawning.
  if (g_scenePaused || !GetSystem() || !definition) return;
  const QyParticleManager* manager = QyParticleManager::Find();
  const float global = manager ? manager->GlobalSpawnRateMultiplier : 1.0f;
  const float dt = GetStep();
  m_fInitialDelayCountdown -= dt;
  if (m_fInitialDelayCountdown > 0.0f) return;
  // This keeps falling below zero while a burst runs, which matters when the next delay is added.
  m_fBurstCountdown -= dt;
  if (m_fBurstCountdown > 0.0f) return;
  m_fEmitterAge += dt;
  m_fCurrentSpawnRate = 0.0f;
  const float lifetime = definition->m_fEmitterLifetime;
  // The lower bound also keeps a zero lifetime out of the division. Age 0.5 of lifetime 2 gives t
  // = 0.25 and s of about 0.71.
  if (m_fEmitterAge > 0.0f && m_fEmitterAge <= lifetime) {
    const float t = m_fEmitterAge / lifetime;
    const float s = std::sin(QY_PARTICLE_PI * t);
    const float base = definition->m_fSpawnRatePps * GetSpawnRateMultiplier() * global;
    // Values above 4: no rate, the velocity factor unchanged.
    m_fCurrentSpawnRate = base * QyParticleStrategyFactor(definition->m_uiSpawnRateStrategy, t, s, 0.0f);
    // Strategy 0 means a constant rate and overrides the factor just applied.
    if (definition->m_uiSpawnRateStrategy == 0) m_fCurrentSpawnRate = base;
    m_fCurrentSpawnVelocity =
        definition->m_uiSpawnVelocityStrategy == 0
            ? 1.0f
            : QyParticleStrategyFactor(definition->m_uiSpawnVelocityStrategy, t, s, m_fCurrentSpawnVelocity);
  }
  // A zero lifetime has no curve to follow, so the full rate applies.
  if (lifetime == 0.0f) {
    m_fCurrentSpawnRate = GetSpawnRateMultiplier() * definition->m_fSpawnRatePps * global;
    m_fCurrentSpawnVelocity = 1.0f;
  }
  // Constant spawning never raises the count, so only a limit of 0 stops it here.
  if (m_uiBurstsDone >= definition->m_uiNumSpawnings) return;
  if (lifetime < m_fEmitterAge) {
    m_fEmitterAge = 0.0f;
    // Adding, not assigning, counts the delay from the burst's start: a countdown that fell from 0
    // to -2 plus a delay of 3 leaves a pause of 1.
    m_fBurstCountdown += definition->m_fSpawnDelay + QyParticleRandom() * definition->m_fSpawnDelayRandom;
    if (!definition->m_uiConstantSpawn) ++m_uiBurstsDone;
  }
  // The amount may be a fraction: 30 per second over 0.02 seconds is 0.6.
  float m = dt * m_fCurrentSpawnRate;
  if (definition->m_uiConstantSpawn) {
    if (!(m_fCurrentSpawnRate > 0.0f)) return;
  } else if (m < 0.0f) {
    m = 0.0f;
  }
  SpawnWithCarry(m);
}

// The base must set the velocity first, since this scales its result. With factor 0.5 and
// multiplier 2, the extra scale here is 1.
void QySgParticleEmitterExtendedNode::InitVelocity(QySgBasicParticle* record) {
  if (!record) return;
  QySgParticleEmitterNode::InitVelocity(record);
  // The velocity multiplier enters a second time here, as the format's
  // emitters have always done.
  record->m_vVelocity =
      QyVector3::Scale(m_fCurrentSpawnVelocity * GetSpawnVelocityMultiplier(), record->m_vVelocity);
}
