#include "engine/particles/QySgParticleCollBase.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleMaths.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapeBase.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollBase::QySgParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollBase::~QySgParticleCollBase() = default;

QY_DEFINE_CLASS(QySgParticleCollBase, QySgTransformNode, "QPCI", 536, QyParticleManager::Find())

void QySgParticleCollBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("TypeOverride", 0x5, &m_uiTypeOverride);
  attributes->AddValue("m_fRefVelThresholdOverride", 0x6, &m_fRefVelThresholdOverride);
  attributes->AddValue("m_fRefDistThresholdOverride", 0x6, &m_fRefDistThresholdOverride);
}

void QySgParticleCollBase::OnRelease() {
  QySgTransformNode::OnRelease();
  m_pShape.reset();
  m_pOwnerSystem = nullptr;
}

void QySgParticleCollBase::SetShape(std::unique_ptr<QyShapeBase> shape) {
  m_pShape = std::move(shape);
}

void QySgParticleCollBase::LookUpCollDef(std::uint32_t version) {
  m_pCollDef = dynamic_cast<QyDefParticleCollBase*>(GetDefinition());
  m_uiCollDefVersion = version;
  m_bCollDefKnown = true;
}

std::uint32_t QySgParticleCollBase::GetResponse() {
  if (static_cast<std::int32_t>(m_uiTypeOverride) >= 0) return m_uiTypeOverride;
  const QyDefParticleCollBase* d = GetCollDef();
  return d ? d->m_uiType : 0;
}

void QySgParticleCollBase::FollowMatrix() {
  if (m_pShape && !g_scenePaused) m_pShape->SetMatrix(GetWorldMatrixForWrite());
}

void QySgParticleCollBase::DrawMarker() const {
  QyDrawParticleGlyph(QY_PARTICLE_COLLISION_GLYPH, QY_PARTICLE_GLYPH_COLOUR,
                      QyTranslationOf(GetWorldMatrix()));
}

void QySgParticleCollBase::DrawQuadOutline(float halfX, float halfY) const {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 o = QyTranslationOf(m);
  const QyVector3 x = QyVector3::Scale(halfX, QyMatrixRow(m, 0));
  const QyVector3 y = QyVector3::Scale(halfY, QyMatrixRow(m, 1));
  const QyVector3 a = o + x + y;
  const QyVector3 b = o + x - y;
  const QyVector3 c = o - x - y;
  const QyVector3 d = o - x + y;
  const QyRGBA colour(QY_PARTICLE_COLLISION_COLOUR);
  debug->DrawLine(a, b, colour);
  debug->DrawLine(b, c, colour);
  debug->DrawLine(c, d, colour);
  debug->DrawLine(d, a, colour);
}

int QySgParticleCollBase::ApplyToParticle(QySgBasicParticle& particle) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !m_pShape || !GetCollDef()) return 0;
  const float dt = QyParticleAffectorStep(m_pOwnerSystem);
  const QyVector4 position = QyVector4::FromPoint(particle.m_vPosition);
  const float distance = m_pShape->Distance(position);
  if (distance < 0.0f) return 0;
  const QyVector3 step = QyParticleScale(dt, particle.m_vVelocity);
  const QyVector3 u = QyParticleUnit(particle.m_vVelocity);
  float t = 0.0f;
  if (!m_pShape->RayIntersect(t, position, QyVector4(u.x, u.y, u.z, 0.0f)) || t <= 0.0f) return 0;
  if (QyParticleDot(step, step) < t * t) return 0;
  Respond(particle, particle.m_vPosition + QyParticleScale(t, u), u, distance, nullptr);
  return 1;
}

void QySgParticleCollBase::Respond(QySgBasicParticle& particle, const QyVector3& hit,
                                   const QyVector3& direction, float distance, const QyVector3* normal) {
  const QyDefParticleCollBase* d = GetCollDef();
  if (!d) return;
  switch (GetResponse()) {
    case QyDefParticleCollBase::KILL:
      particle.m_vVelocity = QyVector3();
      particle.m_vPosition = hit;
      particle.SetState(QY_PARTICLE_REMOVE);
      break;
    case QyDefParticleCollBase::BOUNCE: {
      const float distanceThreshold = m_fRefDistThresholdOverride >= 0.0f ? m_fRefDistThresholdOverride
                                                                          : d->m_fReflectionDistanceThreshold;
      const float velocityThreshold =
          m_fRefVelThresholdOverride >= 0.0f ? m_fRefVelThresholdOverride : d->m_fReflectionVelocityThreshold;
      const QyVector3 velocity = particle.m_vVelocity;
      if (distanceThreshold > distance &&
          QyVector3::Dot(velocity, velocity) < velocityThreshold * velocityThreshold) {
        particle.m_vVelocity = QyVector3();
        particle.m_fForceMultiplier = 0.0f;
        particle.m_fSpinRate = 0.0f;
        break;
      }
      const float k = d->m_fBounceMult + QyParticleRandom() * d->m_fBounceMultRandom;
      particle.m_fSpinRate *= k;
      QyVector3 n;
      if (normal) {
        n = *normal;
      } else if (m_pShape) {
        const QyVector4 at = m_pShape->NormalAt(QyVector4::FromPoint(hit));
        n = QyVector3(at.x, at.y, at.z);
      }
      QyVector3 reflected = direction - QyVector3::Scale(2.0f * QyVector3::Dot(n, direction), n);
      const float spread = d->m_fBounceReflectionRandomSpread;
      reflected.x += (QyParticleRandom() - 0.5f) * spread;
      reflected.y += (QyParticleRandom() - 0.5f) * spread;
      reflected.z += (QyParticleRandom() - 0.5f) * spread;
      reflected.Normalise();
      particle.m_vVelocity = QyVector3::Scale(QyVector3::Length(velocity) * k, reflected);
      particle.m_vPosition = hit + QyVector3::Scale(0.001f, n);
      break;
    }
    case QyDefParticleCollBase::START_DYING:
      particle.SetState(QY_PARTICLE_DYING);
      particle.m_fAge = particle.m_fLife;
      break;
    case QyDefParticleCollBase::STOP_MOTION:
      particle.m_vPosition = hit;
      particle.m_vVelocity = QyVector3();
      particle.m_fSpinRate = 0.0f;
      particle.m_fForceMultiplier = 0.0f;
      particle.m_fAcceleration = 0.0f;
      break;
    case QyDefParticleCollBase::STOP_DRAWING:
      particle.SetDrawFlag(false);
      break;
    case QyDefParticleCollBase::START_DRAWING:
      particle.SetDrawFlag(true);
      break;
    default:  // nothing, though the particle counts as handled
      break;
  }
}
