/*
 * Owns one particle pool per registered container prototype and runs them: CreatePools fills the
 * list, Update and Render walk it, and Reset empties the pools but keeps them. The ApplyAffectors
 * overloads run global forces, local forces, then global and local collisions, as the use flags
 * ask. The batch overload hands its collisions to CollideBatch, which tests a whole batch before
 * it responds to a hit. Each pass is bracketed by a PassSteps object, which records the step and
 * scene delta that go with it.
 */
#include "engine/particles/QySgParticleSystemNode.h"

#include <cmath>

#include "engine/common/QyBounds.h"
#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleNodeBase.h"
#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleAntiCollisionBase.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleNodeBase.h"

QySgParticleSystemNode::QySgParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_aEntries.Reserve(16);
}

QySgParticleSystemNode::~QySgParticleSystemNode() {
  DeletePools();
}

QY_DEFINE_CLASS(QySgParticleSystemNode, QySgTransformNode, "QPSI", 600, QyParticleManager::Find())

void QySgParticleSystemNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_SYSTEM_ICON, QY_PARTICLE_SYSTEM_ICON);
}

void QySgParticleSystemNode::CreatePools() {
  // A filled list means the pools exist; going on would add a second set.
  if (!m_aEntries.IsEmpty()) return;
  const QyArray<QyParticleContainerBase*>* registry = QyParticleContainerBase::GetRegistry();
  if (!registry) return;
  for (QyParticleContainerBase* prototype : *registry) {
    // A null prototype still gets a null entry, so a pool keeps the index its prototype has in the
    // registry. This is why the loops over m_aEntries test for null.
    m_aEntries.Add(prototype ? prototype->Create(QyParticleContainerBase::DEFAULT_GROWTH_STEP) : nullptr);
  }
}

void QySgParticleSystemNode::DeletePools() {
  for (QyParticleContainerBase* pool : m_aEntries) {
    if (!pool) continue;
    pool->Free();
    delete pool;
  }
  m_aEntries.FreeStorage();
}

void QySgParticleSystemNode::OnRelease() {
  DeletePools();
  m_LocalCollisions.DetachAll();
  m_LocalForces.DetachAll();
  m_LocalAntiCollisions.DetachAll();
  m_Emitters.DetachAll();
  QySgTransformNode::OnRelease();
}

int QySgParticleSystemNode::Reset() {
  QySgTransformNode::Reset();
  m_fAge = 0.0f;
  m_uiPreRolling = 0;
  for (QyParticleContainerBase* pool : m_aEntries) {
    if (pool) pool->Clear();
  }
  // Emitters are reset after the pools are emptied, so anything an emitter starts during its reset
  // is kept.
  const std::int32_t count = m_Emitters.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (QyNodeBase* emitter = m_Emitters[i]) emitter->Reset();
  }
  return 1;
}

void QySgParticleSystemNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  for (QyParticleContainerBase* pool : m_aEntries) {
    if (pool) pool->DebugDraw();
  }
  QyDrawParticleGlyph(QY_PARTICLE_SYSTEM_GLYPH, QY_PARTICLE_GLYPH_COLOUR, QyTranslationOf(GetWorldMatrix()));
}

void QySgParticleSystemNode::Render() {
  const QyParticleManager* manager = QyParticleManager::Find();
  if ((manager && manager->m_uiDisableParticles) || QyIsRenderToTextureWindow()) return;
  for (QyParticleContainerBase* pool : m_aEntries) {
    if (pool) pool->Render();
  }
}

void QySgParticleSystemNode::Update() {
  const QyParticleManager* manager = QyParticleManager::Find();
  if (manager && manager->m_uiDisableParticles) return;
  // A node a particle sets off may update this system again (a death
  // trigger naming it): the pools are being walked, so that returns at once.
  if (m_bInUpdate) return;
  m_bInUpdate = true;
  for (QyParticleContainerBase* pool : m_aEntries) {
    if (pool) pool->UpdateAll(this);
  }
  // Advanced after the pools, so particles updated in this step see the age at its start. A nested
  // call has returned before here and cannot add the step twice.
  m_fAge += GetStep();
  m_bInUpdate = false;
}

int QySgParticleSystemNode::Trigger() {
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  const std::int32_t count = m_Emitters.GetCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (QyNodeBase* emitter = m_Emitters[i]) emitter->Trigger();
  }
  return 1;
}

int QySgParticleSystemNode::GetBounds(QyBounds& bounds) {
  // A fixed box of side 2 around the node, whatever the particles do. Transform acts on the whole
  // of bounds, so points the caller had already added would be moved too.
  bounds.AddPoint(QyVector3(1.0f, 1.0f, 1.0f));
  bounds.AddPoint(QyVector3(-1.0f, -1.0f, -1.0f));
  bounds.Transform(GetWorldMatrix());
  return 1;
}

