/*
 * Loads, exposes and instantiates the appearance settings of static particles, and resolves their
 * material. A stored block is checked for size and for a readable material name before the fields
 * are filled at fixed offsets. The material is resolved lazily: GetMaterial tries the cache, then
 * the name, then the first child, and keeps what it finds. LinkNode fills the cache directly, and
 * Reset forces a new search.
 */
#include "engine/particles/QyDefStaticParticleNode.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgStaticParticleNode.h"

QyDefStaticParticleNode::QyDefStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefStaticParticleNode, QyDefParticleNodeBase, "QPPS", 548, QyParticleManager::Find())

void QyDefStaticParticleNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
  if (!attributes) return;
  attributes->AddValue("LockRandColComp", 0x404, &m_uiLockRandColComp);
  attributes->AddValue("FadeColoursOverLifetime", 0x404, &m_uiFadeColoursOverLifetime);
  attributes->AddValue("ColBase", 0x510, &m_ColBase);
  // Both entries of this name point at one float, the fourth component of the colour registered
  // above, and differ only in their type code. ColRandA follows the same pattern.
  attributes->AddValue("ColBaseA", 0x10006, &m_ColBase.a);
  attributes->AddValue("ColBaseA", 0x10306, &m_ColBase.a);
  attributes->AddValue("ColRand", 0x510, &m_ColRand);
  attributes->AddValue("ColRandA", 0x10006, &m_ColRand.a);
  attributes->AddValue("ColRandA", 0x10306, &m_ColRand.a);
  attributes->AddValue("LockRandScaleAxes", 0x404, &m_uiLockRandScaleAxes);
  attributes->AddValue("SclMin", 14, &m_vSclMin);
  attributes->AddValue("SclMax", 14, &m_vSclMax);
  attributes->AddValue("AnimTexDim", 4, &m_uiAnimTexDim);
  attributes->AddValue("TileAsTexture", 0x404, &m_uiTileAsTexture);
  attributes->AddValue("TileToUse", 5, &m_uiTileToUse);
  attributes->AddValue("FlipU", 0x404, &m_uiFlipU);
  attributes->AddValue("FlipV", 0x404, &m_uiFlipV);
  attributes->AddValue("RandomiseU", 0x404, &m_uiRandomiseU);
  attributes->AddValue("RandomiseV", 0x404, &m_uiRandomiseV);
  attributes->AddValue("AnimTexLoops", 6, &m_fAnimTexLoops);
  attributes->AddValue("AnimTexLoopsAsFps", 0x404, &m_uiAnimTexLoopsAsFps);
  attributes->AddValue("MaterialUIDName", 10, &m_strMaterialUIDName);
}

void QyDefStaticParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  QyNodePtr made(new QySgStaticParticleNode);
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

namespace {

// Reads 16 bytes without a bounds check of its own, so the caller must have checked the block
// size. ColBase at 436 ends at 452, exactly where ColRand begins.
QyfRGBA ReadColour(const QyByteReader& bytes, std::uint32_t offset) {
  return QyfRGBA(*bytes.ReadF32LE(offset), *bytes.ReadF32LE(offset + 4), *bytes.ReadF32LE(offset + 8),
                 *bytes.ReadF32LE(offset + 12));
}

// Takes 12 bytes under the same precondition: SclMin at 472 ends at 484, where SclMax starts, and
// that ends at 496.
QyVector3 ReadStaticVector(const QyByteReader& bytes, std::uint32_t offset) {
  return QyVector3(*bytes.ReadF32LE(offset), *bytes.ReadF32LE(offset + 4), *bytes.ReadF32LE(offset + 8));
}

}  // namespace

bool QyDefStaticParticleNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The size includes the 8-byte cache slot at 540, so a block that stops right after the name
  // slot is refused although no field is read beyond it.
  if (bytes.Size() < STORED_STATIC_SIZE) return false;
  // The material name is checked before anything changes.
  const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, STORED_MATERIAL_NAME);
  if (!text) return false;
  const std::string_view materialName = *text ? *text : "";
  // The base part is the last step that can refuse; from here on the fields are assigned without a
  // way back.
  if (!QyDefParticleNodeBase::LoadStoredFields()) return false;
  m_uiLockRandColComp = *bytes.ReadU32LE(STORED_LOCK_RAND_COL);
  m_uiFadeColoursOverLifetime = *bytes.ReadU32LE(STORED_FADE_COLOURS);
  m_ColBase = ReadColour(bytes, STORED_COL_BASE);
  m_ColRand = ReadColour(bytes, STORED_COL_RAND);
  m_uiLockRandScaleAxes = *bytes.ReadU32LE(STORED_LOCK_RAND_SCALE);
  m_vSclMin = ReadStaticVector(bytes, STORED_SCL_MIN);
  m_vSclMax = ReadStaticVector(bytes, STORED_SCL_MAX);
  m_uiAnimTexDim = *bytes.ReadU32LE(STORED_ANIM_TEX_DIM);
  m_uiTileAsTexture = *bytes.ReadU32LE(STORED_TILE_AS_TEXTURE);
  m_uiTileToUse = *bytes.ReadU32LE(STORED_TILE_TO_USE);
  m_uiFlipU = *bytes.ReadU32LE(STORED_FLIP_U);
  m_uiFlipV = *bytes.ReadU32LE(STORED_FLIP_V);
  m_uiRandomiseU = *bytes.ReadU32LE(STORED_RANDOMISE_U);
  m_uiRandomiseV = *bytes.ReadU32LE(STORED_RANDOMISE_V);
  m_fAnimTexLoops = *bytes.ReadF32LE(STORED_ANIM_TEX_LOOPS);
  m_uiAnimTexLoopsAsFps = *bytes.ReadU32LE(STORED_ANIM_TEX_LOOPS_AS_FPS);
  m_strMaterialUIDName = QyString(materialName.data(), static_cast<std::uint32_t>(materialName.size()));
  return true;
}

void QyDefStaticParticleNode::OnRelease() {
  // Only the handle goes; the name stays, so a later GetMaterial call would search again.
  m_ptrMaterial.Release();
  QyDefParticleNodeBase::OnRelease();
}

int QyDefStaticParticleNode::Reset() {
  // Without this, GetMaterial would return the old handle and ignore a changed name or first
  // child.
  m_ptrMaterial.Release();
  (void)GetMaterial();
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_FIRSTUPDATE);
  return 1;
}

void QyDefStaticParticleNode::LinkNode(QyNodeBase* other) {
  if (!other || !QyClassDesc::IsKindOf(other->GetClassDesc(), QyDefMaterialNode::StaticClassDesc())) return;
  m_ptrMaterial.Reset(other);
  // The substitute is not empty, so after a Reset GetMaterial does search for a definition called
  // "NoName" and turns to the first child if there is none.
  m_strMaterialUIDName = other->GetName() ? other->GetName() : "NoName";
}

QyNodePtr QyDefStaticParticleNode::GetMaterial() {
  if (!m_ptrMaterial && !m_strMaterialUIDName.IsEmpty()) {
    if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
      m_ptrMaterial = materials->FindDefByName(m_strMaterialUIDName.GetText());
    }
  }
  // Reached with an empty name, without a manager, or when the name was not found. A child taken
  // here fills the cache too, so the name is not tried again until the cache is dropped: a named
  // material that appears later needs a Reset to replace the child.
  if (!m_ptrMaterial) {
    QyDefNode* child = GetFirstChild();
    if (child && QyClassDesc::IsKindOf(child->GetClassDesc(), QyDefMaterialNode::StaticClassDesc()))
      m_ptrMaterial.Reset(child);
  }
  return m_ptrMaterial;
}
