/*
 * Builds light definitions and the runtime lights made from them. Type, permissions, falloff,
 * direction sign and shadow radius share the one word m_uiFlags, so the attribute table and the
 * signed accessors work on different bits of the same storage. The two helpers at the top pack and
 * unpack the signed fields. CreateInstance runs the common and the transform instancing before
 * handing the colour and radius to the new node.
 */
#include "engine/scene/QyDefLightNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgLightNode.h"

namespace {

// Reads a signed field of `width` bits at `shift`.
std::int32_t SignedField(std::uint32_t word, std::uint32_t shift, std::uint32_t width) {
  // Width has to lie in 1..31, since shifting a 32-bit value by 32 is undefined and width 0 leaves
  // no sign bit.
  const std::uint32_t mask = (1u << width) - 1u;
  const std::uint32_t value = (word >> shift) & mask;
  const std::uint32_t sign = 1u << (width - 1u);
  // Flipping the sign bit and subtracting it again extends the sign without a branch. With width
  // 2, raw 3 gives (3 ^ 2) - 2 = -1 and raw 1 gives (1 ^ 2) - 2 = 1.
  return static_cast<std::int32_t>(value ^ sign) - static_cast<std::int32_t>(sign);
}

// Replaces one field and keeps the other bits. The value is cut to the field's width, not clamped:
// 128 stored in the 8-bit shadow radius reads back as -128.
std::uint32_t WithField(std::uint32_t word, std::uint32_t shift, std::uint32_t width, std::int32_t value) {
  const std::uint32_t mask = ((1u << width) - 1u) << shift;
  return (word & ~mask) | ((static_cast<std::uint32_t>(value) << shift) & mask);
}

}  // namespace

QyDefLightNode::QyDefLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLightNode, QyDefTransformNode, "QDLN", 312, QyLightManager::Find())

void QyDefLightNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_LIGHT_ICON, QY_LIGHT_ICON);
  // The icons are set even when there is no list to fill.
  if (!attributes) return;
  struct Field {
    const char* name;
    std::int32_t shift;
    std::uint32_t width;
  };
  static constexpr Field kFields[] = {
      {"Type", 0, 3},
      {"AllowPreLightArea", 3, 1},
      {"AllowPreLightEntity", 4, 1},
      {"AllowRuntimeLightArea", 5, 1},
      {"AllowRuntimeLightEntity", 6, 1},
      {"AllowShadowCast", 7, 1},
      {"Scope_Local", 8, 1},
      {"FalloffPower", 9, 3},
      {"ForcedOutput", 12, 1},
      {"Scope_ParentArea", 25, 1},
  };
  for (const Field& field : kFields) {
    QyAttributeList::Desc desc;
    desc.m_pcName = field.name;
    desc.m_uiType = QyAttrType(QY_DATATYPE_U32_B, QY_ATTRKIND_VALUE);
    // Every entry points at the same flags word; the bit index and mask tell them apart.
    // FalloffPower, 3 bits at 9, gets the mask 7 << 9 = 0xE00.
    desc.m_pValue = &m_uiFlags;
    desc.m_iBitIndex = field.shift;
    desc.m_uiMask = ((1u << field.width) - 1u) << field.shift;
    attributes->Add(desc);
  }
  attributes->AddValue("ColourR", QY_DATATYPE_F32, &m_afColour[0]);
  attributes->AddValue("ColourG", QY_DATATYPE_F32, &m_afColour[1]);
  attributes->AddValue("ColourB", QY_DATATYPE_F32, &m_afColour[2]);
  attributes->AddValue("ColourA", QY_DATATYPE_F32, &m_afColour[3]);
  attributes->AddValue("Radius", QY_DATATYPE_F32, &m_fRadius);
  attributes->AddValue("InnerConeAngle", QY_DATATYPE_F32, &m_fInnerConeAngle);
  attributes->AddValue("OuterConeAngle", QY_DATATYPE_F32, &m_fOuterConeAngle);
}

std::int32_t QyDefLightNode::GetDirectionSign() const {
  // The default word 0x22001 shifted right by 13 is 17, whose low two bits give +1.
  return SignedField(m_uiFlags, 13, 2);
}

void QyDefLightNode::SetDirectionSign(std::int32_t sign) {
  m_uiFlags = WithField(m_uiFlags, 13, 2, sign);
}

std::int32_t QyDefLightNode::GetShadowRadius() const {
  return SignedField(m_uiFlags, 15, 8);
}

void QyDefLightNode::SetShadowRadius(std::int32_t radius) {
  m_uiFlags = WithField(m_uiFlags, 15, 8, radius);
}

void QyDefLightNode::SetColour(float r, float g, float b, float a) {
  m_afColour[0] = r;
  m_afColour[1] = g;
  m_afColour[2] = b;
  m_afColour[3] = a;
}

void QyDefLightNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgLightNode);
  auto* light = static_cast<QySgLightNode*>(made.Get());
  InitInstance(light, uid, name, parent);
  InitInstanceTransform(light, GetChannelIndex());
  // Colour and radius go over as plain values; the flags, cone angles and shadow values are not
  // passed on here.
  light->SetColour(m_afColour[0], m_afColour[1], m_afColour[2], m_afColour[3]);
  light->SetRadius(m_fRadius);
  out = made;
}
