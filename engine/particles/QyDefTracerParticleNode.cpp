/*
 * Adds four ribbon settings to the basic particle definition and makes tracer nodes. The settings
 * arrive through the attribute list or from the 16 bytes that follow the 612-byte basic part.
 * Loading checks the full size, lets the basic part load, then reads these four.
 */
#include "engine/particles/QyDefTracerParticleNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgTracerParticleNode.h"

QyDefTracerParticleNode::QyDefTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTracerParticleNode, QyDefBasicParticleNode, "QPPT", 628, QyParticleManager::Find())

void QyDefTracerParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  // The icons are set even without a list; only the attributes need one.
  if (!attributes) return;
  attributes->AddValue("TracerTaper", 0x404, &m_uiTracerTaper);
  attributes->AddValue("ReverseTracerUvs", 0x404, &m_uiReverseTracerUvs);
  attributes->AddValue("TracerUvMode", 4, &m_uiTracerUvMode);
  attributes->AddValue("HistStepLength", 6, &m_fHistStepLength);
}

void QyDefTracerParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  QyNodePtr made(new QySgTracerParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefTracerParticleNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // Tested against the whole tracer block, not just the basic part, because the reads below are
  // dereferenced unchecked; the last covers bytes 624 to 627.
  if (bytes.Size() < STORED_TRACER_SIZE) return false;
  // A refusal here leaves the four tracer fields unchanged, though the basic part's fields are
  // governed by its own loader.
  if (!QyDefBasicParticleNode::LoadStoredFields()) return false;
  m_uiTracerTaper = *bytes.ReadU32LE(STORED_TRACER_TAPER);
  m_uiReverseTracerUvs = *bytes.ReadU32LE(STORED_REVERSE_UVS);
  m_uiTracerUvMode = *bytes.ReadU32LE(STORED_UV_MODE);
  m_fHistStepLength = *bytes.ReadF32LE(STORED_HIST_STEP);
  return true;
}
