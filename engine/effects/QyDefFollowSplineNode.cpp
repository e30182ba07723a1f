/*
 * Describes an object that flies along a spline, with a tracer, spawned objects and four control
 * points. Loading stores only the names of the material, definitions and scene nodes it refers to;
 * ResolveReferences later looks them up and keeps counted pointers, and GetTracerMaterial does the
 * same on demand for the material. OnRelease drops those pointers. The on/off options share one
 * flag word, which the attribute list shows both whole and as single bits.
 */
#include "engine/effects/QyDefFollowSplineNode.h"

#include <optional>
#include <string_view>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFollowSplineNode.h"

QyDefFollowSplineNode::QyDefFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFollowSplineNode, QyDefTransformNode, "QXFS", 364, QySfxManager::Find())

namespace {

// A field of `bits` bits of `word` from bit `shift`, shown as its own value.
void AddBits(QyAttributeList* attributes, const char* name, std::uint32_t type, std::uint32_t* word,
             std::int32_t shift, std::uint32_t bits) {
  QyAttributeList::Desc desc;
  desc.m_pcName = name;
  desc.m_uiType = type;
  desc.m_pValue = word;
  desc.m_iBitIndex = shift;
  // For the tracer's alpha, 8 bits from bit 24 give (256 - 1) << 24 = 0xFF000000. The width must
  // stay below 32, since shifting a 32-bit value by 32 is undefined.
  desc.m_uiMask = ((1u << bits) - 1u) << shift;
  attributes->Add(desc);
}

}  // namespace

void QyDefFollowSplineNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // Set before the null check, so the class gets its icons even when no attribute list is passed.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("m_uiFlags", 0x20004, &m_uiFlags);
  attributes->AddValue("TracerCol", 0x20011, &m_uiTracerCol);
  // The AddBits entries on m_uiFlags use bits 0 to 7 once each, in display order and not bit
  // order. A new option needs a free bit from 8 up.
  AddBits(attributes, "SpeedCompensation", 0x10404, &m_uiFlags, 2, 1);
  AddBits(attributes, "Tracer", 0x10404, &m_uiFlags, 0, 1);
  attributes->AddValue("TracerThickness", 6, &m_fTracerThickness);
  attributes->AddValue("TracerLength", 6, &m_fTracerLength);
  AddBits(attributes, "TracerColA", 0x10004, &m_uiTracerCol, 24, 8);
  attributes->AddValue("TracerMaterial", 10, &m_strTracerMaterial);
  AddBits(attributes, "SpawnInst", 0x10404, &m_uiFlags, 1, 1);
  attributes->AddValue("SpawnDefUid", 10, &m_strSpawnDefUid);
  AddBits(attributes, "OrientSpawnOnCurve", 0x10404, &m_uiFlags, 7, 1);
  AddBits(attributes, "DisableSpawnedAtEnd", 0x10404, &m_uiFlags, 3, 1);
  AddBits(attributes, "CleanupSpawnedAtEnd", 0x10404, &m_uiFlags, 4, 1);
  AddBits(attributes, "EndSpawnInst", 0x10404, &m_uiFlags, 5, 1);
  attributes->AddValue("EndSpawnDefUid", 10, &m_strEndSpawnDefUid);
  AddBits(attributes, "EndSpawnCleanup", 0x10404, &m_uiFlags, 6, 1);
  attributes->AddValue("EndSpawnCleanupWait", 6, &m_fEndSpawnCleanupWait);
  static const char* const kUids[4] = {"CPUidA", "CPUidB", "CPUidC", "CPUidD"};
  static const char* const kRadii[4] = {"CPRandRadiusA", "CPRandRadiusB", "CPRandRadiusC", "CPRandRadiusD"};
  for (int i = 0; i < 4; ++i) attributes->AddValue(kUids[i], 10, &m_strCPUid[i]);
  for (int i = 0; i < 4; ++i) attributes->AddValue(kRadii[i], 6, &m_fCPRandRadius[i]);
  attributes->AddValue("FlightTime", 6, &m_fFlightTime);
}

