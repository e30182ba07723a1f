/*
 * Turns elapsed time into new particles. Update works out how many are due, either continuously
 * with a carried fraction or in counted bursts, and passes the number to Spawn, which picks the
 * registered types that start them; the Init methods then give a new record its place, velocity
 * and orientation. Settings come from the definition, while countdowns, carry and type cursor live
 * in the emitter. Update does nothing until SetParent or SetSystem has supplied a particle system,
 * whose step drives the timing.
 */
#include "engine/particles/QySgParticleEmitterNode.h"

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyQuaternion.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgOrientatedParticle.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyDebugManager.h"

std::uint32_t QyParticleSpawnCount(float value) {
  const std::int32_t count = QyFloatToInt(value);
  // Negative counts leave before the unsigned cast, where -3 would become a huge number and be cut
  // to the maximum instead of 0.
  if (count < 0) return 0;
  return static_cast<std::uint32_t>(count) > QySgParticleEmitterNode::MAX_SPAWN_COUNT
             ? QySgParticleEmitterNode::MAX_SPAWN_COUNT
             : static_cast<std::uint32_t>(count);
}

QySgParticleEmitterNode::QySgParticleEmitterNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterNode, QySgTransformNode, "QPEI", 564, QyParticleManager::Find())

void QySgParticleEmitterNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // The icons belong to the class descriptor, so they are set even when there is no attribute list
  // to fill.
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (!attributes) return;
  attributes->AddValue("SpawnRateMultiplier", 6, &m_fSpawnRateMultiplier);
  attributes->AddValue("SpawnVelocityMultiplier", 6, &m_fSpawnVelocityMultiplier);
  // This is the time left until the next burst, so it runs down rather than up.
  attributes->AddValue("InternalTimePassed", 0x50006, &m_fBurstCountdown);
}

QyDefParticleEmitterNode* QySgParticleEmitterNode::GetEmitterDef() const {
  // A missing definition and one of another kind both give null, which callers test before use.
  return dynamic_cast<QyDefParticleEmitterNode*>(GetDefinition());
}

float QySgParticleEmitterNode::GetStep() const {
  return m_pSystem ? m_pSystem->GetStep() : 0.0f;
}

void QySgParticleEmitterNode::OnRelease() {
  QySgTransformNode::OnRelease();
  m_ParticleTypes.Destroy();
  // From here on GetStep gives 0 and Update returns early.
  m_pSystem = nullptr;
}

void QySgParticleEmitterNode::DrawInitialDelay() {
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  if (!definition) {
    m_fInitialDelayCountdown = 0.0f;
    return;
  }
  m_fInitialDelayCountdown =
      definition->m_fInitialSpawnDelay + QyParticleRandom() * definition->m_fInitialSpawnDelayRandom;
}

int QySgParticleEmitterNode::Reset() {
  QySgTransformNode::Reset();
  m_fBurstCountdown = 0.0f;
  DrawInitialDelay();
  const std::int32_t count = m_ParticleTypes.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (QyNodeBase* type = m_ParticleTypes[i]) type->Reset();
  }
  // A kept fraction would bring the first extra particle after the restart too early.
  m_fSpawnCarry = 0.0f;
  m_uiBurstsDone = 0;
  m_uiPingPongDown = 0;
  return 1;
}

// Unlike Reset, this leaves the particle types alone, so their live counts stand.
int QySgParticleEmitterNode::Trigger() {
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  UpdateWorldMatrix();
  m_fBurstCountdown = 0.0f;
  m_uiBurstsDone = 0;
  DrawInitialDelay();
  return 1;
}

void QySgParticleEmitterNode::SetParent(QySgNode* parent) {
  QySgTransformNode::SetParent(parent);
  const QyNodePtr found = FindAncestorOfKind(QySgParticleSystemNode::StaticClassDesc());
  // With no system above the new parent, the earlier one stays. Only a plain pointer is kept, so
  // the emitter does not keep its system alive.
  if (found) m_pSystem = static_cast<QySgParticleSystemNode*>(found.Get());
}

// With m = 2.75 and a carry of 0.5, n is 2 and the carry becomes 1.25; that is above 1, so it
// drops to 0.25 and 3 particles are spawned.
void QySgParticleEmitterNode::SpawnWithCarry(float m) {
  const std::uint32_t n = QyParticleSpawnCount(std::floor(m));
  // The remainder of an infinite value is NaN, which would stick in the carry and stop the extra
  // particles until a Reset.
  if (std::isfinite(m)) m_fSpawnCarry += std::fmod(m, 1.0f);
  if (m_fSpawnCarry > 1.0f) {
    m_fSpawnCarry -= 1.0f;
    Spawn(n + 1);
  } else {
    Spawn(n);
  }
}

