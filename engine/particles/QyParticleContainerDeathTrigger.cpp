/*
 * Steps a pool of basic particles and turns each removal into a firing of the owner's triggers. A
 * record ends its alive or dying step in one pass and is taken out when a later pass meets it in
 * the remove state. The prototype publishes its registry index in a static for finding a system's
 * pool, and drawing shares the basic pool's quad axes.
 */
#include "engine/particles/QyParticleContainerDeathTrigger.h"

#include "engine/core/QyNodePtr.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"

std::uint32_t QyParticleContainerDeathTrigger::ms_uiDeathTriggerIndex = 0xFFFFFFFFu;

QyParticleContainerDeathTrigger::QyParticleContainerDeathTrigger() {
  ms_uiDeathTriggerIndex = GetContainerIndex();
}

QyParticleContainerDeathTrigger::~QyParticleContainerDeathTrigger() {
  // Pools made for a system share this index without being the registry's entry, so destroying one
  // leaves the static alone.
  if (GetRegistry() && ms_uiDeathTriggerIndex == GetContainerIndex() &&
      ms_uiDeathTriggerIndex < GetRegistry()->GetCount() &&
      (*GetRegistry())[ms_uiDeathTriggerIndex] == this) {
    ms_uiDeathTriggerIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerDeathTrigger::UpdateAll(QySgParticleSystemNode* system) {
  if (!system || g_scenePaused) return;
  // The count is read again on each turn because kills shrink the pool and triggers may grow it.
  // The index still advances after a kill: with two records to remove, the second moves into slot
  // 0 and waits for the next pass.
  for (std::uint32_t i = 0; i < GetCount(); ++i) {
    QySgBasicParticle& p = *GetLive(i);
    if (!p.m_pOwner || !p.m_pOwner->GetDefinition()) continue;
    switch (p.GetState()) {
      case QY_PARTICLE_ALIVE:
        QyUpdateBasicParticleAlive(p, *system);
        break;
      case QY_PARTICLE_DYING:
        QyUpdateBasicParticleDying(p, *system);
        break;
      case QY_PARTICLE_REMOVE: {
        // The record leaves the pool before anything fires: a trigger may
        // spawn into this pool and move its records.
        const QyVector3 position = p.m_vPosition;
        auto* owner = dynamic_cast<QySgDeathTriggerParticleNode*>(p.m_pOwner);
        // Keeps the owner alive until its triggers have run, whatever they release.
        const QyNodePtr holdOwner(owner);
        Kill(i);
        // Last use of the record, before a trigger can spawn and reuse it.
        ReleaseOwnerCount(p);
        if (owner) owner->FireTriggers(position);
        break;
      }
      default:
        break;
    }
  }
}

void QyParticleContainerDeathTrigger::Render() {
  QyDrawParticleQuads(*this, [](const QySgBasicParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                                const QyVector3& centre, QyVector3& r,
                                QyVector3& u) { QyBasicParticleAxes(p, lockAxis, camera, centre, r, u); });
}