bool QyDefFollowSplineNode::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // This one size check is what allows the reads below to dereference their results without
  // testing each.
  if (bytes.Size() < STORED_FOLLOW_SIZE) return false;
  // The names are checked before anything changes.
  constexpr std::uint32_t kTexts = 7;
  // The order here fixes the indices used further down: 0 is the tracer material, 1 and 2 the two
  // spawn definitions, 3 to 6 the control points.
  const std::uint32_t slots[kTexts] = {STORED_TRACER_MATERIAL, STORED_SPAWN_DEF,  STORED_END_SPAWN_DEF,
                                       STORED_CP_UID,          STORED_CP_UID + 4, STORED_CP_UID + 8,
                                       STORED_CP_UID + 12};
  std::string_view texts[kTexts];
  for (std::uint32_t i = 0; i < kTexts; ++i) {
    // An empty optional fails the whole load, whereas a null pointer inside it counts as an absent
    // name and becomes an empty string.
    const std::optional<const char*> text = QyChunkHeaderBase::ReadStoredText(*this, slots[i]);
    if (!text) return false;
    texts[i] = *text ? *text : "";
  }
  if (!QyDefTransformNode::LoadStoredFields()) return false;
  const auto string = [](std::string_view text) {
    return QyString(text.data(), static_cast<std::uint32_t>(text.size()));
  };
  m_uiFlags = *bytes.ReadU32LE(STORED_FLAGS);
  m_uiTracerCol = *bytes.ReadU32LE(STORED_TRACER_COL);
  m_fTracerThickness = *bytes.ReadF32LE(STORED_TRACER_THICKNESS);
  m_fTracerLength = *bytes.ReadF32LE(STORED_TRACER_LENGTH);
  m_strTracerMaterial = string(texts[0]);
  m_strSpawnDefUid = string(texts[1]);
  m_strEndSpawnDefUid = string(texts[2]);
  m_fEndSpawnCleanupWait = *bytes.ReadF32LE(STORED_END_CLEANUP_WAIT);
  // Names and radii are parallel arrays. For i = 2 the name is texts[5], read from STORED_CP_UID +
  // 8, and the radius lies at STORED_CP_RAND_RADIUS + 8.
  for (std::uint32_t i = 0; i < 4; ++i) {
    m_strCPUid[i] = string(texts[3 + i]);
    m_fCPRandRadius[i] = *bytes.ReadF32LE(STORED_CP_RAND_RADIUS + 4 * i);
  }
  m_fFlightTime = *bytes.ReadF32LE(STORED_FLIGHT_TIME);
  return true;
}

void QyDefFollowSplineNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                           QySgNode* parent) {
  auto* node = new QySgFollowSplineNode;
  QyNodePtr made(node);
  // The common initialisation comes before the transform setup, and the local handle holds the
  // node until it is handed to the caller.
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  out = made;
}

void QyDefFollowSplineNode::OnRelease() {
  for (QyNodePtr& control : m_ptrControl) control.Release();
  m_ptrSpawnDef.Release();
  m_ptrEndSpawnDef.Release();
  m_ptrTracerMaterial.Release();
  for (int i = 0; i < 4; ++i) {
    // With its name emptied, a control point is skipped by a later ResolveReferences instead of
    // being looked up again; the same goes for the two spawn definitions below.
    m_strCPUid[i] = QyString();
    m_fCPRandRadius[i] = 0.0f;
  }
  m_strSpawnDefUid = QyString();
  m_strEndSpawnDefUid = QyString();
  QyDefTransformNode::OnRelease();
}

namespace {

// The definition named `name` when it is a transform definition.
void ResolveTransformDef(QyNodePtr& slot, const QyString& name) {
  // A filled slot is kept, so repeated calls cost no second lookup and do not replace a reference
  // already held.
  if (slot || name.IsEmpty()) return;
  QyDefNode* found = nullptr;
  if (QyApp::FindDefNodeByName(name.GetText(), &found) && found &&
      QyClassDesc::IsKindOf(found->GetClassDesc(), QyDefTransformNode::StaticClassDesc())) {
    slot.Reset(found);
  }
}

}  // namespace

void QyDefFollowSplineNode::ResolveTracerMaterial() {
  if (m_ptrTracerMaterial || m_strTracerMaterial.IsEmpty()) return;
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return;
  const QyNodePtr found = materials->FindDefByName(m_strTracerMaterial.GetText());
  // A definition of another kind under the same name is ignored, which leaves the slot empty and
  // the lookup open for the next call.
  if (found && QyClassDesc::IsKindOf(found->GetClassDesc(), QyDefMaterialNode::StaticClassDesc())) {
    m_ptrTracerMaterial = found;
  }
}

// Can be called repeatedly: whatever was not found stays empty and is tried again next time, so
// targets may come into being after this definition is loaded.
void QyDefFollowSplineNode::ResolveReferences() {
  for (int i = 0; i < 4; ++i) {
    if (m_ptrControl[i] || m_strCPUid[i].IsEmpty()) continue;
    QySgNode* found = nullptr;
    // Control points are nodes of the scene, unlike the spawn names, which are looked up among
    // definitions.
    if (QyApp::FindSgNodeByName(m_strCPUid[i].GetText(), &found) && found &&
        QyClassDesc::IsKindOf(found->GetClassDesc(), QySgTransformNode::StaticClassDesc())) {
      m_ptrControl[i].Reset(found);
    }
  }
  ResolveTransformDef(m_ptrSpawnDef, m_strSpawnDefUid);
  ResolveTracerMaterial();
  ResolveTransformDef(m_ptrEndSpawnDef, m_strEndSpawnDefUid);
}

QyNodeBase* QyDefFollowSplineNode::GetTracerMaterial() {
  // Looks the material up on first use, so this works without a prior ResolveReferences. The
  // result is null while the name is empty or no matching material is found, and the pointer
  // returned carries no reference of its own.
  ResolveTracerMaterial();
  return m_ptrTracerMaterial.Get();
}