void QySgParticleEmitterNode::Update() {
  const QyParticleManager* manager = QyParticleManager::Find();
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  if ((manager && manager->m_uiDisableParticles) || !m_pSystem || !definition) return;
  const float global = manager ? manager->GlobalSpawnRateMultiplier : 1.0f;
  const float dt = GetStep();
  m_fInitialDelayCountdown -= dt;
  // A delay of 0.5 with steps of 0.25 holds back the first update only: the second reaches exactly
  // 0 and spawns for its whole step.
  if (m_fInitialDelayCountdown > 0.0f) return;
  const float rate = definition->m_fSpawnRatePps;
  // Written as a negation so that a NaN rate is caught too. Without a positive rate neither mode
  // spawns.
  if (definition->m_uiConstantSpawn || !(rate > 0.0f)) {
    if (!(rate > 0.0f)) return;
    const float x = dt * rate * m_fSpawnRateMultiplier * global;
    // A negative multiplier would spawn nothing yet pull the carry below zero and hold back later
    // particles.
    if (x < 0.0f) return;
    SpawnWithCarry(x);
    return;
  }
  if (m_uiBurstsDone >= definition->m_uiNumSpawnings) return;
  m_fBurstCountdown -= dt;
  // At most one burst starts per update. A countdown left negative by a long step lets the
  // following updates burst at once.
  if (m_fBurstCountdown >= 0.0f) return;
  // In burst mode the rate is the size of one burst and the step plays no part; a fraction is
  // dropped, not carried. A burst of 0 particles still counts as done.
  Spawn(QyParticleSpawnCount(std::floor(m_fSpawnRateMultiplier * rate * global)));
  ++m_uiBurstsDone;
  // Adding rather than assigning keeps the overshoot: at -0.2, a delay of 1 gives 0.8, so the
  // bursts do not drift.
  m_fBurstCountdown += definition->m_fSpawnDelay + QyParticleRandom() * definition->m_fSpawnDelayRandom;
}

void QySgParticleEmitterNode::Spawn(std::uint32_t count) {
  const std::int32_t types = m_ParticleTypes.GetCount();
  QyDefParticleEmitterNode* definition = GetEmitterDef();
  if (count == 0 || types <= 0 || !definition) return;
  const auto start = [&](std::int32_t index) {
    if (auto* type = static_cast<QySgParticleNodeBase*>(m_ParticleTypes[index])) type->InitParticle(this);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    // A cursor left beyond a list that has since become shorter starts over.
    if (m_iTypeCursor < 0 || m_iTypeCursor >= types) m_iTypeCursor = 0;
    switch (definition->m_uiSpawnStrategy) {
      case 1:  // "Ping-Pong"
        start(m_iTypeCursor);
        if (types <= 2) {
          // The definition is shared: every emitter of it turns sequential.
          definition->m_uiSpawnStrategy = 0;
        } else if (m_uiPingPongDown) {
          // With four types the order is 0, 1, 2, 3, 2, 1, 0, 1. The test includes values below
          // zero because a cursor restarted at 0 may still be on its way down.
          if (--m_iTypeCursor <= 0) {
            m_uiPingPongDown = 0;
            m_iTypeCursor = 0;
          }
        } else if (++m_iTypeCursor >= types) {
          m_uiPingPongDown = 1;
          m_iTypeCursor = types - 2;
        }
        break;
      case 2:  // "Random"
        start(QyRand() % types);
        break;
      case 3:  // "All"
        // Here `count` is a number of rounds: 2 with three types asks for six particles.
        for (std::int32_t t = types - 1; t >= 0; --t) start(t);
        break;
      default:  // "Sequential"
        start(m_iTypeCursor);
        m_iTypeCursor = m_iTypeCursor + 1 >= types ? 0 : m_iTypeCursor + 1;
        break;
    }
  }
}

