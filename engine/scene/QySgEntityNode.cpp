#include "engine/scene/QySgEntityNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/common/QyKindCast.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyRenderStream.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QyShadowSink.h"

namespace {

constexpr std::uint32_t kEntityLabelColour = 0x4F5F5F7F;
constexpr float kEntityAxisLength = 0.2f;
constexpr std::uint32_t kLightLineWhite = 0x80FFFFFF;
constexpr std::uint32_t kLightLineGreen = 0x8000FF00;
constexpr std::uint32_t kLightLineRed = 0x80FF0000;

// Bits 16-19 of the light-count word: the light records held.
std::uint32_t HeldLightRecords(const QyRenderParams& params) {
  return (params.m_uiLightCounts >> 16) & 0xFu;
}

}  // namespace

QySgEntityNode::QySgEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgEntityNode::~QySgEntityNode() = default;

QY_DEFINE_CLASS(QySgEntityNode, QySgRenderNode, "QSEN", 1868, QyEntityOwner::Find())

void QySgEntityNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_ENTITY_ICON, QY_ENTITY_ICON);
}

// --- Links ---------------------------------------------------------------------------------------

QyDefEntityNode* QySgEntityNode::GetEntityDefinition() const {
  return QyKindCast<QyDefEntityNode>(GetDefinition());
}

QyResEntityBase* QySgEntityNode::GetResource() const {
  // Any definition's mesh: an area's definition is a render definition.
  const QyDefNode* definition = GetDefinition();
  return definition ? QyKindCast<QyResEntityBase>(definition->GetResource()) : nullptr;
}

QySgAnimatorNode* QySgEntityNode::GetAnimatorNode() const {
  return QyKindCast<QySgAnimatorNode>(GetAnimator());
}

std::int32_t QySgEntityNode::GetDrawChannel() const {
  const QySgAnimatorNode* animator = GetAnimatorNode();
  const std::int32_t channel = GetChannelIndex();
  if (!animator || channel < 0 || static_cast<std::uint32_t>(channel) >= animator->GetTransformCount())
    return -1;
  return channel;
}

// --- Skinning ---

std::uint32_t QySgEntityNode::GetBoneCount() const {
  const QyResEntityBase* resource = GetResource();
  const QySgAnimatorNode* animator = GetAnimatorNode();
  return resource && animator && resource->IsSkinned() ? animator->GetTransformCount() : 0;
}

QyMatrix44 QySgEntityNode::GetSkinMatrix(std::uint32_t bone, std::uint32_t frame) const {
  QyMatrix44 matrix;
  if (bone >= GetBoneCount()) return matrix;
  QySgAnimatorNode* animator = GetAnimatorNode();
  const QyDefAnimatorNode* definition = animator->GetAnimatorDefinition();
  const QyMatrix44* model = animator->GetModelMatrices(frame);
  const std::uint32_t count = animator->GetTransformCount();
  if (!definition || !model || definition->GetTransformCount() != count) return matrix;
  // Inverse bind x model-space matrix carries the bone's vertices from the
  // bind pose to the pose, in the skeleton's space; the mesh is drawn with
  // the root's world matrix (the same product for the root channel, times the
  // placing node's world matrix, which is the same for every bone), so the
  // bone's matrix is taken relative to the root's.
  const QyMatrix44* inverseBind = definition->GetInverseBindMatrices();
  matrix = QyMatrix44::Multiply(inverseBind[bone], model[bone]);
  const std::int32_t root = definition->GetRootChannel();
  if (root >= 0 && static_cast<std::uint32_t>(root) < count) {
    QyMatrix44 fromRoot = QyMatrix44::Multiply(inverseBind[root], model[root]);
    fromRoot.InverseAffine();
    matrix = QyMatrix44::Multiply(matrix, fromRoot);
  }
  return matrix;
}

// --- Drawing -------------------------------------------------------------------------------------

