/*
 * Extends the common force definition with the two angles of a cone and creates the cone force
 * nodes. The base loads the shared part of the block and places each new node in its list of
 * forces.
 */
#include "engine/particles/QyDefParticleForceConeNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceConeNode.h"

QyDefParticleForceConeNode::QyDefParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceConeNode, QyDefParticleForceBase, "QPFC", 328, QyParticleManager::Find())

void QyDefParticleForceConeNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  if (!attributes) return;
  attributes->AddValue("ConeAngle", 0x6, &m_fConeAngle);
  attributes->AddValue("FalloffAngle", 0x6, &m_fFalloffAngle);
}

void QyDefParticleForceConeNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                QySgNode* parent) {
  QyNodePtr made(new QySgParticleForceConeNode);
  // `made` holds the node during the set-up, and `out` keeps its former value until that is done.
  InitForceInstance(static_cast<QySgParticleForceConeNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefParticleForceConeNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  if (bytes.Size() < STORED_CONE_SIZE) return false;
  if (!QyDefParticleForceBase::LoadStoredFields()) return false;
  // The two angles fill the block's last 8 bytes, 320 to 327. With the defaults of 45 and 10
  // degrees, strength ends 55 degrees from the axis.
  m_fConeAngle = *bytes.ReadF32LE(320);
  m_fFalloffAngle = *bytes.ReadF32LE(324);
  return true;
}