// Vectors are rows, so row 3, the translation, is left out: a direction must not be moved.
QyVector3 QySgParticleEmitterNode::ToEmitterDirection(const QyVector3& v) const {
  const QyMatrix44& m = GetWorldMatrix();
  return QyVector3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

namespace {

// The draws are separate statements because C++ leaves the order of argument evaluation open, and
// the order decides which random number each axis gets.
QyVector3 RandomBetween(const QyVector3& low, const QyVector3& high) {
  const float x = QyParticleRandomBetween(low.x, high.x);
  const float y = QyParticleRandomBetween(low.y, high.y);
  const float z = QyParticleRandomBetween(low.z, high.z);
  return QyVector3(x, y, z);
}

}  // namespace

void QySgParticleEmitterNode::InitPosition(QySgParticleBase* record) {
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  if (!record || !definition) return;
  const QyVector3 p = RandomBetween(definition->m_vPosMin, definition->m_vPosMax);
  record->m_vPosition = p;
  record->SetState(QY_PARTICLE_ALIVE);
  record->m_vPosition = definition->m_uiEmitterSpace ? QyVector3::TransformPoint(p, GetWorldMatrix())
                                                     : p + QyTranslationOf(GetWorldMatrix());
}

void QySgParticleEmitterNode::InitVelocity(QySgBasicParticle* record) {
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  if (!record || !definition) return;
  // The qualified call bypasses overrides of InitPosition, so a derived class that relies on this
  // method gets the box placement.
  QySgParticleEmitterNode::InitPosition(record);
  QyVector3 d = RandomBetween(definition->m_vDirMin, definition->m_vDirMax);
  const float s = QyParticleRandomBetween(definition->m_fVelMin, definition->m_fVelMax);
  const float length = QyVector3::Length(d);
  // A direction of practically no length stays as it is, which avoids dividing by zero.
  if (length > 1e-7f) d = QyVector3::Scale(1.0f / length, d);
  record->m_vVelocity = QyVector3::Scale(m_fSpawnVelocityMultiplier * s, d);
  // Applied after the speed, so a scaled emitter also scales how fast its particles fly.
  if (definition->m_uiEmitterSpace) record->m_vVelocity = ToEmitterDirection(record->m_vVelocity);
  // The same random part of the step moves and ages the particle, so those born in one frame do
  // not start as a clump. The age is added to, so the record must arrive with a valid one.
  const float t = QyParticleRandom() * GetStep();
  record->m_vPosition = record->m_vPosition + QyVector3::Scale(t, record->m_vVelocity);
  record->m_fAge += t;
}

void QySgParticleEmitterNode::InitParticle(QySgOrientatedParticle* record) {
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  if (!record || !definition) return;
  InitPosition(record);
  // Must follow InitPosition: it places the record itself and then moves it along its path, and a
  // later placement would undo that move.
  InitVelocity(record);
  if (definition->m_uiEmitterSpace) record->m_qOrientation = QyQuaternion::FromMatrix(GetWorldMatrix());
}

void QySgParticleEmitterNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const QyDefParticleEmitterNode* definition = GetEmitterDef();
  QyDebugManager* debug = QyDebugManager::Find();
  if (definition && debug) {
    debug->SetWorldMatrix(GetWorldMatrix());
    const QyVector3& a = definition->m_vPosMin;
    const QyVector3& b = definition->m_vPosMax;
    const QyRGBA white(0xFFFFFFFFu);
    // The two bits of i choose the corner, and each pass draws one edge along x, y and z, giving
    // the box's twelve edges.
    for (int i = 0; i < 4; ++i) {
      const float lo = (i & 1) ? b.y : a.y;
      const float hi = (i & 2) ? b.z : a.z;
      debug->DrawLine(QyVector3(a.x, lo, hi), QyVector3(b.x, lo, hi), white);
      const float x = (i & 1) ? b.x : a.x;
      debug->DrawLine(QyVector3(x, a.y, hi), QyVector3(x, b.y, hi), white);
      const float y = (i & 2) ? b.y : a.y;
      debug->DrawLine(QyVector3(x, y, a.z), QyVector3(x, y, b.z), white);
    }
    const QyVector3 origin;
    for (const QyVector3* bound : {&definition->m_vDirMax, &definition->m_vDirMin}) {
      debug->DrawLine(origin, QyVector3(bound->x, 0.0f, 0.0f), QyRGBA(0xFFFF0000u));
      debug->DrawLine(origin, QyVector3(0.0f, bound->y, 0.0f), QyRGBA(0xFF00FF00u));
      debug->DrawLine(origin, QyVector3(0.0f, 0.0f, bound->z), QyRGBA(0xFF0000FFu));
    }
    // Limits the emitter's frame to the lines above; the glyph gets a world position and is drawn
    // even without a definition or debug manager.
    debug->ResetWorldMatrix();
  }
  QyDrawParticleGlyph(QY_PARTICLE_EMITTER_GLYPH, QY_PARTICLE_GLYPH_COLOUR, QyTranslationOf(GetWorldMatrix()));
}
