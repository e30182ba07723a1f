/*
 * Draws extra projected copies of entity sections, one for each projector stacked above the node
 * being drawn. PushProjectors saves the stack height in the node and adds its enabled projectors,
 * PopProjectors cuts the stack back to that height, and SubmitProjectedSections, called in
 * between, adds the copies to the current window. Whether a section's node receives projections is
 * kept in m_LastSource until a push, a pop, another node or a new definition version makes it
 * stale. Pushes and pops must nest, because the saved height lives in the node itself.
 */
#include "engine/render/QyProjectorManager.h"

#include <typeinfo>

#include "engine/common/QyBounds.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QyDefProjectorHeader.h"
#include "engine/render/QySgProjectorNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgEntityNode.h"

namespace {

// Generator index of the projector template in the shader key's word 0.
constexpr std::uint32_t kProjectorShaderEffect = 6;
// Written into the blend function field only; the rest of the state word comes from the
// projector's material.
constexpr std::uint32_t kProjectorBlendFunc = 3;

// The mesh of the entity that submitted a section. The entity draw offers
// plain entities of plain meshes by far the most often: those are recognised
// by their exact class before any search through the class hierarchy.
const QyResEntityBase* MeshOf(QySgEntityNode* entity) {
  const QyDefNode* definition = entity->GetDefinition();
  QyResNode* resource = definition ? definition->GetResource() : nullptr;
  if (!resource) return nullptr;
  // typeid compares the exact dynamic type, so a class derived from QyResEntity fails here and
  // goes through the dynamic_cast.
  if (typeid(*resource) == typeid(QyResEntity)) return static_cast<const QyResEntity*>(resource);
  return dynamic_cast<const QyResEntityBase*>(resource);
}

QySgEntityNode* EntityOf(QyNodeBase* node) {
  if (!node) return nullptr;
  if (typeid(*node) == typeid(QySgEntityNode)) return static_cast<QySgEntityNode*>(node);
  return dynamic_cast<QySgEntityNode*>(node);
}

}  // namespace

QyProjectorManager* QyProjectorManager::ms_pInstance = nullptr;

QyProjectorManager::QyProjectorManager() {
  // A second manager does not replace the first, and SetFound receives the registered instance
  // rather than this one.
  if (!ms_pInstance) ms_pInstance = this;
  SetFound(ms_pInstance);
}

QyProjectorManager::~QyProjectorManager() {
  // Destroying a manager that was not the registered one leaves the registration alone.
  if (ms_pInstance == this) ms_pInstance = nullptr;
  SetFound(ms_pInstance);
}

QY_DEFINE_CLASS_BY_NAME(QyProjectorManager, QyManagerBase, 684, nullptr)

