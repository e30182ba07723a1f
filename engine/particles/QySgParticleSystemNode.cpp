#include "engine/particles/QySgParticleSystemNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleSystemNode::QySgParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleSystemNode, QySgTransformNode, "QPSI", 600, QyParticleManager::Find())

void QySgParticleSystemNode::PreRoll(float time, float step) {
  if (!(step > 0.0f) || !(time > 0.0f)) return;
  // Whole steps, counted so that rounding cannot add one.
  const float count = time / step + 0.5f;
  const std::uint32_t steps = count < 100000.0f ? static_cast<std::uint32_t>(count) : 100000u;
  for (std::uint32_t i = 0; i < steps; ++i) m_fAccumulatedTime += step;
}
