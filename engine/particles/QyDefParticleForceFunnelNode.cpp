/*
 * Extends the common force definition with two radii and two weights, and creates the funnel force
 * nodes. The base part of the block is loaded first, then the four floats that follow it, while
 * the base's InitForceInstance places each new node.
 */
#include "engine/particles/QyDefParticleForceFunnelNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceFunnelNode.h"

QyDefParticleForceFunnelNode::QyDefParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceFunnelNode, QyDefParticleForceBase, "QPFF", 336, QyParticleManager::Find())

void QyDefParticleForceFunnelNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  // The icons are set above this test, so a call without an attribute list still has that effect.
  if (!attributes) return;
  attributes->AddValue("InnerRadius", 0x6, &m_fInnerRadius);
  attributes->AddValue("OuterRadius", 0x6, &m_fOuterRadius);
  attributes->AddValue("DragMultiplier", 0x6, &m_fDragMultiplier);
  attributes->AddValue("PushMultiplier", 0x6, &m_fPushMultiplier);
}

void QyDefParticleForceFunnelNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                  QySgNode* parent) {
  QyNodePtr made(new QySgParticleForceFunnelNode);
  InitForceInstance(static_cast<QySgParticleForceFunnelNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefParticleForceFunnelNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // Four floats after the 320-byte force part make 320 + 4 * 4 = 336. Passing this test puts the
  // last read, at 332, inside the block.
  if (bytes.Size() < STORED_FUNNEL_SIZE) return false;
  if (!QyDefParticleForceBase::LoadStoredFields()) return false;
  m_fInnerRadius = *bytes.ReadF32LE(320);
  m_fOuterRadius = *bytes.ReadF32LE(324);
  m_fDragMultiplier = *bytes.ReadF32LE(328);
  m_fPushMultiplier = *bytes.ReadF32LE(332);
  return true;
}