void QySgEntityNode::Render() {
  QyResEntityBase* resource = GetResource();
  if (!resource) return;
  if (auto* streams = dynamic_cast<QyRenderStreamOverride*>(GetRenderParams().m_pStreamOverride.Get()))
    streams->ResetCursor();
  if (const QyFrameWindows* windows = QyFrameWindows::Find()) {
    const QyRecordingWindow* window = windows->GetRecordingWindow();
    if (window && (window->GetWindowFlags() & QY_WINDOWWORD_REFLECTION) != 0 &&
        (resource->GetResourceFlags() & QY_RESENTITY_REFLECTION_RENDER) == 0) {
      return;
    }
  }
  // The node render step: the shared draw matrices, then the definition's
  // Render, which is the resource's. The transform node's face-camera turn
  // is not part of an entity's drawing.
  QySgNode::Render();  // NOLINT(bugprone-parent-virtual-call)
}

void QySgEntityNode::Update() {
  const QyResEntityBase* resource = GetResource();
  QyShadowSink* shadows = QyShadowSink::Find();
  if (!resource || !shadows) return;
  const std::uint32_t flags = resource->GetResourceFlags();
  if (flags & QY_RESENTITY_SHADOW_MATRIX) shadows->SetEntityWorldMatrix(GetWorldMatrixForWrite());
  if (flags & QY_RESENTITY_SHADOW_CAST) shadows->AddCaster(this);
}

int QySgEntityNode::GetBounds(QyBounds& bounds) {
  const QyResEntityBase* resource = GetResource();
  if (!resource) return 0;
  // The animator's matrices may leave the matrix unwritten: it starts as
  // the node's own.
  QyMatrix44 matrix = GetLocalMatrix();
  if (const QySgAnimatorNode* animator = GetAnimatorNode()) {
    if (resource->IsSkinned()) {
      animator->GetRootWorldMatrix(matrix);
    } else if (const std::int32_t channel = GetDrawChannel(); channel != -1) {
      animator->GetChannelWorldMatrix(channel, matrix);
    }
  }
  bounds = resource->GetBounds();
  bounds.Transform(matrix);
  return 1;
}

int QySgEntityNode::ContainsPoint(const QyVector3& point) {
  QyBounds bounds;
  return GetBounds(bounds) && bounds.Contains(point) ? 1 : 0;
}

// --- Lights --------------------------------------------------------------------------------------

std::uint32_t QySgEntityNode::CopyLightsToSection(QyDeferredSection& section) const {
  const QyRenderParams& own = GetRenderParams();
  QySectionRenderParams& target = section.m_RenderParams;
  target.m_vAmbientColour = own.m_vAmbientColour;
  QyShadowLightRecord* records = target.LightRecords();
  // A section with no light records of its own takes none.
  const std::uint32_t held = records ? own.GetValidLightCount() : 0;
  // Grouped by type: directional, point, spot, radial, each in held order.
  static constexpr std::uint32_t kTypeOrder[4] = {QY_LIGHTTYPE_DIRECTIONAL, QY_LIGHTTYPE_POINT,
                                                  QY_LIGHTTYPE_SPOT, QY_LIGHTTYPE_RADIAL};
  std::uint32_t copied = 0;
  std::uint32_t counts = 0;
  for (std::uint32_t t = 0; t < 4; ++t) {
    std::uint32_t ofType = 0;
    for (std::uint32_t i = 0; i < held; ++i) {
      if (own.m_aLights[i].m_uiType != kTypeOrder[t]) continue;
      records[copied++] = own.m_aLights[i];
      ++ofType;
    }
    counts |= ofType << (4 * t);
  }
  target.m_uiLightCounts = counts | (copied << 16);
  return copied;
}

