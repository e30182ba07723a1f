/*
 * Starts a particle on an arc in the emitter's own XY plane, turns its direction by the same
 * angle, and hands the record a position and velocity in world terms. Both are first built in the
 * emitter's frame, the start is then moved along the velocity by a fraction of the step, and only
 * at the end does the emitter's matrix come in. The debug view draws the same radius, scaled by
 * the same multiplier that placement uses.
 */
#include "engine/particles/QySgParticleEmitterRingNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/render/QyDebugManager.h"

QySgParticleEmitterRingNode::QySgParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterRingNode, QySgParticleEmitterNode, "QPEr", 568, QyParticleManager::Find())

void QySgParticleEmitterRingNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_EMITTER_ICON, QY_PARTICLE_EMITTER_ICON);
  if (attributes) attributes->AddValue("RadiusMul", 6, &m_fRadiusMul);
}

void QySgParticleEmitterRingNode::InitVelocity(QySgBasicParticle* record) {
  const auto* definition = dynamic_cast<const QyDefParticleEmitterRingNode*>(GetDefinition());
  // Without a record or a ring definition nothing is written, so the record also keeps the state
  // it came with.
  if (!record || !definition) return;
  const float a = QyParticleRandomBetween(definition->m_fRingStartAngle, definition->m_fRingEndAngle);
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float ox = QyParticleRandomBetween(definition->m_vPosMin.x, definition->m_vPosMax.x);
  const float oy = QyParticleRandomBetween(definition->m_vPosMin.y, definition->m_vPosMax.y);
  const float oz = QyParticleRandomBetween(definition->m_vPosMin.z, definition->m_vPosMax.z);
  const float radius = definition->m_fRadius;
  QyVector3 position(c * radius * m_fRadiusMul + ox, s * radius * m_fRadiusMul + oy,
                     0.0f * m_fRadiusMul + oz);
  // The arc's angle turns this vector, so X points outward and Y along the ring. At a quarter turn
  // (c = 0, s = 1) a drawn (1, 0, 0) becomes (0, 1, 0).
  const float dx = QyParticleRandomBetween(definition->m_vDirMin.x, definition->m_vDirMax.x);
  const float dy = QyParticleRandomBetween(definition->m_vDirMin.y, definition->m_vDirMax.y);
  const float dz = QyParticleRandomBetween(definition->m_vDirMin.z, definition->m_vDirMax.z);
  // The row vector turned by the rotation about Z with rows (c, s, 0), (-s, c, 0), (0, 0, 1).
  QyVector3 d(dx * c - dy * s, dx * s + dy * c, dz);
  const float speed = QyParticleRandomBetween(definition->m_fVelMin, definition->m_fVelMax);
  const float length = QyVector3::Length(d);
  // A direction range around zero can give a vector with no length; it is left as it is instead of
  // being divided by 0.
  if (length > 1e-7f) d = QyVector3::Scale(1.0f / length, d);
  QyVector3 velocity = QyVector3::Scale(GetSpawnVelocityMultiplier() * speed, d);
  const float u = QyParticleRandom();
  // Spreads the starts within one step. With both offsets 0, u = 0.5 and a step of 0.1, k is 0.05,
  // so a velocity of (0, 2, 0) moves the start by 0.1 along Y.
  const float k =
      (definition->m_fInterFrameEmissionOffset + u) * GetStep() + definition->m_fDirectionalEmissionOffset;
  position = position + QyVector3::Scale(k, velocity);
  record->SetState(QY_PARTICLE_ALIVE);
  // The bare fraction, not multiplied by the step.
  record->m_fAge += u;
  // In emitter space the whole world matrix applies, to the emission offset already added as well;
  // otherwise only its translation does, and the node's rotation and scale are ignored.
  if (definition->m_uiEmitterSpace) {
    velocity = ToEmitterDirection(velocity);
    position = QyVector3::TransformPoint(position, GetWorldMatrix());
  } else {
    position = position + QyTranslationOf(GetWorldMatrix());
  }
  record->m_vVelocity = velocity;
  record->m_vPosition = position;
}

void QySgParticleEmitterRingNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const auto* definition = dynamic_cast<const QyDefParticleEmitterRingNode*>(GetDefinition());
  QyDebugManager* debug = QyDebugManager::Find();
  if (definition && debug) {
    debug->SetWorldMatrix(GetWorldMatrix());
    debug->DrawCircleZ(0xFFFFFFFFu, QyVector3(), definition->m_fRadius * m_fRadiusMul, 16);
    // The matrix set above is for the circle alone; the glyph below gets its position in world
    // terms.
    debug->ResetWorldMatrix();
  }
  QyDrawParticleGlyph(QY_PARTICLE_EMITTER_GLYPH, QY_PARTICLE_GLYPH_COLOUR, QyTranslationOf(GetWorldMatrix()));
}