float QySgParticleSystemNode::GetMaxLifetime() const {
  float longest = 0.0f;
  const std::int32_t emitters = m_Emitters.GetCount();
  for (std::int32_t e = 0; e < emitters; ++e) {
    auto* emitter = static_cast<QySgParticleEmitterNode*>(m_Emitters[e]);
    if (!emitter) continue;
    const QyRefArray& types = emitter->GetParticleTypes();
    const std::int32_t count = types.GetCount();
    for (std::int32_t t = 0; t < count; ++t) {
      auto* type = static_cast<QySgParticleNodeBase*>(types[t]);
      const QyDefParticleNodeBase* definition = type ? type->GetParticleDef() : nullptr;
      if (!definition) continue;
      // Life 2 and death 0.5 count as 2.5. A sum of 0 or less, such as life -1 with death 0,
      // leaves the result alone, so it can be 0 even when there are types.
      const float lifetime = definition->m_fMaxLife + definition->m_fMaxDeath;
      if (lifetime > longest) longest = lifetime;
    }
  }
  return longest;
}

void QySgParticleSystemNode::PreRoll(float time, float step) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  m_uiPreRolling = 1;
  m_fPreRollStep = step;
  // A step of 0 gives infinity or NaN, which the test below turns into no steps, as it does a
  // negative quotient.
  const float quotient = time / step;
  std::uint32_t steps = 0;
  if (std::isfinite(quotient) && quotient > 0.0f) {
    // The cap is checked while the quotient is still a float, so a huge one is not converted to an
    // integer.
    steps = quotient >= static_cast<float>(MAX_PRE_ROLL_STEPS)
                ? MAX_PRE_ROLL_STEPS
                : static_cast<std::uint32_t>(QyFloatToInt(quotient));
  }
  for (std::uint32_t i = 0; i < steps; ++i) {
    const std::int32_t count = m_Emitters.GetCount();
    for (std::int32_t e = 0; e < count; ++e) {
      QyNodeBase* emitter = m_Emitters[e];
      if (emitter && (emitter->GetBaseFlags() & QY_BASEFLAG_ENABLED)) emitter->Update();
    }
    // Comes after the emitters, so the pools' update already covers particles started in this
    // step.
    Update();
  }
  m_uiPreRolling = 0;
}

namespace {

// Walks `list` from its last element to its first, its count read once.
template <class Visit>
void WalkBackwards(const QyRefArray& list, Visit&& visit) {
  for (std::int32_t i = list.GetCount() - 1; i >= 0; --i) {
    if (QyNodeBase* node = list[i]) {
      if (visit(node)) return;
    }
  }
}

// The anti-collision volumes of a scope, then, when none shielded the
// particle, its collisions until one handles it.
void ApplyCollisions(QySgBasicParticle& particle, const QyRefArray& antiCollisions,
                     const QyRefArray& collisions) {
  bool shielded = false;
  WalkBackwards(antiCollisions, [&](QyNodeBase* node) {
    shielded = static_cast<QySgParticleAntiCollisionBase*>(node)->ApplyToParticle(particle) != 0;
    return shielded;
  });
  if (shielded) return;
  WalkBackwards(collisions, [&](QyNodeBase* node) {
    return static_cast<QySgParticleCollBase*>(node)->ApplyToParticle(particle) != 0;
  });
}

}  // namespace

// Class-wide state that PassSteps sets when an affector pass starts. Its end clears the flag but
// leaves the delta, so the delta belongs to a pass only while the flag is set.
bool QySgParticleSystemNode::ms_bInAffectorPass = false;
float QySgParticleSystemNode::ms_fAffectorPassDelta = 0.0f;

namespace {

// The tests of one scope's anti-collision volumes and then collisions on
// the particles whose `open` is set: a shielded particle closes, and a
// handled one closes with its hit.
void TestScope(QySgBasicParticle* const* particles, std::uint32_t count, const QyRefArray& antiCollisions,
               const QyRefArray& collisions, std::uint8_t* open, QyParticleCollHit* hits) {
  WalkBackwards(antiCollisions, [&](QyNodeBase* node) {
    static_cast<QySgParticleAntiCollisionBase*>(node)->ApplyToParticles(particles, count, open);
    // The walk goes on to the next volume: the open flags, one per particle, replace the early
    // exit of ApplyCollisions, since shielding one particle must not end the walk for the others.
    return false;
  });
  WalkBackwards(collisions, [&](QyNodeBase* node) {
    static_cast<QySgParticleCollBase*>(node)->TestParticles(particles, count, open, hits);
    return false;
  });
}

}  // namespace

