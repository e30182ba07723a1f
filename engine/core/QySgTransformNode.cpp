#include "engine/core/QySgTransformNode.h"

#include <cstdio>

#include "engine/common/QyMatrixParts.h"
#include "engine/core/QyAnimatorChannels.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"

namespace {

// Second flag word bit that a recomputed world matrix clears.
constexpr std::uint32_t kSecondFlagWorldStale = 0x80000000;

// Base flag of the scene-state object that stops camera facing.
constexpr std::uint32_t kSceneStateNoFaceCamera = 0x20000;

// Length of the axes of the debug drawing.
constexpr float kDebugAxisLength = 0.2f;
// The debug label's colour: bytes 0x7F, 0x5F, 0x5F, 0x4F.
constexpr std::uint32_t kDebugLabelColour = 0x4F5F5F7F;

void SetRow(QyMatrix44& m, int row, const QyVector3& v) {
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}

}  // namespace

QySgTransformNode::QySgTransformNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgTransformNode::~QySgTransformNode() {
  if (IsFromFile()) QyForgetLink(m_ptrAnimator);
}

QY_DEFINE_UNMANAGED_CLASS(QySgTransformNode, QySgNode, "QSTn", 516)

void QySgTransformNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddMatrix("m_LocalToWorld", &m_LocalToWorld);
  attributes->AddValue("m_iAnimatorControlChannelIndex", QY_DATATYPE_U32_B, &m_iAnimatorControlChannelIndex);
  attributes->AddValue("FaceCameraOverride", QY_DATATYPE_U32_B, &m_uiFaceCamera);
}

// --- Matrices ----------------------------------------------------------------------------------

QyMatrix44* QySgTransformNode::GetLocalMatrixForWrite() {
  m_uiTransformFlags |= QY_TRANSFORMFLAG_CHANGED;
  return &m_LocalToWorld;
}

const QyMatrix44& QySgTransformNode::GetWorldMatrix() const {
  return m_aWorld[QyFrameState::GetUpdateBufferIndex() & 1];
}

QyMatrix44* QySgTransformNode::GetWorldMatrixForWrite() {
  m_uiTransformFlags |= QY_TRANSFORMFLAG_CHANGED;
  return &m_aWorld[QyFrameState::GetUpdateBufferIndex() & 1];
}

const QyMatrix44& QySgTransformNode::GetDrawWorldMatrix() const {
  return m_aWorld[QyGetFrameBufferIndex() & 1];
}

QyMatrix44* QySgTransformNode::GetDrawWorldMatrixForWrite() {
  m_uiTransformFlags |= QY_TRANSFORMFLAG_CHANGED;
  return &m_aWorld[QyGetFrameBufferIndex() & 1];
}

void QySgTransformNode::SyncWorldMatrix() {
  const std::uint32_t update = QyFrameState::GetUpdateBufferIndex() & 1;
  const std::uint32_t draw = QyFrameState::GetDrawBufferIndex() & 1;
  if (update != draw) m_aWorld[draw] = m_aWorld[update];
}

// --- World matrix ---------------------------------------------------------------------------------
// Let i be the update buffer.
// 1. Mark the node changed; clear bit 31 of the second flag word.
// 2. A node with a channel but no animator looks for the nearest animator
//    among its ancestors.
// 3. With an animator and a channel: the animated path (below); the parent's
//    matrix is not used.
// 4. Otherwise: local x the world matrix of the nearest ancestor with a
//    transform; local alone without one.
// 5. Centre tracking.

void QySgTransformNode::UpdateWorldMatrix() {
  const std::uint32_t buffer = QyFrameState::GetUpdateBufferIndex() & 1;
  m_uiTransformFlags |= QY_TRANSFORMFLAG_CHANGED;
  SetSecondFlags(GetSecondFlags() & ~kSecondFlagWorldStale);

  if (m_iAnimatorControlChannelIndex != -1 && !m_ptrAnimator) {
    for (QySgNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
      if (ancestor->GetAnimatorChannels()) {
        m_ptrAnimator.Reset(ancestor);
        break;
      }
    }
  }

  if (m_ptrAnimator && m_iAnimatorControlChannelIndex != -1) {
    UpdateFromAnimator(buffer);
  } else {
    QySgNode* ancestor = GetParent();
    while (ancestor && !ancestor->GetTransformNode()) ancestor = ancestor->GetParent();
    m_aWorld[buffer] =
        ancestor ? QyMatrix44::Multiply(m_LocalToWorld, ancestor->GetWorldMatrix()) : m_LocalToWorld;
  }

  TrackCentre();
}

// The animated path for buffer i. A channel index outside the animator's
// channels (a negative one other than -1 included) reads nothing: the shown
// bit and the world matrix keep their values.
// 1. Shown bit (0x200) = word 16 of the channel's state is 0.
// 2. For a transform channel of an animator whose arrays exist: world =
//    local x the channel's model-space matrix, then x the animator's parent's
//    world matrix when it has a parent; a channel flagged as turned half a
//    turn about y has its x and z rows negated. Otherwise the world matrix
//    keeps its value.
void QySgTransformNode::UpdateFromAnimator(std::uint32_t buffer) {
  auto* node = dynamic_cast<QySgNode*>(m_ptrAnimator.Get());
  QyAnimatorChannels* animator = node ? node->GetAnimatorChannels() : nullptr;
  if (!animator) return;
  const std::int32_t channel = m_iAnimatorControlChannelIndex;
  if (channel < 0 || static_cast<std::uint32_t>(channel) >= animator->GetChannelCount()) return;

  std::uint32_t hidden = 0;
  if (animator->ReadChannelHiddenWord(buffer, static_cast<std::uint32_t>(channel), hidden)) {
    const std::uint32_t flags = GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_SHOWN);
    SetBaseFlags(hidden == 0 ? flags | QY_BASEFLAG_SHOWN : flags);
  }
  const QyMatrix44* matrices = animator->GetChannelMatrices(buffer);
  if (!matrices || static_cast<std::uint32_t>(channel) >= animator->GetTransformCount()) return;
  QyMatrix44& world = m_aWorld[buffer];
  world = QyMatrix44::Multiply(m_LocalToWorld, matrices[channel]);
  if (const QySgNode* placement = node->GetParent()) {
    world = QyMatrix44::Multiply(world, placement->GetWorldMatrix());
  }
  if (animator->IsChannelHalfTurn(static_cast<std::uint32_t>(channel))) {
    SetRow(world, 0, -QyMatrixRow(world, 0));
    SetRow(world, 2, -QyMatrixRow(world, 2));
  }
}

