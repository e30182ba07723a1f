/*
 * Holds the load, attribute and instancing code for particles that move, and serves as the base of
 * several more special kinds. Loading copies a stored block into the members, which the registered
 * attributes expose under their names. Kinds that add no stored fields inherit this loader and
 * override just the instancing.
 */
#include "engine/particles/QyDefBasicParticleNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticleNode.h"

QyDefBasicParticleNode::QyDefBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBasicParticleNode, QyDefStaticParticleNode, "QPPB", 612, QyParticleManager::Find())

void QyDefBasicParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  // The icons belong to the class descriptor and are set even without a list; a null list skips
  // the attributes alone.
  if (!attributes) return;
  attributes->AddValue("UseGlobalParticleColls", 0x404, &m_uiUseGlobalParticleColls);
  attributes->AddValue("UseGlobalParticleAffectors", 0x404, &m_uiUseGlobalParticleAffectors);
  attributes->AddValue("GlobalAffectorGroupId", 4, &m_uiGlobalAffectorGroupId);
  attributes->AddValue("UseLocalParticleColls", 0x404, &m_uiUseLocalParticleColls);
  attributes->AddValue("UseLocalParticleAffectors", 0x404, &m_uiUseLocalParticleAffectors);
  attributes->AddValue("ZRotMin", 6, &m_fZRotMin);
  attributes->AddValue("ZrotMax", 6, &m_fZrotMax);
  attributes->AddValue("AccMin", 6, &m_fAccMin);
  attributes->AddValue("AccMax", 6, &m_fAccMax);
  attributes->AddValue("AffectorForceMultiplierMin", 6, &m_fAffectorForceMultiplierMin);
  attributes->AddValue("AffectorForceMultiplierMax", 6, &m_fAffectorForceMultiplierMax);
  attributes->AddValue("AddScalePerSecond", 14, &m_vAddScalePerSecond);
}

void QyDefBasicParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                            QySgNode* parent) {
  QyNodePtr made(new QySgBasicParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefBasicParticleNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // This one check covers the unconditional dereferences below: the last read starts at 608 and
  // takes 4 bytes, ending exactly at 612.
  if (bytes.Size() < STORED_BASIC_SIZE) return false;
  // The static part loads before any member here is written, so a refusal leaves the basic fields
  // as they were.
  if (!QyDefStaticParticleNode::LoadStoredFields()) return false;
  m_uiUseGlobalParticleColls = *bytes.ReadU32LE(STORED_USE_GLOBAL_COLLS);
  m_uiUseGlobalParticleAffectors = *bytes.ReadU32LE(STORED_USE_GLOBAL_AFFECTORS);
  m_uiGlobalAffectorGroupId = *bytes.ReadU32LE(STORED_GROUP_ID);
  m_uiUseLocalParticleColls = *bytes.ReadU32LE(STORED_USE_LOCAL_COLLS);
  m_uiUseLocalParticleAffectors = *bytes.ReadU32LE(STORED_USE_LOCAL_AFFECTORS);
  m_fZRotMin = *bytes.ReadF32LE(STORED_ZROT_MIN);
  m_fZrotMax = *bytes.ReadF32LE(STORED_ZROT_MAX);
  m_fAccMin = *bytes.ReadF32LE(STORED_ACC_MIN);
  m_fAccMax = *bytes.ReadF32LE(STORED_ACC_MAX);
  m_fAffectorForceMultiplierMin = *bytes.ReadF32LE(STORED_FORCE_MUL_MIN);
  m_fAffectorForceMultiplierMax = *bytes.ReadF32LE(STORED_FORCE_MUL_MAX);
  // Reads the floats at 592, 596 and 600. The slot is 16 bytes wide, so bytes 604 to 607 are
  // skipped and the next field starts at 608.
  m_vAddScalePerSecond = QyVector3(*bytes.ReadF32LE(STORED_ADD_SCALE), *bytes.ReadF32LE(STORED_ADD_SCALE + 4),
                                   *bytes.ReadF32LE(STORED_ADD_SCALE + 8));
  m_uiDyingParticlesMove = *bytes.ReadU32LE(STORED_DYING_MOVE);
  return true;
}
