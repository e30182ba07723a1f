#include "engine/render/QyShadowManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "engine/common/QyBounds.h"
#include "engine/common/QyFatal.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QyDefShadowHeader.h"
#include "engine/render/QySgShadowProjectorNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgEntityNode.h"

namespace {

// Texture flags of a shadow texture: render target, border addressing,
// pixel format key 1.
constexpr std::uint32_t kShadowTextureFlags = 0x22001;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// Texture-stage kind 2: the stage's texture multiplies what is drawn.
constexpr std::uint32_t kStageMultiply = QyMaterialTextureStage::KIND_MULTIPLY;
// Key word 0 of the receiver copies (first generator list, generator 6) and
// of the caster copies (generator 10).
constexpr std::uint32_t kReceiverKey = 6u << 1;
constexpr std::uint32_t kCasterKey = 0x14;
// Second-flag bits of the receiver and caster copies.
constexpr std::uint32_t kReceiverSecondFlag = 0x2;
// A receiver copy names its projector in these second-flag bits.
constexpr std::uint32_t kReceiverPassShift = 8;
constexpr std::uint32_t kReceiverPassMask = 0xFu;
constexpr std::uint32_t kCasterSecondFlag = 0x1;
// Projector placement.
constexpr float kDirectionalDistance = 50.0f;
constexpr float kPoolHeight = 10.0f;
constexpr float kBest = 3.4028235e37f;
constexpr float kEpsilon = 1.1920929e-7f;

bool NameContains(const QyNodeBase* node, std::string_view text) {
  const char* name = node ? node->GetName() : nullptr;
  return std::string_view(name ? name : "NoName").find(text) != std::string_view::npos;
}

// The draw node a section names among the parts of `resource` and the flags
// of the part holding it; the first part's flags and no draw node when none
// holds it.
std::uint16_t MeshFlags(QyResEntityBase* resource, const QyMeshPart* part, const QyEntityDrawNode*& node) {
  node = nullptr;
  for (const QyResEntityBase* each = resource; each; each = each->GetNextPart()) {
    const std::vector<QyEntityDrawNode>& nodes = each->GetDrawNodes();
    if (nodes.empty()) continue;
    const auto* first = static_cast<const QyMeshPart*>(nodes.data());
    const QyMeshPart* end = nodes.data() + nodes.size();
    if (std::less_equal<>()(first, part) && std::less<>()(part, end)) {
      node = static_cast<const QyEntityDrawNode*>(part);
      return each->GetResourceFlags();
    }
  }
  return resource->GetResourceFlags();
}

// A temporary material with `state` as its render-state word, key word 0
// `key` and one stage of kind 2 holding `texture`.
QyNodePtr ShadowMaterial(std::uint32_t state, std::uint32_t key, QyNodeBase* texture) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  QyNodePtr made = materials ? materials->AllocTempMaterial() : QyNodePtr();
  auto* material = dynamic_cast<QyDefMaterialNode*>(made.Get());
  if (!material) return QyNodePtr();
  material->SetRenderStateWord(state);
  material->GetKey().m_auiWords[0] = key;
  QyMaterialTextureStage stage;
  stage.m_uiFlags = kStageMultiply;
  stage.m_pTexture.Reset(texture);
  material->AddStage(stage);
  return made;
}

// The height of a world box; 0 for an empty one (an entity without bounds).
float BoxHeight(const QyBounds& bounds) {
  const float low = bounds.GetWorldMin().y;
  const float high = bounds.GetWorldMax().y;
  return low <= high ? high - low : 0.0f;
}

std::uint32_t WithField(std::uint32_t word, QyMaterialStateField field, std::uint32_t value) {
  return QY_MATERIAL_STATE_BITS[field].Write(word, value);
}

}  // namespace

QyShadowManager* QyShadowManager::ms_pInstance = nullptr;

