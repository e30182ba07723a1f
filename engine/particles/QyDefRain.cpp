/*
 * Carries rain settings from an attribute list or a stored block into the definition's public
 * fields, and makes rain nodes on request. LoadStoredFields fills the same fields that
 * RegisterAttributes exposes by address, so both routes end in one set of values. CreateInstance
 * builds and places a node, while GetDropMaterial is worked out from the child list at each call.
 */
#include "engine/particles/QyDefRain.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgRain.h"

QyDefRain::QyDefRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRain, QyDefTransformNode, "QPRR", 304, QyParticleManager::Find())

void QyDefRain::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("NumParticles", 4, &m_uiNumParticles);
  attributes->AddValue("FalloffDistance", 6, &m_fFalloffDistance);
  attributes->AddValue("ScaleX", 6, &m_fScaleX);
  attributes->AddValue("ScaleY", 6, &m_fScaleY);
  attributes->AddValue("Speed", 6, &m_fSpeed);
  attributes->AddValue("ColourRGB", 0x510, &m_ColourRGB);
  attributes->AddValue("ColourA", 6, &m_fColourA);
}

void QyDefRain::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgRain);
  auto* rain = static_cast<QySgRain*>(made.Get());
  InitInstance(rain, uid, name, parent);
  InitInstanceTransform(rain, GetChannelIndex());
  out = made;
}

bool QyDefRain::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // Must come before the reads, whose results are dereferenced unchecked; the last one covers
  // bytes 300 to 303, so 304 bytes suffice.
  if (bytes.Size() < STORED_RAIN_SIZE) return false;
  // Runs before the first assignment, so a refused transform part leaves the rain fields as they
  // were.
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  m_uiNumParticles = *bytes.ReadU32LE(STORED_NUM_PARTICLES);
  m_fFalloffDistance = *bytes.ReadF32LE(STORED_FALLOFF);
  m_fScaleX = *bytes.ReadF32LE(STORED_SCALE_X);
  m_fScaleY = *bytes.ReadF32LE(STORED_SCALE_Y);
  m_fSpeed = *bytes.ReadF32LE(STORED_SPEED);
  m_ColourRGB = QyfRGBA(*bytes.ReadF32LE(STORED_COLOUR_RGB), *bytes.ReadF32LE(STORED_COLOUR_RGB + 4),
                        *bytes.ReadF32LE(STORED_COLOUR_RGB + 8), 1.0f);
  m_fColourA = *bytes.ReadF32LE(STORED_COLOUR_A);
  return true;
}

QyNodeBase* QyDefRain::GetDropMaterial() const {
  // Only the first child is looked at: a material definition placed second is not found.
  QyDefNode* child = GetFirstChild();
  if (child && QyClassDesc::IsKindOf(child->GetClassDesc(), QyDefMaterialNode::StaticClassDesc()))
    return child;
  return nullptr;
}