int QyProjectorManager::Init() {
  SetName("QyProjectorManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefProjectorHeader::StaticClassDesc());
  return 1;
}

// A node keeps its stack mark in 16 bits.
static_assert(QyProjectorManager::MAX_ACTIVE_PROJECTORS <= 0xFFFF);

void QyProjectorManager::PushProjectors(QySgNode* node) {
  if (!node) return;
  m_LastSource = SourceDecision();
  // Saved before the early return, so that the matching pop finds a current mark even when the
  // node lists no projectors. With 1 projector active and 2 enabled ones listed, the mark is 1 and
  // the count becomes 3.
  node->SetProjectorStackMark(m_uiActiveCount);
  const QyArray<QySgNode*>* projectors = node->FindProjectors();
  if (!projectors) return;
  for (std::uint32_t i = 0; i < projectors->GetCount() && m_uiActiveCount < MAX_ACTIVE_PROJECTORS; ++i) {
    QySgNode* projector = (*projectors)[i];
    // Disabled projectors take no slot. The stack stores bare pointers, so the nodes must stay
    // alive until the pop.
    if (projector && (projector->GetBaseFlags() & QY_BASEFLAG_ENABLED))
      m_apActive[m_uiActiveCount++] = projector;
  }
}

void QyProjectorManager::PopProjectors(QySgNode* node) {
  if (!node) return;
  m_LastSource = SourceDecision();
  const std::uint32_t mark = node->GetProjectorStackMark();
  // A pop only ever shrinks the stack. Entries above the mark stay in the array but are not read,
  // since readers stop at the count.
  if (mark < m_uiActiveCount) m_uiActiveCount = mark;
}

void QyProjectorManager::SubmitProjectedSections(const QyDeferredSection& section) {
  if (m_uiActiveCount == 0) return;
  // A node's sections come one after another: whether its mesh receives
  // projections is decided once and kept while nothing it depends on
  // changes (and until the stack changes). A section of a node already
  // found to receive none returns here, before anything else is set up.
  const std::uint32_t version = QyManagerBase::GetSgDefinitionVersion();
  const SourceDecision& kept = m_LastSource;
  // Only a kept "no" ends here; a known receiver goes on, because it still needs its copies.
  if (kept.valid && !kept.receiver && kept.renderNode == section.m_pRenderNode && kept.version == version)
    return;
  SubmitToProjectors(section, version);
}

[[gnu::noinline]] void QyProjectorManager::SubmitToProjectors(const QyDeferredSection& section,
                                                              std::uint32_t version) {
  SourceDecision& decision = m_LastSource;
  if (!decision.valid || decision.renderNode != section.m_pRenderNode || decision.version != version) {
    // Clears the receiver first, so a node that is no entity, has no mesh or lacks the flag is
    // kept as a "no".
    decision = SourceDecision();
    decision.valid = true;
    decision.renderNode = section.m_pRenderNode;
    decision.version = version;
    QySgEntityNode* entity = EntityOf(section.m_pRenderNode);
    const QyResEntityBase* mesh = entity ? MeshOf(entity) : nullptr;
    if (mesh && (mesh->GetResourceFlags() & QY_RESENTITY_PROJECTOR_RECEIVE) != 0) decision.receiver = entity;
  }
  QySgEntityNode* source = decision.receiver;
  if (!source) return;
  QyWindowManager* windows = QyWindowManager::Find();
  QySgWindowBaseNode* window = windows ? windows->GetCurrentUpdateWindow() : nullptr;
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  // Without a window being updated or a material manager nothing is added, but the decision just
  // made stays kept.
  if (!window || !materials) return;

  // The projection vector: the centre of the source's world box in the
  // object space of the node being drawn.
  QyVector4 projection(0.0f, 0.0f, 0.0f, 0.0f);
  QyBounds bounds;
  // When no bounds are available, the projection vector stays all zero.
  if (source->GetWorldBounds(bounds) != 0) {
    const QyVector3 centre((bounds.GetWorldMin().x + bounds.GetWorldMax().x) * 0.5f,
                           (bounds.GetWorldMin().y + bounds.GetWorldMax().y) * 0.5f,
                           (bounds.GetWorldMin().z + bounds.GetWorldMax().z) * 0.5f);
    // Reads the shared render state, so the section has to be submitted while that state still
    // belongs to the node being drawn.
    const QyVector3 local =
        QyVector3::TransformPoint(centre, QyFrameState::GetRenderState().m_mInverseOrthoWorld);
    projection = QyVector4(local.x, local.y, local.z, 0.0f);
  }

  for (std::uint32_t i = 0; i < m_uiActiveCount; ++i) {
    // The stack holds plain QySgNode pointers; a node of another class gives null here and is
    // skipped below.
    const auto* projector = dynamic_cast<const QySgProjectorNode*>(m_apActive[i]);
    const QyDefMaterialNode* from = projector ? projector->GetMaterial() : nullptr;
    // The stage count test guards the reads of stage 0 and texture 0 further down.
    if (!from || from->GetStageCount() == 0 || !projector->GetTexture()) continue;
    QyDeferredSection copy = section;
    // The world matrix comes first and the texture matrix second; swapping them would give a
    // different product.
    copy.m_matW = QyTransposed(QyMatrix44::Multiply(source->GetWorldMatrix(), projector->GetTextureMatrix()));
    QyNodePtr temporary = materials->AllocTempMaterial();
    auto* material = static_cast<QyDefMaterialNode*>(temporary.Get());
    material->GetKey() = from->GetKey();
    std::uint32_t& word0 = material->GetKey().m_auiWords[0];
    // Bit 0 survives and all other bits are replaced: 0x1235 gives 1 | (6 << 1) = 0xD.
    word0 = (word0 & 1u) | (kProjectorShaderEffect << 1);
    material->SetRenderStateWord(
        QY_MATERIAL_STATE_BITS[QY_STATE_BLENDFUNC].Write(from->GetRenderStateWord(), kProjectorBlendFunc));
    material->m_fConstantAlpha = from->m_fConstantAlpha;
    QyMaterialTextureStage stage;
    stage.Init();
    // Only the first stage is carried over, even if the projector's material has more.
    stage.m_uiFlags = from->GetStage(0).m_uiFlags;
    stage.m_pTexture.Reset(from->GetTexture(0));
    material->AddStage(stage);
    copy.m_RenderParams.m_pMaterial = temporary;
    copy.m_RenderParams.m_ColourMul = QyVector4(0.075f, 0.125f, 0.075f, 1.0f);
    copy.m_RenderParams.m_ColourAdd = QyVector4(0.0f, 0.0f, 0.0f, 0.0f);
    // Clears bits 16 to 19 and leaves the others, so 0x30012 becomes 0x12.
    copy.m_RenderParams.m_uiLightCounts &= ~0xF0000u;
    copy.m_ProjectionVector = projection;
    window->AddDeferredSection(PROJECTION_LAYER, copy);
  }
}