void QySgParticleSystemNode::ApplyAffectors(QySgBasicParticle& particle, const QyParticleAffectorUse& use) {
  QyParticleManager* manager = QyParticleManager::Find();
  // Named, so that it lives to the end of the function; an unnamed temporary would close the pass
  // on this line.
  const PassSteps steps(*this);
  if (use.m_bGlobalAffectors && manager) {
    WalkBackwards(manager->GetGlobalForces(), [&](QyNodeBase* node) {
      auto* force = static_cast<QySgParticleForceBase*>(node);
      if (force->GetGroupId() == use.m_iGroupId) force->ApplyToParticle(particle);
      return false;
    });
  }
  if (use.m_bLocalAffectors) {
    WalkBackwards(m_LocalForces, [&](QyNodeBase* node) {
      static_cast<QySgParticleForceBase*>(node)->ApplyToParticle(particle);
      return false;
    });
  }
  if (use.m_bGlobalColls && manager) {
    ApplyCollisions(particle, manager->GetGlobalAntiCollisions(), manager->GetGlobalCollisions());
  }
  // Runs even when a global collision has handled the particle, and then on the state that
  // response left.
  if (use.m_bLocalColls) ApplyCollisions(particle, m_LocalAntiCollisions, m_LocalCollisions);
}

QySgParticleSystemNode::PassSteps::PassSteps(QySgParticleSystemNode& node) : m_System(node) {
  m_System.m_fAffectorPassStep = m_System.GetStep();
  m_System.m_bInAffectorPass = true;
  ms_fAffectorPassDelta = QyGetSceneDelta();
  ms_bInAffectorPass = true;
}

// Runs on every way out of ApplyAffectors, so no return leaves the flags up.
QySgParticleSystemNode::PassSteps::~PassSteps() {
  m_System.m_bInAffectorPass = false;
  ms_bInAffectorPass = false;
}

void QySgParticleSystemNode::ApplyAffectors(QySgBasicParticle* const* particles, std::uint32_t count,
                                            const QyParticleAffectorUse& use) {
  QyParticleManager* manager = QyParticleManager::Find();
  const PassSteps steps(*this);
  // The particles go through every affector a batch at a time, so that
  // each affector finds the batch's records in the cache.
  for (std::uint32_t start = 0; start < count; start += AFFECTOR_BATCH) {
    // The last batch takes the rest: with B per batch, 2B + 3 particles go as B, B and 3. As start
    // < count, the unsigned subtraction cannot wrap.
    const std::uint32_t n = count - start < AFFECTOR_BATCH ? count - start : AFFECTOR_BATCH;
    QySgBasicParticle* const* batch = particles + start;
    if (use.m_bGlobalAffectors && manager) {
      WalkBackwards(manager->GetGlobalForces(), [&](QyNodeBase* node) {
        auto* force = static_cast<QySgParticleForceBase*>(node);
        if (force->GetGroupId() == use.m_iGroupId) force->ApplyToParticles(batch, n);
        return false;
      });
    }
    if (use.m_bLocalAffectors) {
      WalkBackwards(m_LocalForces, [&](QyNodeBase* node) {
        static_cast<QySgParticleForceBase*>(node)->ApplyToParticles(batch, n);
        return false;
      });
    }
    if ((use.m_bGlobalColls && manager) || use.m_bLocalColls) CollideBatch(batch, n, use, manager);
  }
}

// Tests the batch for both scopes first and responds afterwards, so no batch test sees a response.
// n must not exceed AFFECTOR_BATCH, the size of the arrays on the stack.
void QySgParticleSystemNode::CollideBatch(QySgBasicParticle* const* batch, std::uint32_t n,
                                          const QyParticleAffectorUse& use, QyParticleManager* manager) {
  const bool global = use.m_bGlobalColls && manager;
  const bool local = use.m_bLocalColls;
  std::uint8_t open[AFFECTOR_BATCH];
  QyParticleCollHit globalHits[AFFECTOR_BATCH];
  QyParticleCollHit localHits[AFFECTOR_BATCH];
  if (global) {
    for (std::uint32_t i = 0; i < n; ++i) {
      open[i] = 1;
      // A null m_pBy means no hit, and is what the response loop goes by.
      globalHits[i].m_pBy = nullptr;
    }
    TestScope(batch, n, manager->GetGlobalAntiCollisions(), manager->GetGlobalCollisions(), open, globalHits);
  }
  if (local) {
    // A particle a global collision handles is tested locally after that
    // response, below.
    for (std::uint32_t i = 0; i < n; ++i) {
      // Filled anew, so a particle shielded from global collisions is still open to local ones;
      // the scopes shield separately.
      open[i] = !(global && globalHits[i].m_pBy);
      localHits[i].m_pBy = nullptr;
    }
    TestScope(batch, n, m_LocalAntiCollisions, m_LocalCollisions, open, localHits);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    QySgBasicParticle& particle = *batch[i];
    if (global && globalHits[i].m_pBy) {
      globalHits[i].m_pBy->RespondToHit(particle, globalHits[i]);
      // The response may have changed the particle, so its local test is made here, one particle
      // at a time. It was closed to the batch test above, which therefore holds no local result
      // for it.
      if (local) ApplyCollisions(particle, m_LocalAntiCollisions, m_LocalCollisions);
    } else if (local && localHits[i].m_pBy) {
      localHits[i].m_pBy->RespondToHit(particle, localHits[i]);
    }
  }
}