void QySgEntityNode::UpdateRuntimeLights() {
  QyRenderParams& params = GetRenderParams();
  const QyLightManager* lights = QyLightManager::Find();
  std::uint32_t held = params.GetValidLightCount();
  const std::uint32_t heldBefore = held;
  QyShadowLightRecord* records = params.m_aLights;

  // 1. The fade step: half a second for a whole fade; a paused clock ends
  //    every fade at once.
  float step = QyGetSceneDelta() / 0.5f;
  if (step < 0.001f) step = 1.0f;

  // 2. The ambient colour follows the selection's sum (a long frame reaches
  //    it rather than passing it).
  const QyVector4 ambient = lights ? lights->GetAmbientAccumulator() : QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
  const float ambientStep = std::min(step, 1.0f);
  QyVector4& own = params.m_vAmbientColour;
  own = QyVector4(own.x + (ambient.x - own.x) * ambientStep, own.y + (ambient.y - own.y) * ambientStep,
                  own.z + (ambient.z - own.z) * ambientStep, own.w + (ambient.w - own.w) * ambientStep);

  const bool selecting = lights && lights->GetSelectionFlag() != 0;
  const QyShadowLightRecord* output = lights ? lights->GetSelection() : nullptr;
  const std::uint32_t outputCount =
      lights ? std::min(lights->GetSelectionCount(), +QyLightManager::MAX_CANDIDATES) : 0;
  // The output record of a light that is visible in the selection, or null.
  const auto visibleOutput = [&](const void* light) -> const QyShadowLightRecord* {
    for (std::uint32_t k = 0; k < outputCount; ++k) {
      if (output[k].m_pLight == light && output[k].m_uiVisible != 0) return &output[k];
    }
    return nullptr;
  };

  // 3. New lights join while fewer than three are held.
  bool changed = false;
  if (selecting) {
    for (std::uint32_t k = 0; k < outputCount && held < QyRenderParams::MAX_VALID_LIGHTS; ++k) {
      const QyShadowLightRecord& chosen = output[k];
      if (chosen.m_uiVisible == 0) continue;
      bool known = false;
      for (std::uint32_t i = 0; i < held && !known; ++i) known = records[i].m_pLight == chosen.m_pLight;
      if (known) continue;
      QyShadowLightRecord& added = records[held++];
      added = chosen;
      added.m_vLightColour = chosen.m_vColour;
      added.m_vColour = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
      // A light joining lights already held fades in, unless it is instant.
      added.m_fWeight = heldBefore != 0 && chosen.m_uiInstant == 0 ? 0.0f : 1.0f;
      changed = true;
    }
  }

  // 4. Fade every record in or out; a record below weight 0 goes.
  for (std::uint32_t i = 0; i < held;) {
    QyShadowLightRecord& record = records[i];
    const QyShadowLightRecord* chosen = selecting ? visibleOutput(record.m_pLight) : nullptr;
    const float direction = !selecting || chosen ? 1.0f : -1.0f;
    record.m_fFadeDirection = direction;
    record.m_fWeight = std::min(record.m_fWeight + step * direction, 1.0f);
    if (direction < 0.0f && record.m_uiInstant != 0) record.m_fWeight = -1.0f;
    if (record.m_fWeight < 0.0f) {
      record = records[--held];
      changed = true;
      continue;
    }
    if (chosen) {
      const float weight = record.m_fWeight;
      record = *chosen;
      record.m_vLightColour = chosen->m_vColour;
      record.m_fWeight = weight;
      record.m_fFadeDirection = direction;
    }
    const QyVector4& full = record.m_vLightColour;
    const float weight = record.m_fWeight;
    record.m_vColour = QyVector4(full.x * weight, full.y * weight, full.z * weight, full.w * weight);
    ++i;
  }

  // 5. Strongest first after a change.
  if (changed) {
    std::stable_sort(records, records + held, [](const QyShadowLightRecord& a, const QyShadowLightRecord& b) {
      return a.m_fStrength > b.m_fStrength;
    });
  }
  params.m_uiLightCounts = (params.m_uiLightCounts & ~0xF0000u) | (held << 16);
}

// --- Debugging -----------------------------------------------------------------------------------

