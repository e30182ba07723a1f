#include "engine/scene/QyResEntityBase.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyKindCast.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/draw/QyProjectorStack.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyRenderStream.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QyShadowSink.h"

namespace {

constexpr std::uint32_t kRunTimeLight = 0x2000000u;
constexpr std::uint32_t kPreLit = 0x4000000u;
constexpr std::uint32_t kWindowOwnFog = 0x20000u;
constexpr std::uint32_t kAreaBucket = 22;
constexpr float kMorphThreshold = 0.0001f;

// The eight largest morph weights of one section, largest first; of equal
// weights the later channel comes first. No allocation per frame.
struct MorphList {
  float m_afKey[QyDeferredSection::MORPH_TARGETS];
  float m_afWeight[QyDeferredSection::MORPH_TARGETS];
  std::uint16_t m_ausChannel[QyDeferredSection::MORPH_TARGETS];
  std::uint32_t m_uiCount = 0;

  void Insert(float weight, std::uint16_t channel) {
    const float key = std::fabs(weight);
    // Binary search for the first entry not above the key: a new entry goes
    // before entries of equal weight.
    std::uint32_t low = 0;
    std::uint32_t high = m_uiCount;
    while (low < high) {
      const std::uint32_t mid = (low + high) / 2;
      if (m_afKey[mid] > key) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    if (low >= QyDeferredSection::MORPH_TARGETS) return;
    const std::uint32_t last = std::min(m_uiCount, QyDeferredSection::MORPH_TARGETS - 1);
    for (std::uint32_t i = last; i > low; --i) {
      m_afKey[i] = m_afKey[i - 1];
      m_afWeight[i] = m_afWeight[i - 1];
      m_ausChannel[i] = m_ausChannel[i - 1];
    }
    m_afKey[low] = key;
    m_afWeight[low] = weight;
    m_ausChannel[low] = channel;
    if (m_uiCount < QyDeferredSection::MORPH_TARGETS) ++m_uiCount;
  }
};

// The world box of `bounds` under `m`, with the arithmetic of
// `QyBounds::Transform` (per axis the smaller and the larger product of each
// local extent with the matrix row, added to the translation) written out
// here, so that the draw-node walk carries each box without calls.
inline void TransformWorldBox(QyBounds& bounds, const QyMatrix44& m) {
  const QyVector3& localMin = bounds.GetLocalMin();
  const QyVector3& localMax = bounds.GetLocalMax();
  const float lows[3] = {localMin.x, localMin.y, localMin.z};
  const float highs[3] = {localMax.x, localMax.y, localMax.z};
  float low[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
  float high[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
  for (int axis = 0; axis < 3; ++axis) {
    for (int j = 0; j < 3; ++j) {
      const float a = lows[axis] * m.m[axis][j];
      const float b = highs[axis] * m.m[axis][j];
      low[j] = low[j] + (a < b ? a : b);
      high[j] = high[j] + (a > b ? a : b);
    }
  }
  bounds.SetBoxes(localMin, localMax,
                  QyVector3(low[0] < high[0] ? low[0] : high[0], low[1] < high[1] ? low[1] : high[1],
                            low[2] < high[2] ? low[2] : high[2]),
                  QyVector3(low[0] > high[0] ? low[0] : high[0], low[1] > high[1] ? low[1] : high[1],
                            low[2] > high[2] ? low[2] : high[2]));
}

QySgAnimatorNode* AnimatorOf(const QySgNode* instance) {
  const auto* transform = QyKindCast<const QySgTransformNode>(instance);
  return transform ? QyKindCast<QySgAnimatorNode>(transform->GetAnimator()) : nullptr;
}

}  // namespace

QyResEntityBase::QyResEntityBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyResEntityBase::~QyResEntityBase() = default;

QY_DEFINE_CLASS_BY_NAME(QyResEntityBase, QyNodeBase, 192, QyEntityOwner::Find())

// --- Draw-node tree -------------------------------------------------------------------------

bool QyResEntityBase::CheckDrawTree(const std::vector<QyEntityDrawNode>& nodes, std::uint32_t& deepest) {
  deepest = 0;
  if (nodes.empty()) return true;
  const auto count = static_cast<std::int32_t>(nodes.size());
  std::vector<std::uint8_t> reached(nodes.size(), 0);
  // The walk itself, every node descended: each pending index is a node not
  // yet reached, so the stack never holds more than the node count.
  std::vector<std::int16_t> pending;
  pending.reserve(nodes.size());
  pending.push_back(0);
  while (!pending.empty()) {
    deepest = std::max(deepest, static_cast<std::uint32_t>(pending.size()));
    const std::int16_t index = pending.back();
    pending.pop_back();
    if (reached[static_cast<std::size_t>(index)]) return false;
    reached[static_cast<std::size_t>(index)] = 1;
    const QyEntityDrawNode& node = nodes[static_cast<std::size_t>(index)];
    for (const std::int16_t link : {node.m_sNext, node.m_sChild}) {
      if (link == -1) continue;
      if (link < 0 || link >= count || reached[static_cast<std::size_t>(link)]) return false;
      if (pending.size() >= nodes.size()) return false;
      pending.push_back(link);
    }
  }
  return true;
}

void QyResEntityBase::SetResourceFlags(std::uint16_t flags) {
  m_usFlags = flags;
  QyManagerBase::NoteSgDefinitionChange();
}

std::vector<QyEntityDrawNode>& QyResEntityBase::GetDrawNodes() {
  QyManagerBase::NoteSgDefinitionChange();
  return m_aDrawNodes;
}

bool QyResEntityBase::SetDrawNodes(std::vector<QyEntityDrawNode> nodes) {
  std::uint32_t deepest = 0;
  if (!CheckDrawTree(nodes, deepest)) {
    ClearDrawNodes();
    return false;
  }
  m_aDrawNodes = std::move(nodes);
  QyManagerBase::NoteSgDefinitionChange();
  m_aWalkStack.assign(std::max<std::uint32_t>(deepest, 1), 0);
  m_usOwnsDrawNodes = 1;
  return true;
}

void QyResEntityBase::ClearDrawNodes() {
  m_aDrawNodes.clear();
  m_aDrawNodes.shrink_to_fit();
  QyManagerBase::NoteSgDefinitionChange();
  m_aWalkStack.clear();
  m_usOwnsDrawNodes = 0;
}

void QyResEntityBase::ForEachPrimitive(PrimitiveCallback callback, void* user) {
  if (!callback || m_aDrawNodes.empty()) return;
  // Every node once, siblings and children alike; the tree was checked when
  // it was set, so the visiting order is the walk's.
  std::vector<std::int16_t> pending{0};
  while (!pending.empty()) {
    const std::int16_t index = pending.back();
    pending.pop_back();
    QyEntityDrawNode& node = m_aDrawNodes[static_cast<std::size_t>(index)];
    if (node.m_sNext != -1) pending.push_back(node.m_sNext);
    if (node.m_sChild != -1) pending.push_back(node.m_sChild);
    for (QyPrimitiveGroup& group : node.m_aGroups) {
      for (QyPrimitiveRun& run : group.m_aRuns) callback(*this, run, user);
    }
  }
}

// --- Visibility -------------------------------------------------------------------------------

namespace {

// GetDrawMatrix for an instance already known as a transform node (or none)
// and its animator (or none).
void DrawMatrixOf(const QySgTransformNode* transform, const QySgAnimatorNode* animator, bool root,
                  QyMatrix44& out) {
  // What is drawn without an animator comes first: the animator's operations
  // may write nothing, and the matrix is used whatever they answer.
  out = transform ? transform->GetWorldMatrix() : QyFrameState::GetRenderState().m_mWorld;
  if (!animator) return;
  if (root) {
    animator->GetRootWorldMatrix(out);
    return;
  }
  // A channel index outside the animator's transform channels counts as -1.
  const std::int32_t channel = transform->GetChannelIndex();
  if (channel >= 0 && static_cast<std::uint32_t>(channel) < animator->GetTransformCount())
    animator->GetChannelWorldMatrix(channel, out);
}

}  // namespace

void QyResEntityBase::GetDrawMatrix(const QySgNode* instance, bool root, QyMatrix44& out) {
  const auto* transform = QyKindCast<const QySgTransformNode>(instance);
  DrawMatrixOf(transform, AnimatorOf(instance), root, out);
}

bool QyResEntityBase::IsDrawNodeVisible(QyBounds& bounds, bool root) const {
  WalkState walk;
  BeginWalk(walk);
  return TestBounds(walk, bounds, root);
}

void QyResEntityBase::BeginWalk(WalkState& walk) {
  const QySgNode* instance = QyFrameState::GetRenderState().m_pCurrentNode;
  // The instance's kind and animator are looked up once for both matrices.
  const auto* transform = QyKindCast<const QySgTransformNode>(instance);
  const QySgAnimatorNode* animator =
      transform ? QyKindCast<const QySgAnimatorNode>(transform->GetAnimator()) : nullptr;
  DrawMatrixOf(transform, animator, false, walk.m_Draw);
  DrawMatrixOf(transform, animator, true, walk.m_Root);
  walk.m_pCamera = QyFrameState::GetCurrentCameraView();
  // An area draws only once the portal culling gave it the volumes it is
  // seen through; one that holds none is tested against the camera.
  const auto* area = dynamic_cast<const QySgAreaNode*>(QyFrameState::GetRenderState().m_pCurrentArea);
  walk.m_AreaVolumes = area ? area->GetVisibleVolumes() : std::span<const QyFrustum>();
  walk.m_bSectionReady = false;
}

bool QyResEntityBase::TestBounds(const WalkState& walk, QyBounds& bounds, bool root) {
  TransformWorldBox(bounds, root ? walk.m_Root : walk.m_Draw);
  if (!walk.m_AreaVolumes.empty()) return bounds.IsInAnyFrustum(walk.m_AreaVolumes) != 0;
  if (!walk.m_pCamera) return true;
  return bounds.IsInFrustum(walk.m_pCamera->GetFrustum()) != 0;
}

// --- Drawing -----------------------------------------------------------------------------------

namespace {

// The section the draw nodes of one part share while it is walked (main
// thread only), with light records of its own; its references are given
// back after the walk.
QyDeferredSection& SharedSection() {
  static QySectionWithLights section;
  return section;
}

}  // namespace

void QyResEntityBase::WalkDrawNodes(WalkState& walk, bool submit, bool descendInvisible) {
  if (m_aDrawNodes.empty() || m_aWalkStack.empty()) return;
  QyDeferredSection& section = SharedSection();
  std::int16_t* stack = m_aWalkStack.data();
  const std::size_t room = m_aWalkStack.size();
  std::size_t top = 0;
  stack[top++] = 0;
  while (top != 0) {
    const std::int16_t index = stack[--top];
    QyEntityDrawNode& node = m_aDrawNodes[static_cast<std::size_t>(index)];
    if (node.m_sNext != -1 && top < room) stack[top++] = node.m_sNext;
    const bool visible =
        TestBounds(walk, node.m_Bounds, (node.GetFlags() & QyEntityDrawNode::FLAG_ROOT_BOUNDS) != 0);
    if (!visible && !descendInvisible) continue;
    if (submit && !node.m_aGroups.empty()) {
      if (!walk.m_bSectionReady) {
        if (!PrepareSection(section)) {
          submit = false;
        } else {
          walk.m_bSectionReady = true;
          walk.m_bOffer = IsOfferedForCopies(section);
        }
      }
      if (submit) SubmitPrepared(section, walk.m_pCamera, static_cast<std::uint32_t>(index), walk.m_bOffer);
    }
    if (node.m_sChild != -1 && top < room) stack[top++] = node.m_sChild;
  }
  if (walk.m_bSectionReady) {
    section.m_RenderParams.ReleaseReferences();
    walk.m_bSectionReady = false;
  }
}

void QyResEntityBase::Render() {
  if (!QyFrameState::GetRenderState().m_pCurrentNode) return;
  WalkState walk;
  BeginWalk(walk);
  for (QyResEntityBase* part = this; part; part = part->GetNextPart()) {
    bool visible = TestBounds(walk, part->m_Bounds, part->IsSkinned());
    if ((part->m_usFlags & QY_RESENTITY_WHOLE) != 0) {
      // An invisible whole entity draws none of its parts; a visible one
      // that takes dynamic lights refreshes its light records.
      if (!visible) return;
      const QyNodeBase* owner = part->GetOwner();
      if (owner && (owner->GetBaseFlags() & kRunTimeLight) != 0) {
        if (auto* entity = dynamic_cast<QySgEntityNode*>(QyFrameState::GetRenderState().m_pCurrentNode)) {
          if (QyLightManager* lights = QyLightManager::Find()) {
            lights->SetSelectionFlag(1);
            lights->SelectLightsForEntity(entity);
          }
          entity->UpdateRuntimeLights();
        }
      }
    } else if (part->IsSkinned()) {
      visible = true;
    }
    if (visible) part->WalkDrawNodes(walk, true, part->IsSkinned());
  }
}

void QyResEntityBase::DebugRender() {
  if (!QyFrameState::GetRenderState().m_pCurrentNode) return;
  WalkState walk;
  BeginWalk(walk);
  for (QyResEntityBase* part = this; part; part = part->GetNextPart()) {
    const bool visible = TestBounds(walk, part->m_Bounds, part->IsSkinned());
    if (!visible && (part->m_usFlags & QY_RESENTITY_WHOLE) != 0) return;
    if (visible) part->WalkDrawNodes(walk, false, false);
  }
}

void QyResEntityBase::SubmitDrawNode(std::uint32_t index) {
  if (index >= m_aDrawNodes.size()) return;
  QyDeferredSection& section = SharedSection();
  if (!PrepareSection(section)) return;
  SubmitPrepared(section, QyFrameState::GetCurrentCameraView(), index, IsOfferedForCopies(section));
  section.m_RenderParams.ReleaseReferences();
}

void QyResEntityBase::SubmitPrepared(QyDeferredSection& section, const QyCameraView* camera,
                                     std::uint32_t index, bool offer) {
  const QyEntityDrawNode& node = m_aDrawNodes[index];
  section.m_pMeshPart = &node;
  // 2. Sort depth: the world box's centre in view space.
  if (camera) {
    const QyVector3 centre((node.m_Bounds.GetWorldMin().x + node.m_Bounds.GetWorldMax().x) * 0.5f,
                           (node.m_Bounds.GetWorldMin().y + node.m_Bounds.GetWorldMax().y) * 0.5f,
                           (node.m_Bounds.GetWorldMin().z + node.m_Bounds.GetWorldMax().z) * 0.5f);
    // The z of `QyVector3::TransformPoint`, the only component used.
    const QyMatrix44& view = camera->GetViewMatrix();
    section.m_fSortValue =
        centre.x * view.m[0][2] + centre.y * view.m[1][2] + centre.z * view.m[2][2] + view.m[3][2];
  }
  // 4. The bucket of the draw node; 8. the instance's bucket override; 11.
  // inside a flagged area everything but bucket 1 goes to bucket 22.
  std::uint32_t bucket = node.GetBucket();
  if (section.m_RenderParams.m_iId != -1) bucket = static_cast<std::uint32_t>(section.m_RenderParams.m_iId);
  const QySharedRenderState& state = QyFrameState::GetRenderState();
  if (state.m_pCurrentArea && state.m_uiCurrentAreaFlag != 0 && bucket != 1) bucket = kAreaBucket;
  // 13. Into the window's bucket, then offered for projections and shadows.
  QyFrameWindows::Find()->GetRecordingWindow()->AddDeferredSection(bucket, section);
  if (offer) OfferForCopies(section);
}

bool QyResEntityBase::IsOfferedForCopies(const QyDeferredSection& section) const {
  // The shadow manager reads the flags of the part holding the section's
  // draw node, or the first part's when the instance's resource does not
  // hold it; the projector manager reads the first part's. Without any of
  // their flags in either, neither makes a copy.
  constexpr std::uint16_t kCopied =
      QY_RESENTITY_SHADOW_CAST | QY_RESENTITY_SHADOW_RECEIVE | QY_RESENTITY_PROJECTOR_RECEIVE;
  if ((m_usFlags & kCopied) != 0) return true;
  // Both managers find the first part through the section's node; the
  // entity draw path submits the node being drawn. Another node is offered.
  const QySgNode* instance = QyFrameState::GetRenderState().m_pCurrentNode;
  if (!instance || section.m_pRenderNode != instance) return true;
  const QyDefNode* definition = instance->GetDefinition();
  const QyResNode* first = definition ? definition->GetResource() : nullptr;
  if (first == this) return false;
  const auto* mesh = QyKindCast<const QyResEntityBase>(first);
  return mesh && (mesh->m_usFlags & kCopied) != 0;
}

void QyResEntityBase::OfferForCopies(const QyDeferredSection& section) {
  if (QyProjectorStack* projectors = QyProjectorStack::Find()) projectors->SubmitProjectedSections(section);
  if (QyShadowSink* shadows = QyShadowSink::Find()) shadows->SubmitShadowSections(section);
}

bool QyResEntityBase::PrepareSection(QyDeferredSection& section) const {
  QySharedRenderState& state = QyFrameState::GetRenderState();
  QySgNode* instance = state.m_pCurrentNode;
  QyFrameWindows* windows = QyFrameWindows::Find();
  QyRecordingWindow* window = windows ? windows->GetRecordingWindow() : nullptr;
  if (!instance || !window) return false;
  const auto* renderNode = QyKindCast<const QySgRenderNode>(instance);
  const auto* definition = QyKindCast<const QyDefEntityNode>(GetOwner());

  // 1. The resource, the draw node and the draw matrices.
  section.m_pRenderNode = instance;
  section.m_pStreamSet = GetRenderStreamSet();
  section.m_matWVP = state.m_mWorldViewProjection;
  section.m_WorldIT = state.m_mInverseOrthoWorld;
  // The render state's camera matrix stays while the node is walked; a
  // bucket keeps a copy of it.
  section.m_pViewI = &state.m_mCameraWorld;
  section.m_matW = state.m_mWorld;
  section.m_eyePos = state.m_vCameraPosition;
  section.m_fSortValue = 0.0f;

  // 3. Fog.
  section.m_FogConstants = QyVector4();
  section.m_Ps_FogColour = QyVector4();
  QyLightManager* lights = QyLightManager::Find();
  const bool noFog = definition && (definition->GetEntityFlags() & 0x2u) != 0;
  if (lights && lights->GetEnableFog() != 0 && lights->GetFogStackSize() != 0 && !noFog) {
    const bool ownFog = (window->GetWindowFlags() & kWindowOwnFog) != 0;
    // The target follows the stack at once without blending, and inside the
    // area the camera stands in (unless the window keeps its own fog).
    const QySgTransformNode* camera = QyFrameState::GetCurrentCamera();
    const bool cameraArea =
        state.m_pCurrentArea && camera && camera->GetParent() == state.m_pCurrentArea && !ownFog;
    const QyFogBlock* top = lights->GetTopFog();
    if (top && (lights->GetFogBlending() == 0 || cameraArea)) lights->SetFogTarget(*top);
    const QyFogBlock* fog = state.m_pCurrentArea ? &lights->GetCurrentFog() : top;
    if (ownFog && window->GetFog().m_fFar >= 0.0f) fog = &window->GetFog();
    // A fog whose far distance is below its near distance gives no fog; far
    // equal to near gives an infinite scale, as the division does.
    if (fog && !(fog->m_fFar < fog->m_fNear)) {
      section.m_FogConstants = QyVector4(fog->m_fNear, fog->m_fMin, 1.0f / (fog->m_fFar - fog->m_fNear),
                                         fog->m_fMax - fog->m_fMin);
      section.m_Ps_FogColour =
          QyVector4(fog->m_afColour[0], fog->m_afColour[1], fog->m_afColour[2], fog->m_afColour[3]);
    }
  }

  // 5. The instance's render parameters (with their references).
  section.m_RenderParams = renderNode ? renderNode->GetRenderParams() : QyRenderParams::GetDefault();
  QySectionRenderParams& params = section.m_RenderParams;

  // 6. and 7. Lighting.
  const std::uint32_t flags = instance->GetBaseFlags();
  if ((flags & kRunTimeLight) != 0) {
    const auto* entity = QyKindCast<const QySgEntityNode>(instance);
    const std::uint32_t copied = entity ? entity->CopyLightsToSection(section) : 0;
    // A directional light found hidden darkens the section.
    for (std::uint32_t k = 0; k < copied; ++k) {
      const QyShadowLightRecord& light = params.m_aLights[k];
      if (light.m_uiType == QY_LIGHTTYPE_DIRECTIONAL && light.m_uiVisible == 0)
        params.m_ColourMul = QyVector4(0.5f, 0.5f, 0.5f, 1.0f);
    }
    const QyVector4& ambient = params.m_vAmbientColour;
    const float mean = std::fabs((ambient.x + ambient.y + ambient.z) / 3.0f);
    if (mean < 0.001f && copied == 0 && (flags & kPreLit) == 0) {
      const bool lightsOn = lights && (lights->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
      params.m_vAmbientColour =
          lightsOn ? QyVector4(0.0f, 0.0f, 0.0f, 1.0f) : QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
  } else if ((flags & kPreLit) == 0) {
    params.m_vAmbientColour = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
  }

  // 9. Morph weights: the eight largest above 0.0001.
  section.m_usMorphCount = 0;
  if ((m_usFlags & QY_RESENTITY_MORPH) != 0) {
    if (QySgAnimatorNode* animator = AnimatorOf(instance)) {
      const QyAnimChannelState* states = animator->GetChannelStates(QyGetFrameBufferIndex());
      const std::uint32_t channels = animator->GetChannelCount();
      MorphList list;
      for (std::uint32_t k = 0; states && k < m_uiMorphChannelCount; ++k) {
        const std::uint64_t channel = static_cast<std::uint64_t>(m_uiFirstMorphChannel) + k;
        // Channels outside the animator's are skipped.
        if (channel >= channels) continue;
        const float weight = states[channel].m_fMorphWeight;
        if (std::fabs(weight) > kMorphThreshold) list.Insert(weight, static_cast<std::uint16_t>(k));
      }
      for (std::uint32_t i = 0; i < list.m_uiCount; ++i) {
        section.m_afMorphWeights[i] = list.m_afWeight[i];
        section.m_ausMorphIndices[i] = list.m_ausChannel[i];
      }
      section.m_usMorphCount = static_cast<std::uint16_t>(list.m_uiCount);
    }
  }

  // 10. The render-stream override's entry for this part (the same for
  // every draw node of the part).
  section.m_iStreamOverride = -1;
  if (auto* override = dynamic_cast<QyRenderStreamOverride*>(params.m_pStreamOverride.Get()))
    section.m_iStreamOverride = override->Lookup(m_uiPartIndex);

  // 12. The renderer's global parameters.
  params.Combine(QyRenderParams::GetGlobal());
  return true;
}
