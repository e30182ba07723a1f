/*
 * Turns per-channel animation states into a skeleton pose and serves it to readers in model space
 * and world space. On each update the transform states of the update copy are cleared, the streams
 * below the node write new ones, and Update chains them from parent to child into matrices.
 * Readers take the copy of the frame being drawn, so the two copies keep writing and reading
 * apart. AllocateArrays must have sized the arrays to the definition's transform count; otherwise
 * Update and the world matrix getters refuse to work.
 */
#include "engine/scene/QySgAnimatorNode.h"

#include <cstdio>
#include <cstring>

#include "engine/common/QyRGBA.h"
#include "engine/common/QyRand.h"
#include "engine/common/QyString.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"

namespace {

// Translation sits in row 3, so vectors are rows and a product applies its left factor first:
// child times parent.
QyVector3 Position(const QyMatrix44& m) {
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

// The random lift of the debug labels, so that labels of equal places do not
// cover each other.
float Lift() {
  // The largest lift is 999 / 100000 = 0.00999 units, small enough to keep a label at its channel.
  return static_cast<float>(QyRand() % 1000) / 100000.0f;
}

}  // namespace

QySgAnimatorNode::QySgAnimatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAnimatorNode, QySgNode, "QAMS", 296, QyAnimationManager::Find())

void QySgAnimatorNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_ANIMATOR_ICON, QY_ANIMATOR_ICON);
}

// Accepts deformer channels as well, since their states follow the transform ones in the same
// array. On false, hidden keeps the caller's value.
bool QySgAnimatorNode::ReadChannelHiddenWord(std::uint32_t copy, std::uint32_t channel,
                                             std::uint32_t& hidden) {
  const QyAnimChannelState* states = GetChannelStates(copy);
  if (!states || channel >= GetChannelCount()) return false;
  hidden = states[channel].GetWord(16);
  return true;
}

// Bounds the channel by the definition's own list, not by the arrays, so it answers before
// AllocateArrays has run.
bool QySgAnimatorNode::IsChannelHalfTurn(std::uint32_t channel) const {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  return definition && channel < definition->GetChannelInfos().size() &&
         (definition->GetChannelInfos()[channel].m_uiFlags & QY_ANIMCHANNEL_HALF_TURN);
}

// Null covers both no definition and a definition of another type, so callers need a single test.
QyDefAnimatorNode* QySgAnimatorNode::GetAnimatorDefinition() const {
  return dynamic_cast<QyDefAnimatorNode*>(GetDefinition());
}

// The counts drop to zero together with the arrays, so the accessors return null and a later
// AllocateArrays with real counts sizes everything again.
void QySgAnimatorNode::OnRelease() {
  for (int copy = 0; copy < 2; ++copy) {
    m_aStates[copy] = {};
    m_aModelStates[copy] = {};
    m_aModelMatrices[copy] = {};
    m_aLocalMatrices[copy] = {};
  }
  m_aOverrides = {};
  m_uiTransformCount = 0;
  m_uiDeformerCount = 0;
  QySgNode::OnRelease();
}

void QySgAnimatorNode::AllocateArrays(std::uint32_t transformCount, std::uint32_t deformerCount) {
  // Returning early keeps the current pose and the pointers already handed out by the accessors; a
  // resize may invalidate those pointers.
  if (transformCount == m_uiTransformCount && deformerCount == m_uiDeformerCount && !m_aStates[0].empty())
    return;
  m_uiTransformCount = transformCount;
  m_uiDeformerCount = deformerCount;
  // Transform states come first, deformer states after them. With 30 transform and 4 deformer
  // channels there are 34 states, deformers at 30 to 33, but only 30 matrices per copy.
  const std::size_t all = static_cast<std::size_t>(transformCount) + deformerCount;
  for (int copy = 0; copy < 2; ++copy) {
    m_aStates[copy].assign(all, QyAnimChannelState());
    m_aModelStates[copy].assign(transformCount, QyAnimChannelState());
    m_aModelMatrices[copy].assign(transformCount, QyMatrix44());
    m_aLocalMatrices[copy].assign(transformCount, QyMatrix44());
  }
  m_aOverrides.assign(transformCount, QyAnimChannelOverride());
  m_uiDirty = 0;
}