QyString QySgEntityNode::GetDebugText() {
  QyString text("QySgEntityNode:\n");
  const QyDefNode* definition = GetDefinition();
  const QyResEntityBase* resource = GetResource();
  if (!definition) {
    text.Append("Missing Def!:");
    return text;
  }
  if (!resource) {
    text.Append("Missing Res!:");
    return text;
  }
  const std::uint32_t base = GetBaseFlags();
  const std::uint32_t flags = resource->GetResourceFlags();
  const QyDefEntityNode* entity = GetEntityDefinition();
  if (!entity || (entity->GetEntityFlags() & QY_ENTITYFLAG_NO_RAYCAST_LIGHT) == 0)
    text.Append("RayCastLight");
  if (base & QY_BASEFLAG_RUNTIMELIGHT) text.Append(",RunTimeLight");
  if (base & QY_BASEFLAG_PRELIT) text.Append(",PreLit");
  if (flags & QY_RESENTITY_SHADOW_CAST) text.Append(",ProjectedShadowCast");
  if (flags & QY_RESENTITY_SHADOW_RECEIVE) text.Append(",ProjectedShadowRecieve");
  if (flags & QY_RESENTITY_PROJECTOR_RECEIVE) text.Append(",ProjectorRecieve");
  if (flags & QY_RESENTITY_REFLECTION_RENDER) text.Append(",ReflectionRender");
  if (flags & QY_RESENTITY_RENDER_TARGET_RENDER) text.Append(",RenderTargetRender");
  if (base & QY_BASEFLAG_RUNTIMELIGHT) {
    text.Append("\nInfluencing Lights Total:");
    text.AppendInt(static_cast<int>(HeldLightRecords(GetRenderParams())));
  }
  return text;
}

void QySgEntityNode::DebugRender() {
  if ((GetBaseFlags() & QY_BASEFLAG_ENABLED) == 0) return;
  const QyMatrix44& world = GetWorldMatrix();
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    const char* name = GetName();
    if (name) {
      for (const char* p = name; *p; ++p) {
        if (*p == '|' || *p == '\\' || *p == '/') name = p + 1;
      }
    }
    const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
    char label[512];
    std::snprintf(label, sizeof label, "(%s), %2.2f, %2.2f, %2.2f", name ? name : "NoName",
                  static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z));
    overlay->DrawText3D(kEntityLabelColour, position, 0, label);
  }
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (debug) debug->DrawAxes(world, kEntityAxisLength, 0, QyRGBA(kEntityLabelColour));

  QyDefNode* definition = GetDefinition();
  QyResEntityBase* resource = GetResource();
  if (!resource) return;
  // A line from the mesh's centre to each light the node holds: white when
  // the entity takes no ray-cast visibility, else green for a light found
  // visible and red for a hidden one.
  const QyRenderParams& params = GetRenderParams();
  if (debug && params.GetValidLightCount() != 0) {
    const QyBounds& bounds = resource->GetBounds();
    const QyVector3 sum = bounds.GetWorldMin() + bounds.GetWorldMax();
    const QyVector3 centre(sum.x * 0.5f, sum.y * 0.5f, sum.z * 0.5f);
    const QyDefEntityNode* entity = GetEntityDefinition();
    const bool rayCast = !entity || (entity->GetEntityFlags() & QY_ENTITYFLAG_NO_RAYCAST_LIGHT) == 0;
    for (std::uint32_t i = 0; i < params.GetValidLightCount(); ++i) {
      const QyShadowLightRecord& light = params.m_aLights[i];
      const std::uint32_t colour = !rayCast                 ? kLightLineWhite
                                   : light.m_uiVisible != 0 ? kLightLineGreen
                                                            : kLightLineRed;
      debug->DrawLine(centre, light.m_vWorldPosition, QyRGBA(colour));
    }
  }
  // The resource refreshes its draw nodes' world boxes for this node.
  QySharedRenderState& state = QyFrameState::GetRenderState();
  QySgNode* const previousNode = state.m_pCurrentNode;
  const QyMatrix44 previousWorld = state.m_mWorld;
  QySgNode* const previousInstance = definition->GetCurrentInstance();
  state.m_pCurrentNode = this;
  state.m_mWorld = world;
  definition->SetCurrentInstance(this);
  resource->DebugRender();
  definition->SetCurrentInstance(previousInstance);
  state.m_mWorld = previousWorld;
  state.m_pCurrentNode = previousNode;
}