void QySgTransformNode::TrackCentre() {
  const QyClockManager* clock = QyClockManager::Find();
  const std::uint32_t frame = clock ? clock->GetFrameCount() : 0;
  if (m_uiCentreFrame == frame) return;
  QyBounds bounds;
  if (!GetBounds(bounds)) return;
  const QyVector3 centre = QyVector3::Scale(0.5f, bounds.GetWorldMin() + bounds.GetWorldMax());
  m_vCentreDelta = centre - m_vCentre;
  m_vCentre = centre;
  m_uiCentreFrame = frame;
}

// --- Bounds ----------------------------------------------------------------------------------------

int QySgTransformNode::GetBounds(QyBounds& bounds) {
  bounds.AddPoint(QyVector3(0.5f, 0.5f, 0.5f));
  bounds.AddPoint(QyVector3(-0.5f, -0.5f, -0.5f));
  bounds.Transform(GetWorldMatrix());
  return 1;
}

int QySgTransformNode::IsInCameraView() {
  return IsInView(QyFrameState::GetCurrentCameraView());
}

int QySgTransformNode::IsInView(const QyCameraView* camera) {
  QyBounds bounds;
  if (!GetBounds(bounds) || !camera) return 1;
  return bounds.IsInFrustum(camera->GetFrustum());
}

// --- Life cycle ---------------------------------------------------------------------------------------

void QySgTransformNode::OnRelease() {
  m_ptrAnimator.Release();
  QySgNode::OnRelease();
}

int QySgTransformNode::Reset() {
  QySgNode::Reset();
  m_LocalToWorld = m_SavedLocal;
  UpdateWorldMatrix();
  SyncWorldMatrix();
  return 1;
}

int QySgTransformNode::CommitTransform() {
  m_SavedLocal = m_LocalToWorld;
  return 1;
}

// --- Drawing ----------------------------------------------------------------------------------------------

// Face camera, in the parent's space:
// 1. K = the camera's world matrix x the inverse of the parent's world matrix.
// 2. d = K's translation - the local translation, normalised when longer
//    than 1e-7 (a camera at the node's own position leaves it zero).
// 3. u = K's y row; x = u x d; y = d x x (neither normalised).
// 4. Local rows x, y, z = x, y, d; the translation row and the fourth column
//    stay.
void QySgTransformNode::Render() {
  if (m_uiFaceCamera == 0) return;
  const QyNodeBase* sceneState = QyFrameState::GetSceneState();
  if (!sceneState || (sceneState->GetBaseFlags() & kSceneStateNoFaceCamera)) return;
  const QySgTransformNode* camera = QyFrameState::GetCurrentCamera();
  if (!camera) return;

  QyMatrix44 parentInverse;
  if (const QySgNode* parent = GetParent()) parentInverse = parent->GetWorldMatrix();
  parentInverse.InverseAffine();
  const QyMatrix44 k = QyMatrix44::Multiply(camera->GetWorldMatrix(), parentInverse);

  QyVector3 d = QyMatrixRow(k, 3) - QyMatrixRow(m_LocalToWorld, 3);
  d.Normalise();
  const QyVector3 x = QyVector3::Cross(QyMatrixRow(k, 1), d);
  const QyVector3 y = QyVector3::Cross(d, x);
  QyMatrix44& local = *GetLocalMatrixForWrite();
  SetRow(local, 0, x);
  SetRow(local, 1, y);
  SetRow(local, 2, d);
}

void QySgTransformNode::DebugRender() {
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    // "(class:name), x, y, z" at the world position; the name without its
    // folders.
    const QyClassDesc* desc = GetClassDesc();
    const char* className = desc ? desc->GetName().GetText() : "";
    const char* name = GetName();
    if (name) {
      for (const char* p = name; *p; ++p) {
        if (*p == '|' || *p == '\\' || *p == '/') name = p + 1;
      }
    }
    const QyMatrix44& world = GetWorldMatrix();
    const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
    char label[512];
    std::snprintf(label, sizeof label, "(%s:%s), %2.2f, %2.2f, %2.2f", className, name ? name : "NoName",
                  static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z));
    overlay->DrawText3D(kDebugLabelColour, position, 0, label);
  }
  if (QyDebugDraw* debug = QyDebugDraw::Find()) {
    debug->DrawAxes(GetWorldMatrix(), kDebugAxisLength, 1, QyRGBA(0));
  }
  if (QyDefNode* definition = GetDefinition()) {
    const QyNodePtr hold(definition);
    definition->SetCurrentInstance(this);
    definition->DebugRender();
    definition->SetCurrentInstance(nullptr);
    definition->DebugRender();
  }
}
