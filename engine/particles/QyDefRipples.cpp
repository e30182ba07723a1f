/*
 * Holds the settings of ripples and finds the material they are drawn with. The material exists
 * twice, as a name and as a cached handle: loading sets the name, LinkNode sets both, and
 * GetMaterial fills the handle from the name when it is empty. Reset and OnRelease empty the
 * handle but keep the name.
 */
#include "engine/particles/QyDefRipples.h"

#include <optional>
#include <string_view>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgRipples.h"

QyDefRipples::QyDefRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRipples, QyDefTransformNode, "QPRP", 308, QyParticleManager::Find())

void QyDefRipples::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("NumParticles", 4, &m_uiNumParticles);
  attributes->AddValue("FalloffDistance", 6, &m_fFalloffDistance);
  attributes->AddValue("ScaleX", 6, &m_fScaleX);
  attributes->AddValue("Speed", 6, &m_fSpeed);
  attributes->AddValue("MaterialDefUid", 10, &m_strMaterialDefUid);
  attributes->AddValue("ColourRGB", 0x510, &m_ColourRGB);
  attributes->AddValue("ColourA", 6, &m_fColourA);
}

void QyDefRipples::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgRipples);
  auto* ripples = static_cast<QySgRipples*>(made.Get());
  InitInstance(ripples, uid, name, parent);
  InitInstanceTransform(ripples, GetChannelIndex());
  out = made;
}

bool QyDefRipples::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // Every fixed-offset read below relies on this check, since none tests its own result; the last
  // ends at 304 + 4 = 308.
  if (bytes.Size() < STORED_RIPPLES_SIZE) return false;
  // The material name is checked before anything changes.
  const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, STORED_MATERIAL_NAME);
  if (!text) return false;
  // Two different outcomes: an empty optional was refused above, while a null pointer inside a
  // filled one means no name and loads as an empty string.
  const std::string_view materialName = *text ? *text : "";
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  m_uiNumParticles = *bytes.ReadU32LE(STORED_NUM_PARTICLES);
  m_fFalloffDistance = *bytes.ReadF32LE(STORED_FALLOFF);
  m_fScaleX = *bytes.ReadF32LE(STORED_SCALE_X);
  m_fSpeed = *bytes.ReadF32LE(STORED_SPEED);
  m_ColourRGB = QyfRGBA(*bytes.ReadF32LE(STORED_COLOUR_RGB), *bytes.ReadF32LE(STORED_COLOUR_RGB + 4),
                        *bytes.ReadF32LE(STORED_COLOUR_RGB + 8), 1.0f);
  m_fColourA = *bytes.ReadF32LE(STORED_COLOUR_A);
  m_strMaterialDefUid = QyString(materialName.data(), static_cast<std::uint32_t>(materialName.size()));
  return true;
}

void QyDefRipples::OnRelease() {
  m_ptrMaterial.Release();
  QyDefTransformNode::OnRelease();
}

int QyDefRipples::Reset() {
  // Needed for a changed name to take effect, because GetMaterial does not look at the name while
  // the cache is filled.
  m_ptrMaterial.Release();
  (void)GetMaterial();
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_FIRSTUPDATE);
  return 1;
}

void QyDefRipples::LinkNode(QyNodeBase* other) {
  if (!other || !QyClassDesc::IsKindOf(other->GetClassDesc(), QyDefMaterialNode::StaticClassDesc())) return;
  m_ptrMaterial.Reset(other);
  // Keeps the name in step with the cache, so a later Reset looks for the same definition. A
  // nameless material leaves an empty name; Reset then drops it and GetMaterial returns an empty
  // handle.
  m_strMaterialDefUid = other->GetName() ? other->GetName() : "";
}

QyNodePtr QyDefRipples::GetMaterial() {
  // An empty name skips the lookup, and without a material manager the cache just stays empty.
  if (!m_ptrMaterial && !m_strMaterialDefUid.IsEmpty()) {
    if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find())
      m_ptrMaterial = materials->FindDefByName(m_strMaterialDefUid.GetText());
  }
  return m_ptrMaterial;
}
