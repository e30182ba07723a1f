/*
 * Describes an arc cylinder by colour, radius and pinch, and builds scene nodes from that
 * description. The values come from attributes bound by name or from the stored block, and both
 * routes write the same members. A new node is initialised, then given its transform, and handed
 * out only when both steps are done.
 */
#include "engine/effects/QyDefSfxArcCylinderNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"

QyDefSfxArcCylinderNode::QyDefSfxArcCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxArcCylinderNode, QyDefRenderNode, "QXSC", 396, QySfxManager::Find())

void QyDefSfxArcCylinderNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("Colour", 0x510, &m_Colour);
  attributes->AddValue("Radius", 6, &m_fRadius);
  attributes->AddValue("Pinch", 6, &m_fPinch);
}

bool QyDefSfxArcCylinderNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The size test comes first, so a short block leaves the base part untouched too. It also covers
  // the unchecked reads below, which end at byte 392 of 396.
  if (bytes.Size() < STORED_ARC_SIZE || !QyDefRenderNode::LoadStoredFields()) return false;
  m_Colour = QyfRGBA(*bytes.ReadF32LE(STORED_COLOUR), *bytes.ReadF32LE(STORED_COLOUR + 4),
                     *bytes.ReadF32LE(STORED_COLOUR + 8), *bytes.ReadF32LE(STORED_COLOUR + 12));
  m_fRadius = *bytes.ReadF32LE(STORED_RADIUS);
  m_fPinch = *bytes.ReadF32LE(STORED_PINCH);
  return true;
}

void QyDefSfxArcCylinderNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  QyNodePtr made(new QySgSfxArcCylinderNode);
  auto* node = static_cast<QySgSfxArcCylinderNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}
