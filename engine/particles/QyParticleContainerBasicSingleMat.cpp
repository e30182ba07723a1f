/*
 * Updates a pool of basic particles with the shared alive and dying steps and draws it as joined
 * strips in one material. The prototype's constructor publishes its registry index in a static,
 * through which a system's pool is found, and its destructor withdraws it. Drawing reads the look
 * once from the first live record, then leaves the strips to QyDrawJoinedParticleStrips.
 */
#include "engine/particles/QyParticleContainerBasicSingleMat.h"

#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"

std::uint32_t QyParticleContainerBasicSingleMat::ms_uiSingleMatIndex = 0xFFFFFFFFu;

QyParticleContainerBasicSingleMat::QyParticleContainerBasicSingleMat() {
  ms_uiSingleMatIndex = GetContainerIndex();
}

QyParticleContainerBasicSingleMat::~QyParticleContainerBasicSingleMat() {
  // A system's pool can carry the same container index, so only the object that the registry
  // itself lists may clear the static. The range test has to come before the subscript.
  if (GetRegistry() && ms_uiSingleMatIndex == GetContainerIndex() &&
      ms_uiSingleMatIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiSingleMatIndex] == this) {
    ms_uiSingleMatIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerBasicSingleMat::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgBasicParticle& record) { QyUpdateBasicParticleAlive(record, *system); },
              [system](QySgBasicParticle& record) { QyUpdateBasicParticleDying(record, *system); });
}

void QyParticleContainerBasicSingleMat::Render() {
  if (GetCount() == 0 || QyIsRenderToTextureWindow()) return;
  // The first live record's type gives the whole pool its look.
  QyNodePtr material;
  std::int32_t lockAxis = 0;
  if (auto* first = static_cast<QySgStaticParticleNode*>(GetLive(0)->m_pOwner)) {
    if (QyDefStaticParticleNode* definition = first->GetStaticDef()) {
      material = definition->GetMaterial();
      // The mask keeps the value from turning negative in the cast: a negative lock axis would
      // tell the strip writer to use each owner's own axis.
      lockAxis = static_cast<std::int32_t>(definition->m_uiRenderLockAxis & 0x7FFFFFFFu);
    }
  }
  // Also reached when the first record has no owner or its owner no definition; the lock axis is
  // then 0.
  if (!material) material.Reset(QyParticleFallbackMaterial());
  QyDrawJoinedParticleStrips(
      *this, material.Get(), BATCH_PARTICLES, lockAxis,
      [](const QySgBasicParticle& p, QyParticleQuadOwner& state) { return state.Colour(p.m_uiColour); });
}