// A non-null binds must hold at least m_uiTransformCount matrices. The model-space states are left
// as they are.
void QySgAnimatorNode::ResetPose(const QyMatrix44* binds) {
  for (int copy = 0; copy < 2; ++copy) {
    // Filling in place keeps the array sizes, so pointers from the accessors stay valid.
    std::fill(m_aStates[copy].begin(), m_aStates[copy].end(), QyAnimChannelState());
    for (std::uint32_t b = 0; b < m_uiTransformCount; ++b) {
      const QyMatrix44 bind = binds ? binds[b] : QyMatrix44();
      m_aModelMatrices[copy][b] = bind;
      m_aLocalMatrices[copy][b] = bind;
    }
  }
  std::fill(m_aOverrides.begin(), m_aOverrides.end(), QyAnimChannelOverride());
}

int QySgAnimatorNode::Reset() {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  if (!definition) return 0;
  // The smaller count guards both sides when the definition and the arrays differ: with 40 bind
  // matrices and room for 30, only 30 are copied.
  const std::uint32_t count = std::min(definition->GetTransformCount(), m_uiTransformCount);
  for (int copy = 0; copy < 2; ++copy) {
    for (std::uint32_t b = 0; b < count; ++b) m_aModelMatrices[copy][b] = definition->GetBindMatrices()[b];
  }
  QySgNode::Reset();
  return 1;
}

// --- The frame ---------------------------------------------------------------------------------

bool QySgAnimatorNode::BeginFrame() {
  if (!GetAnimatorDefinition()) return false;
  std::vector<QyAnimChannelState>& states = m_aStates[QyFrameState::GetUpdateBufferIndex() & 1];
  // Clearing drops the written flag, which is how Update tells this frame's channels from old
  // ones. Only the leading transform states are cleared; deformer states behind them keep their
  // values.
  if (!states.empty())
    std::memset(static_cast<void*>(states.data()), 0, sizeof(QyAnimChannelState) * m_uiTransformCount);
  return true;
}

void QySgAnimatorNode::UpdateNode(std::uint32_t mask) {
  // The clearing has to come before the walk of the subtree, because the streams write their
  // states during that walk and a later clear would discard them.
  if (BeginFrame()) QySgNode::UpdateNode(mask);
}

void QySgAnimatorNode::UpdateNodeOfClass(std::uint32_t mask, QySgNodeValidateBase* filter,
                                         std::uint32_t classTag) {
  if (BeginFrame()) QySgNode::UpdateNodeOfClass(mask, filter, classTag);
}

void QySgAnimatorNode::Update() {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  const std::uint32_t count = m_uiTransformCount;
  // Equal counts are what allows one index to be used for both the definition's channel infos and
  // this node's arrays below.
  if (!definition || count == 0 || definition->GetTransformCount() != count) return;
  const QyAnimChannelInfo* infos = definition->GetChannelInfos().data();

  const std::uint32_t f = QyFrameState::GetUpdateBufferIndex() & 1;
  QyAnimChannelState* S = m_aStates[f].data();
  QyMatrix44* L = m_aLocalMatrices[f].data();
  QyMatrix44* M = m_aModelMatrices[f].data();
  QyAnimChannelState* P = m_aModelStates[f].data();

  // Channel 0 has neither parent nor override.
  if (S[0].m_uiFlags & QY_ANIMSTATE_WRITTEN) {
    L[0] = S[0].ToMatrix();
    P[0] = S[0];
    M[0] = L[0];
  }

  // Channel 0 is not counted, so a frame that writes channel 0 alone takes the idle path below.
  std::uint32_t written = 0;
  for (std::uint32_t b = 1; b < count; ++b) {
    // A channel not written this frame keeps the matrix already in this copy, and its written
    // children are chained onto that matrix.
    if ((S[b].m_uiFlags & QY_ANIMSTATE_WRITTEN) == 0) continue;
    ++written;
    L[b] = S[b].ToMatrix();
    // The skeleton's parents precede their children (checked when it was set).
    const std::int32_t parent = infos[b].m_iParent;
    // Parents have lower indices, so M[parent] is already final for this frame. For example, a
    // local translation of (1,0,0) under an unrotated, unscaled parent at (0,2,0) gives (1,2,0).
    const QyMatrix44 t = parent < 0 ? L[b] : QyMatrix44::Multiply(L[b], M[parent]);
    const QyAnimChannelOverride& o = m_aOverrides[b];
    if (!o.IsActive()) {
      M[b] = t;
      continue;
    }
    QyAnimChannelState& p = P[b];
    // The matrix is split into scale, rotation and translation so that each part can be blended by
    // its own weight. The blend happens in model space, and since children multiply by the
    // resulting M[b], they follow the override.
    p = QyAnimChannelState::FromMatrix(t);
    for (int i = 0; i < 3; ++i) {
      // Weight 0 keeps the animated value and weight 1 takes the override. An animated scale of 1
      // with an override of 3 at weight 0.25 gives 1 + 0.25 * 2 = 1.5.
      p.m_afScale[i] += o.m_fScaleWeight * (o.m_State.m_afScale[i] - p.m_afScale[i]);
      p.m_afTranslation[i] += o.m_fTranslationWeight * (o.m_State.m_afTranslation[i] - p.m_afTranslation[i]);
    }
    p.m_qRotation.Slerp(o.m_State.m_qRotation, o.m_fRotationWeight);
    M[b] = p.ToMatrix();
  }

  if (written > 0) {
    m_uiDirty = 1;
    return;
  }
  if (m_uiDirty) {
    // The first idle frame carries the last pose into this copy, once.
    m_uiDirty = 0;
    // Without this copy the two buffers would hold poses of different frames, and a halted
    // animation would flicker between them. If the last pose went into copy 0 and the idle frame
    // updates copy 1, copy 1 receives it and both then agree. With equal indices there is nothing
    // to carry over.
    const std::uint32_t r = QyGetFrameBufferIndex() & 1;
    if (r != f) {
      m_aModelMatrices[f] = m_aModelMatrices[r];
      std::copy(m_aModelStates[r].begin(), m_aModelStates[r].end(), m_aModelStates[f].begin());
    }
  }
}

