/*
 * Adds one stored word, the directional falloff flag, to the common force definition and creates
 * the bidirectional force nodes. Loading and instancing both lean on the base class, which reads
 * the first 320 bytes and enters each new node in its list of forces.
 */
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceBidirectionalNode.h"

QyDefParticleForceBidirectionalNode::QyDefParticleForceBidirectionalNode() {
  // The base constructor has already set the base's identity; this call replaces it with this
  // class's own.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceBidirectionalNode, QyDefParticleForceBase, "QPFB", 324,
                QyParticleManager::Find())

void QyDefParticleForceBidirectionalNode::RegisterAttributes(QyAttributeList* attributes,
                                                             QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  if (!attributes) return;
  attributes->AddValue("DirectionalFalloff", 0x404, &m_uiDirectionalFalloff);
}

void QyDefParticleForceBidirectionalNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                         QySgNode* parent) {
  QyNodePtr made(new QySgParticleForceBidirectionalNode);
  InitForceInstance(static_cast<QySgParticleForceBidirectionalNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefParticleForceBidirectionalNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // Tested before the base loads, so a 320-byte block, long enough for the force part alone, is
  // refused before a field changes.
  if (bytes.Size() < STORED_BIDIRECTIONAL_SIZE) return false;
  if (!QyDefParticleForceBase::LoadStoredFields()) return false;
  m_uiDirectionalFalloff = *bytes.ReadU32LE(320);
  return true;
}