QyShadowManager::QyShadowManager() {
  if (!ms_pInstance) ms_pInstance = this;
  SetFound(ms_pInstance);
}

QyShadowManager::~QyShadowManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
  SetFound(ms_pInstance);
  m_aCasters.Destroy();
}

QyShadowManager& QyShadowManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyShadowManager::Get: there is no shadow manager");
  return *ms_pInstance;
}

QY_DEFINE_MANAGER_CLASS(QyShadowManager, QyManagerBase, "QSHM", 36556)

void QyShadowManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyManagerBase::RegisterAttributes(attributes, menu);
  if (!attributes) return;
  attributes->AddValue("m_uiShadowSmoothingPasses", QY_DATATYPE_U32, &m_uiShadowSmoothingPasses);
  attributes->AddValue("m_uiMaxShadowCasters", QY_DATATYPE_U32, &m_uiMaxShadowCasters);
  attributes->AddValue("m_uiShadowResolution", QY_DATATYPE_U32, &m_uiShadowResolution);
}

int QyShadowManager::Init() {
  SetName("QyShadowManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefShadowHeader::StaticClassDesc());
  for (QyNodePtr& slot : m_apProjectors) {
    if (!slot) slot.Reset(new QySgShadowProjectorNode);
    QyMatrix44 placed;
    placed.m[3][1] = kPoolHeight;
    auto* projector = static_cast<QySgShadowProjectorNode*>(slot.Get());
    *projector->GetLocalMatrixForWrite() = placed;
    *projector->GetWorldMatrixForWrite() = placed;
  }
  ForgetCasterValues();
  return 1;
}

void QyShadowManager::Update() {
  m_aCasters.ReleaseAll();
  ForgetMaterials();
  ForgetCasterValues();
}

void QyShadowManager::ForgetMaterials() {
  for (QyNodePtr& material : m_apReceiverMaterials) material.Release();
  m_pCasterMaterial.Release();
  m_pSeenResource.Release();
  m_pSeenEntityResource = nullptr;
  m_LastMesh = MeshDecision();
  m_HollisAnswer = HollisAnswer();
}

void QyShadowManager::ForgetCasterValues() {
  m_pHeightCaster.Release();
  for (VolumeAnswer& answer : m_aVolumeAnswers) answer.m_bKept = false;
}

void QyShadowManager::Shutdown() {
  ReleaseTargets();
  QyManagerBase::Shutdown();
}

void QyShadowManager::ReleaseTargets() {
  m_aCasters.ReleaseAll();
  ForgetMaterials();
  ForgetCasterValues();
  m_uiLightRecordCount = 0;
  for (std::uint32_t i = 0; i < POOL_SIZE; ++i) {
    QyNodePtr& texture = m_apTextures[i];
    // The texture manager's list holds the texture too: it leaves the list
    // with our reference, so the device texture goes with its last holder.
    if (auto* definition = dynamic_cast<QyDefTextureNode*>(texture.Get())) {
      // A temporary material of a recent frame may still name the texture:
      // its device texture goes now, and no device reset makes it again.
      if (auto* resource = dynamic_cast<QyResTexture*>(definition->GetResource())) {
        resource->ReleaseDevice();
        if (QyTextureManager* textures = QyTextureManager::Find()) textures->RemoveFromDefaultPool(resource);
      }
      definition->Detach();
      if (QyTextureManagerBase* textures = QyTextureManagerBase::Find()) textures->RemoveDefNode(definition);
    }
    texture.Release();
    m_abBound[i] = false;
    m_abPassDrawn[i] = false;
  }
}

QySgShadowProjectorNode* QyShadowManager::GetProjector(std::uint32_t index) const {
  return index < POOL_SIZE ? static_cast<QySgShadowProjectorNode*>(m_apProjectors[index].Get()) : nullptr;
}

void QyShadowManager::AddCaster(QySgNode* entity) {
  if (entity) m_aCasters.Add(entity);
}

std::int32_t QyShadowManager::FindLightRecord(const void* light) const {
  for (std::uint32_t i = 0; i < m_uiLightRecordCount; ++i) {
    if (m_aLightRecords[i].m_pLight == light) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// --- Caster choice ----------------------------------------------------------------------------

void QyShadowManager::SelectCasters() {
  ForgetCasterValues();
  if (m_aCasters.GetCount() == 0) return;
  const QyCameraManager* cameras = QyCameraManager::Find();
  const QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return;
  const QyMatrix44& view = camera->GetWorldMatrix();
  const QyVector3 eye = QyMatrixRow(view, 3);
  const QyVector3 forward = QyMatrixRow(view, 2);
  float best = kBest;
  QySgEntityNode* chosen = nullptr;
  for (std::int32_t i = 0; i < m_aCasters.GetCount(); ++i) {
    auto* caster = dynamic_cast<QySgEntityNode*>(m_aCasters.GetAt(i));
    if (!caster) continue;
    const QyVector3 d = QyMatrixRow(caster->GetWorldMatrix(), 3) - eye;
    const bool ahead = QyVector3::Dot(forward, d) >= 0.0f;
    const float distance = QyVector3::Dot(d, d);
    const bool hollis = NameContains(caster, "Hollis") || NameContains(caster, "hollis");
    if (!ahead || !(distance < best || (hollis && caster->GetParent()))) continue;
    best = distance;
    chosen = caster;
    if (hollis) break;
  }
  if (!chosen) return;
  const QyNodePtr hold(chosen);

  // The ancestors scope their fog, lights and projectors around the
  // selection as they do around their subtree's drawing. The caster's own
  // hooks are left out: its end hooks would restore what it never pushed.
  QySgNode* ancestors[64];
  std::uint32_t depth = 0;
  for (QySgNode* node = chosen->GetParent(); node && depth < std::size(ancestors); node = node->GetParent())
    ancestors[depth++] = node;
  for (std::uint32_t k = depth; k-- > 0;) {
    ancestors[k]->BeginRenderOuter();
    ancestors[k]->BeginRenderInner();
  }
  if (QyLightManager* lights = QyLightManager::Find()) {
    const bool rays = QyLightManager::GetGlobalRayTest();
    const std::uint32_t selecting = lights->GetSelectionFlag();
    QyLightManager::SetGlobalRayTest(false);
    lights->SetSelectionFlag(1);
    lights->SelectLightsForEntity(chosen);
    chosen->UpdateRuntimeLights();
    lights->SetSelectionFlag(selecting);
    lights->SetDrawField(0);
    QyLightManager::SetGlobalRayTest(rays);
  }
  BuildProjectors(chosen);
  for (std::uint32_t k = 0; k < depth; ++k) {
    ancestors[k]->EndRenderInner();
    ancestors[k]->EndRenderOuter();
  }
}

void QyShadowManager::BuildProjectors(QySgEntityNode* caster) {
  m_uiMaxShadowCasters = std::min(m_uiMaxShadowCasters, MAX_CASTER_LIGHTS);
  ForgetCasterValues();
  m_uiProjectorCount = 0;
  m_uiLightRecordCount = 0;
  if (!caster) return;
  const QyRenderParams& params = caster->GetRenderParams();
  const std::uint32_t held = params.GetValidLightCount();
  for (std::uint32_t k = 0; k < held; ++k) {
    const QyShadowLightRecord& record = params.m_aLights[k];
    if (record.m_uiShadowCast != 0 && record.m_fWeight > 0.0f)
      m_aLightRecords[m_uiLightRecordCount++] = record;
  }
  const QyMatrix44& world = caster->GetWorldMatrix();
  const QyVector3 position = QyMatrixRow(world, 3);
  QyBounds bounds;
  caster->GetWorldBounds(bounds);
  const float height = BoxHeight(bounds);
  for (std::uint32_t i = 0; i < m_uiLightRecordCount; ++i) {
    QySgShadowProjectorNode* projector = GetProjector(i);
    if (!projector) break;
    const QyShadowLightRecord& record = m_aLightRecords[i];
    const QyVector3& light = record.m_vWorldPosition;
    QyVector3 direction(0.0f, -1.0f, 0.0f);
    QyVector3 at(light.x, position.y + height + record.m_fShadowRadius, light.z);
    if (record.m_uiType == QY_LIGHTTYPE_DIRECTIONAL) {
      direction = light;
      at = position - QyVector3::Scale(kDirectionalDistance, direction);
    }
    projector->SetLight(record.m_uiType, QyVector4(light.x, light.y, light.z, 0.0f));
    QyMatrix44 placed;
    placed.LookAt(direction, at);
    *projector->GetLocalMatrixForWrite() = placed;
    *projector->GetWorldMatrixForWrite() = placed;
    projector->Render();
    ++m_uiProjectorCount;
  }
}

// --- Sections ---------------------------------------------------------------------------------

void QyShadowManager::SubmitShadowSections(const QyDeferredSection& section) {
  // Without light records there is neither a projector to receive from nor
  // a light to cast for.
  if (m_uiLightRecordCount == 0 || !section.m_pMeshPart) return;
  // A mesh part's sections come one after another: what the node, its
  // definition, resource and the part's flags say is decided once and kept
  // while nothing they depend on changes. A section of a part already found
  // to have neither flag returns here, before anything else is set up.
  const std::uint32_t version = QyManagerBase::GetSgDefinitionVersion();
  const MeshDecision& kept = m_LastMesh;
  if (kept.valid && (kept.flags & (QY_RESENTITY_SHADOW_CAST | QY_RESENTITY_SHADOW_RECEIVE)) == 0 &&
      kept.renderNode == section.m_pRenderNode && kept.part == section.m_pMeshPart && kept.version == version)
    return;
  SubmitPartSections(section, version);
}

[[gnu::noinline]] void QyShadowManager::SubmitPartSections(const QyDeferredSection& section,
                                                           std::uint32_t version) {
  MeshDecision& decision = m_LastMesh;
  if (!decision.valid || decision.renderNode != section.m_pRenderNode ||
      decision.part != section.m_pMeshPart || decision.version != version) {
    decision = DecideMesh(section);
    decision.version = version;
  }
  const std::uint16_t flags = decision.flags;
  if ((flags & (QY_RESENTITY_SHADOW_CAST | QY_RESENTITY_SHADOW_RECEIVE)) == 0) return;
  QySgNode* source = decision.source;
  const QyEntityDrawNode* node = decision.node;
  const QyBounds* bounds = node ? &node->m_Bounds : nullptr;
  if ((flags & QY_RESENTITY_SHADOW_RECEIVE) != 0) {
    SubmitReceiver(section, source, bounds);
  } else {
    SubmitCaster(section, source, bounds, (flags & QY_RESENTITY_SKINNED) != 0);
  }
}

QyShadowManager::MeshDecision QyShadowManager::DecideMesh(const QyDeferredSection& section) {
  MeshDecision decision;
  decision.valid = true;
  decision.renderNode = section.m_pRenderNode;
  decision.part = section.m_pMeshPart;
  // The entity draw path submits the node being drawn: it is a scene node
  // without a cast.
  QySgNode* current = QyFrameState::GetRenderState().m_pCurrentNode;
  QySgNode* source =
      current && section.m_pRenderNode == current ? current : dynamic_cast<QySgNode*>(section.m_pRenderNode);
  const QyDefNode* definition = source ? source->GetDefinition() : nullptr;
  QyResEntityBase* resource = definition ? EntityResource(definition->GetResource()) : nullptr;
  if (!resource) return decision;
  decision.source = source;
  decision.flags = MeshFlags(resource, section.m_pMeshPart, decision.node);
  return decision;
}

bool QyShadowManager::IsHollis(const QySgNode* entity) {
  // A caster's sections come one after another: its name is searched once
  // while no node is renamed and no definition changes hands.
  const std::uint32_t naming = QyApp::GetSgNamingVersion();
  const std::uint32_t definitions = QyManagerBase::GetSgDefinitionVersion();
  HollisAnswer& answer = m_HollisAnswer;
  if (!answer.valid || answer.entity != entity || answer.naming != naming ||
      answer.definitions != definitions) {
    answer.valid = true;
    answer.entity = entity;
    answer.naming = naming;
    answer.definitions = definitions;
    answer.hollis = NameContains(entity, "Hollis");
  }
  return answer.hollis;
}

QyResEntityBase* QyShadowManager::EntityResource(QyResNode* resource) {
  // The last resource seen is held until the next frame, so that its
  // address names the same object while the answer is kept.
  if (resource != m_pSeenResource.Get()) {
    m_pSeenResource.Reset(resource);
    m_pSeenEntityResource = dynamic_cast<QyResEntityBase*>(resource);
  }
  return m_pSeenEntityResource;
}

namespace {

// The current window when it takes shadow copies (none in a
// render-to-texture window).
QySgWindowBaseNode* ShadowWindow() {
  QyWindowManager* windows = QyWindowManager::Find();
  QySgWindowBaseNode* window = windows ? windows->GetCurrentUpdateWindow() : nullptr;
  if (!window || (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0) return nullptr;
  return window;
}

// The bucket of the update frame that `AddDeferredSection` fills.
QyRenderBucket& UpdateBucket(QySgWindowBaseNode& window, std::uint32_t layer) {
  return window.GetBucket(QyFrameState::GetUpdateBufferIndex() & 1u, layer);
}

bool InVolume(const QyBounds* bounds, const QySgShadowProjectorNode& projector) {
  const QySgCameraNode* camera = projector.GetCamera();
  return bounds && camera && bounds->IsInFrustum(camera->GetFrustum()) != 0;
}

// The bit patterns of a world box's corners: the view-volume test reads
// signs of differences, so -0 and 0 must not be taken for the same box.
std::array<std::uint32_t, 6> BoxBits(const QyBounds& bounds) {
  const QyVector3& low = bounds.GetWorldMin();
  const QyVector3& high = bounds.GetWorldMax();
  return std::bit_cast<std::array<std::uint32_t, 6>>(
      std::array<float, 6>{low.x, low.y, low.z, high.x, high.y, high.z});
}

// Whether two sets of words are equal, every word compared (no early way
// out and no call: the words were often just stored, and a library compare
// reading them in wider pieces would wait for those stores).
template <std::size_t N>
bool SameWords(const std::array<std::uint32_t, N>& a, const std::array<std::uint32_t, N>& b) {
  std::uint32_t differ = 0;
  for (std::size_t i = 0; i < N; ++i) differ |= a[i] ^ b[i];
  return differ == 0;
}

}  // namespace

bool QyShadowManager::InProjectorVolume(const QyBounds* bounds, std::uint32_t t) {
  const QySgShadowProjectorNode* projector = GetProjector(t);
  if (!bounds || !projector) return false;
  if (t >= MAX_CASTER_LIGHTS) return InVolume(bounds, *projector);
  // A section submitted again with the same world box (the same draw node
  // of an instance that has not moved) gets the same answer while the
  // projector stays where it was built: the test is not repeated.
  const std::array<std::uint32_t, 6> box = BoxBits(*bounds);
  VolumeAnswer& kept = m_aVolumeAnswers[t];
  if (!kept.m_bKept || !SameWords(kept.m_auiBox, box)) {
    kept.m_auiBox = box;
    kept.m_bInside = InVolume(bounds, *projector);
    kept.m_bKept = true;
  }
  return kept.m_bInside;
}

float QyShadowManager::CasterHeight(QySgNode* entity) {
  const QyMatrix44& matrix = entity->GetLocalMatrix();
  const auto local = std::bit_cast<std::array<std::uint32_t, 16>>(matrix);
  if (m_pHeightCaster.Get() != entity || !SameWords(m_auiHeightLocal, local)) {
    QyBounds box;
    if (QySgTransformNode* placed = entity->GetTransformNode()) placed->GetBounds(box);
    m_fCasterHeight = BoxHeight(box);
    m_auiHeightLocal = local;
    m_pHeightCaster.Reset(entity);
  }
  return m_fCasterHeight;
}

void QyShadowManager::SubmitReceiver(const QyDeferredSection& section, const QySgNode* source,
                                     const QyBounds* bounds) {
  QySgWindowBaseNode* window = ShadowWindow();
  if (!window) return;
  const QySharedRenderState& state = QyFrameState::GetRenderState();
  // (The records never outnumber the projectors one caster sets up.)
  const std::uint32_t count =
      std::min(std::min(m_uiLightRecordCount, m_uiMaxShadowCasters), MAX_CASTER_LIGHTS);
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgShadowProjectorNode* projector = GetProjector(i);
    QyNodeBase* texture = m_apTextures[i].Get();
    if (!projector || !texture || !InProjectorVolume(bounds, i)) continue;
    // The copy is made in the bucket and completed there.
    const std::uint32_t slot = window->AddDeferredSection(RECEIVER_LAYER, section);
    if (slot == 0xFFFFFFFFu) return;
    QyDeferredSection& copy = UpdateBucket(*window, RECEIVER_LAYER)[slot];
    const QyMatrix44 world = source ? source->GetWorldMatrix() : QyMatrix44();
    copy.m_matW = QyTransposed(QyMatrix44::Multiply(world, projector->GetTextureMatrix()));
    const QyShadowLightRecord& record = m_aLightRecords[i];
    if (record.m_uiType == QY_LIGHTTYPE_DIRECTIONAL) {
      const QyVector3 d = QyVector3::TransformNormal(record.m_vWorldPosition, state.m_mInverseOrthoWorld);
      copy.m_ProjectionVector = QyVector4(-1000.0f * d.x, -1000.0f * d.y, -1000.0f * d.z, 0.0f);
    } else {
      const QyVector3 p = QyVector3::TransformPoint(record.m_vWorldPosition, state.m_mInverseOrthoWorld);
      const float w = projector->GetWorldMatrix().m[3][1] - record.m_vWorldPosition.y;
      copy.m_ProjectionVector = QyVector4(p.x, p.y, p.z, w);
    }
    // One temporary material serves every receiver copy of projector i in
    // this frame: they all draw alike.
    QyNodePtr& material = m_apReceiverMaterials[i];
    if (!material) {
      // The copy multiplies what the receiver drew by the shadow texture
      // (blend row 7); without blending it would replace the receiver's
      // picture.
      std::uint32_t word = WithField(QY_MATERIAL_DEFAULT_RENDER_STATE, QY_STATE_BLENDFUNC, 7);
      word = WithField(word, QY_STATE_ALPHABLEND, 1);
      word = WithField(word, QY_STATE_ALPHATEST, 0);
      material = ShadowMaterial(word, kReceiverKey, texture);
    }
    QySectionRenderParams& params = copy.m_RenderParams;
    params.m_pMaterial = material;
    params.m_ColourMul = QyVector4(0.5f, 0.5f, 0.5f, 1.0f);
    params.m_ColourAdd = QyVector4();
    params.m_vAmbientColour = QyVector4();
    params.m_uiLightCounts &= ~0xF0000u;
    copy.m_uiSecondFlags |= kReceiverSecondFlag | (i << kReceiverPassShift);
  }
}

void QyShadowManager::SubmitCaster(const QyDeferredSection& section, QySgNode* entity, const QyBounds* bounds,
                                   bool skipVolumeTest) {
  QySgWindowBaseNode* window = ShadowWindow();
  if (!window) return;
  if (IsHollis(entity)) {
    const QyNodePtr area = entity->FindAncestorOfKind(QySgAreaNode::StaticClassDesc());
    if (area && NameContains(area.Get(), "Orrick")) return;
  }
  const QySharedRenderState& state = QyFrameState::GetRenderState();
  const QySectionRenderParams& source = section.m_RenderParams;
  const std::uint32_t records = source.GetValidLightCount();
  // Each record's copy starts from the ambient colour the one before left.
  QyVector4 ambient = source.m_vAmbientColour;
  for (std::uint32_t k = 0; k < records; ++k) {
    const QyShadowLightRecord& own = source.m_aLights[k];
    const std::int32_t found = FindLightRecord(own.m_pLight);
    if (found < 0 || static_cast<std::uint32_t>(found) >= m_uiMaxShadowCasters) continue;
    const auto t = static_cast<std::uint32_t>(found);
    const QySgShadowProjectorNode* projector = GetProjector(t);
    if (!projector || (!skipVolumeTest && !InProjectorVolume(bounds, t))) continue;

    // The shade: the shadow darkens with the projector's height over the
    // caster's top and fades with its horizontal distance.
    const QyShadowLightRecord& record = m_aLightRecords[t];
    const float fade = record.m_fWeight * own.m_fWeight;
    const float base = 0.5f * (1.0f - record.m_fShadowIntensity);
    const float slope = 0.5f - base;
    const QyVector3 at = QyMatrixRow(entity->GetWorldMatrix(), 3);
    const float top = at.y + CasterHeight(entity);
    const QyVector3 from = QyMatrixRow(projector->GetWorldMatrix(), 3);
    const float y = from.y - top < 0.0f ? -from.y : from.y;
    // A shadow radius of 0 puts the projector on the caster's top: a
    // division by zero would give no shade at all.
    const float height = std::max((y - top) * (y - top), MIN_HEIGHT_SQUARED);
    const float r2 = (from.x - at.x) * (from.x - at.x) + (from.z - at.z) * (from.z - at.z);
    float shade = base + slope * r2 / height;
    if (projector->GetLightType() == QY_LIGHTTYPE_DIRECTIONAL) shade = 1.0f - 0.6f * fade;
    if (!(shade < 1.0f)) continue;

    QyVector4 a = ambient;
    const float largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
    if (largest > kEpsilon) {
      a = QyVector4(a.x / largest, a.y / largest, a.z / largest, a.w);
    } else {
      a = QyVector4(0.0f, 0.0f, 0.0f, a.w);
    }
    const float keep = 1.0f - record.m_fShadowBlend;
    a = QyVector4(a.x - keep * a.x, a.y - keep * a.y, a.z - keep * a.z, a.w - keep * a.w);
    const float lift = 2.0f * shade;
    a = QyVector4(a.x + lift * (1.0f - a.x), a.y + lift * (1.0f - a.y), a.z + lift * (1.0f - a.z),
                  a.w + lift * (1.0f - a.w));

    ambient = a;
    // The copy is made in the bucket and completed there.
    const std::uint32_t layer = FIRST_CASTER_LAYER + t;
    const std::uint32_t slot = window->AddDeferredSection(layer, section);
    if (slot == 0xFFFFFFFFu) return;
    QyDeferredSection& copy = UpdateBucket(*window, layer)[slot];
    copy.m_matWVP = QyMatrix44::Multiply(state.m_mWorld, projector->GetViewProjection());
    QySectionRenderParams& params = copy.m_RenderParams;
    const float plain = 0.5f * (1.0f - fade);
    params.m_ColourMul =
        QyVector4(plain + 0.5f * fade * a.x, plain + 0.5f * fade * a.y, plain + 0.5f * fade * a.z, 1.0f);
    params.m_vAmbientColour = QyVector4(0.0f, 0.0f, 0.00001f, 0.0f);
    params.m_uiLightCounts &= ~0xF0000u;
    copy.m_uiSecondFlags |= kCasterSecondFlag;
    // One temporary material serves every caster copy of this frame.
    if (!m_pCasterMaterial) {
      std::uint32_t word = WithField(QY_MATERIAL_DEFAULT_RENDER_STATE, QY_STATE_ALPHABLEND, 0);
      word = WithField(word, QY_STATE_ALPHATEST, 1);
      word = WithField(word, QY_STATE_DEPTHFUNC, 7);
      word = WithField(word, QY_STATE_BLENDFUNC, 1);
      const QyTextureManagerBase* textures = QyTextureManagerBase::Find();
      m_pCasterMaterial = ShadowMaterial(word, kCasterKey, textures ? textures->GetNullWhite() : nullptr);
    }
    params.m_pMaterial = m_pCasterMaterial;
  }
}

// --- Shadow textures ---------------------------------------------------------------------------

QyNodeBase* QyShadowManager::GetShadowTexture(std::uint32_t pass) {
  return pass < POOL_SIZE ? m_apTextures[pass].Get() : nullptr;
}

bool QyShadowManager::BeginShadowTarget(std::uint32_t pass) {
  if (pass >= POOL_SIZE) return false;
  m_abBound[pass] = false;
  // Until the pass has drawn, its texture holds nothing a receiver may take.
  m_abPassDrawn[pass] = false;
  QyNodePtr& slot = m_apTextures[pass];
  if (!slot) {
    QyTextureManagerBase* textures = QyTextureManagerBase::Find();
    if (!textures) return false;
    slot = textures->CreateTexture(m_uiShadowResolution, m_uiShadowResolution, kShadowTextureFlags, 0,
                                   nullptr, 0);
    auto* made = dynamic_cast<QyDefTextureNode*>(slot.Get());
    if (!made) return false;
    if (auto* resource = dynamic_cast<QyResTexture*>(made->GetResource()))
      resource->m_uiBorderColour = kWhite;
    made->SetName("QyProjectedShadowTexture");
  }
  auto* target = dynamic_cast<QyDefRenderTargetTextureNode*>(slot.Get());
  const auto* resource = target ? dynamic_cast<const QyResTexture*>(target->GetResource()) : nullptr;
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  const platform::GpuHandle handle = resource ? resource->GetDeviceTexture() : 0;
  if (!device || handle == 0) return false;
  target->BeginRender();
  // Bound only when the device took the texture as its target.
  m_abBound[pass] = true;
  if (device->GetRenderTarget() != handle) {
    EndShadowTarget(pass);
    return false;
  }
  // Alpha too: the receiver copies blend, and alpha testing goes with
  // blending, so the texture's alpha must pass everywhere.
  QyResTexture::SetColourWriteMask(15);
  target->Clear(platform::GPU_CLEAR_TARGET, kWhite);
  QyResTexture::SetColourWriteMask(7);
  m_abPassDrawn[pass] = true;
  return true;
}

bool QyShadowManager::MayDraw(const QyDeferredSection& section) const {
  if ((section.m_uiSecondFlags & kReceiverSecondFlag) == 0) return true;
  const std::uint32_t pass = (section.m_uiSecondFlags >> kReceiverPassShift) & kReceiverPassMask;
  return pass < POOL_SIZE && m_abPassDrawn[pass];
}

void QyShadowManager::EndShadowTarget(std::uint32_t pass) {
  if (pass >= POOL_SIZE || !m_abBound[pass]) return;
  m_abBound[pass] = false;
  if (auto* target = dynamic_cast<QyDefRenderTargetTextureNode*>(m_apTextures[pass].Get()))
    target->EndRender();
}