// Built from local matrices alone, so overrides, which Update applies only to the model-space
// matrices, do not show in the result.
void QySgAnimatorNode::GetChannelMatrix(std::int32_t channel, QyMatrix44& out) const {
  out = QyMatrix44();
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  if (!GetFirstChild() || !definition || channel < 0 ||
      static_cast<std::uint32_t>(channel) >= m_uiTransformCount ||
      definition->GetTransformCount() != m_uiTransformCount) {
    return;
  }
  const std::vector<QyMatrix44>& local = m_aLocalMatrices[QyGetFrameBufferIndex() & 1];
  const QyAnimChannelInfo* infos = definition->GetChannelInfos().data();
  // For channel 5 with parent 2 and grandparent 0 the loop yields local[5] x local[2] x local[0].
  out = local[channel];
  // Parents precede their children, so the chain ends.
  for (std::int32_t parent = infos[channel].m_iParent; parent >= 0; parent = infos[parent].m_iParent) {
    out = QyMatrix44::Multiply(out, local[parent]);
  }
}

// --- World matrices of channels ---------------------------------------------------------------------

namespace {

// The inverse bind matrix times the model-space matrix of the read copy for
// a transform channel; false when the animator has no such data.
bool SkinMatrix(const QyDefAnimatorNode* definition, const std::vector<QyMatrix44>& model,
                std::uint32_t transformCount, std::int32_t channel, QyMatrix44& out) {
  if (!definition || channel < 0 || static_cast<std::uint32_t>(channel) >= transformCount ||
      model.size() != transformCount || definition->GetTransformCount() != transformCount) {
    return false;
  }
  // The inverse bind matrix goes on the left so that it acts first: it takes a mesh point into the
  // channel's space, then the model matrix places it in the current pose.
  out = QyMatrix44::Multiply(definition->GetInverseBindMatrices()[channel], model[channel]);
  return true;
}

}  // namespace

// A result of 0 does not tell whether out was written: it stays untouched without animation data,
// yet receives a fallback matrix when only the parent or the root channel is absent.
int QySgAnimatorNode::GetRootWorldMatrix(QyMatrix44& out) const {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  const std::vector<QyMatrix44>& model = m_aModelMatrices[QyGetFrameBufferIndex() & 1];
  if (!definition || model.empty() || definition->GetTransformCount() != m_uiTransformCount) return 0;
  const std::int32_t root = definition->GetRootChannel();
  QyMatrix44 skin;
  // Counts were checked above, so this fails only when the root index is negative or beyond the
  // transform channels.
  const bool hasRoot = SkinMatrix(definition, model, m_uiTransformCount, root, skin);
  const QySgNode* target = GetParent();
  if (!target) {
    out = hasRoot ? skin : QyMatrix44();
    return 0;
  }
  if (!hasRoot) {
    out = target->GetWorldMatrix();
    return 0;
  }
  out = QyMatrix44::Multiply(skin, target->GetWorldMatrix());
  return 1;
}

