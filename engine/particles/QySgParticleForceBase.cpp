#include "engine/particles/QySgParticleForceBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceBase::QySgParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceBase, QySgTransformNode, "QPFI", 540, QyParticleManager::Find())

std::int32_t QySgParticleForceBase::GetGroupId() const {
  if (m_iGroupIdOverride >= 0) return m_iGroupIdOverride;
  const auto* definition = dynamic_cast<const QyDefParticleForceBase*>(GetDefinition());
  return definition ? static_cast<std::int32_t>(definition->GetGlobalAffectorGroupId()) : 0;
}