// Unlike GetRootWorldMatrix, every path writes out, so a caller may use it without testing the
// result.
int QySgAnimatorNode::GetChannelWorldMatrix(std::int32_t channel, QyMatrix44& out) const {
  const std::vector<QyMatrix44>& model = m_aModelMatrices[QyGetFrameBufferIndex() & 1];
  QyMatrix44 skin;
  const QySgNode* target = GetParent();
  if (!target || !SkinMatrix(GetAnimatorDefinition(), model, m_uiTransformCount, channel, skin)) {
    out = QyMatrix44();
    return 0;
  }
  out = QyMatrix44::Multiply(skin, target->GetWorldMatrix());
  return 1;
}

// --- Debug drawing -----------------------------------------------------------------------------------

void QySgAnimatorNode::DebugRender() {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  const std::uint32_t r = QyGetFrameBufferIndex() & 1;
  if (!definition || m_aModelMatrices[r].empty() || definition->GetTransformCount() != m_uiTransformCount)
    return;
  const std::vector<QyMatrix44>& model = m_aModelMatrices[r];
  QyDebugDraw* debug = QyDebugDraw::Find();
  QyDebugTextTarget* overlay = QyDebugTextTarget::Find();
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
    const QyNodePtr material = materials->AllocTempMaterial();
    if (auto* node = dynamic_cast<QyDefMaterialNode*>(material.Get())) node->SetRenderStateWord(0x863C49);
  }
  const char* name = GetName() ? GetName() : "NoName";
  const std::uint32_t hash = QyString(name).Hash8();
  // Seeding from the name restarts the random sequence on each call, so a label gets the same lift
  // every frame instead of jittering.
  QySRand(hash);

  const QySgNode* placement = GetParent();
  auto toWorld = [&](const QyMatrix44& m) {
    // Without a parent node the skeleton is drawn in model space, around the origin.
    return placement ? QyMatrix44::Multiply(m, placement->GetWorldMatrix()) : m;
  };
  char text[256];
  if (overlay) {
    std::snprintf(text, sizeof text, "Animator: \"%s\" (Hash:%d) Root| %i Channels.", name,
                  static_cast<int>(hash), static_cast<int>(m_uiTransformCount));
    QyVector3 at = Position(toWorld(model[0]));
    at.y += Lift();
    overlay->DrawText3D(0x3F707080, at, 0, text);
  }
  const std::vector<QyAnimChannelInfo>& infos = definition->GetChannelInfos();
  for (std::uint32_t b = 0; b < m_uiTransformCount; ++b) {
    const std::int32_t parent = infos[b].m_iParent;
    // Channels without parent get no axes, line or label here; channel 0 has its label from above.
    if (parent < 0) continue;
    const QyMatrix44 world = toWorld(model[b]);
    // Direct children of channel 0 get a colour of their own, and the marker flag overrides either
    // choice.
    std::uint32_t colour = parent == 0 ? 0x3FFF0000u : 0x3F007F00u;
    if (infos[b].m_uiFlags & QY_ANIMCHANNEL_MARKER) colour = 0x5F000F7Fu;
    if (debug) {
      debug->DrawAxes(world, 0.1f, 0, QyRGBA(0xFFFFFFFFu));
      debug->DrawLine(Position(world), Position(toWorld(model[parent])), QyRGBA(colour));
    }
    if (overlay) {
      // The second number is the last index, not the count: with 30 channels the final label reads
      // 29/29. Text beyond the buffer is cut off by snprintf.
      std::snprintf(text, sizeof text, "%d:(%d/%d) %s", static_cast<int>(hash), static_cast<int>(b),
                    static_cast<int>(m_uiTransformCount) - 1,
                    QyDefAnimatorNode::ShortName(definition->GetChannelName(b)));
      QyVector3 at = Position(world);
      at.y += Lift();
      overlay->DrawText3D(0x3FFFFFFF, at, 0, text);
    }
  }
}
