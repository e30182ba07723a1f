/*
 * Updates and draws particles that have a free orientation and may each carry a spawned scene
 * node. The alive update moves and spins the record, then copies its size, rotation, position and
 * colour into the node; Render draws the node if there is one and otherwise builds a quad from the
 * same rotation. The nodes are never children of the system, so the pool has to detach them
 * itself: Kill, Clear, Free and the destructor do so before the base class drops the records.
 */
#include "engine/particles/QyParticleContainerOrientated.h"

#include <utility>

#include "engine/core/QySgNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"

std::uint32_t QyParticleContainerOrientated::ms_uiOrientatedIndex = 0xFFFFFFFFu;

QyParticleContainerOrientated::QyParticleContainerOrientated() {
  ms_uiOrientatedIndex = GetContainerIndex();
}

QyParticleContainerOrientated::~QyParticleContainerOrientated() {
  DetachAll();
  // Only the object registered at the index resets it; another pool with the same container index
  // leaves it alone.
  if (GetRegistry() && ms_uiOrientatedIndex == GetContainerIndex() &&
      ms_uiOrientatedIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiOrientatedIndex] == this) {
    ms_uiOrientatedIndex = 0xFFFFFFFFu;
  }
}

void QyDetachSpawnedNode(QySgOrientatedParticle& record) {
  if (!record.m_ptrSpawned) return;
  // Held across the detaching, which may let the other references go.
  const QyNodePtr spawned = std::move(record.m_ptrSpawned);
  spawned->Detach();
}

namespace {

// The particle's colour channels / 128, through the system's colour
// multiplier, as the instance's colour multiplier.
void ColourSpawned(const QySgOrientatedParticle& record, const QySgParticleSystemNode& system) {
  // The cast gives null both for a record without an instance and for an instance that is not a
  // render node, so callers need no check.
  auto* render = dynamic_cast<QySgRenderNode*>(record.m_ptrSpawned.Get());
  if (!render) return;
  const std::uint32_t c = record.m_uiColour;
  const auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 128.0f; };
  const QyfRGBA& s = system.GetColourMul();
  render->GetRenderParams().m_ColourMul =
      QyVector4(channel(16) * s.r, channel(8) * s.g, channel(0) * s.b, channel(24) * s.a);
}

}  // namespace

void QyUpdateOrientatedParticleAlive(QySgOrientatedParticle& record, QySgParticleSystemNode& system) {
  QyUpdateBasicParticleAlive(record, system);
  const float dt = system.GetStep();
  const QyQuaternion& w = record.m_qAngularVelocity;
  // An all-zero quaternion means no spin; it is no rotation and cannot serve as a slerp target.
  if (w.x * w.x + w.y * w.y + w.z * w.z + w.w * w.w != 0.0f) {
    QyQuaternion q = QyQuaternion::Identity;
    // The angular velocity is the rotation reached at t = 1, and spin rate times step says how far
    // to go from identity: rate 2 with a step of 0.25 applies half of it.
    q.Slerp(w, record.m_fSpinRate * dt);
    q.Normalise();
    record.m_qOrientation.Multiply(q);
    // Repeated products drift from unit length through rounding, which would add scale to the
    // matrix made from the orientation.
    record.m_qOrientation.Normalise();
  }
  auto* spawned = static_cast<QySgNode*>(record.m_ptrSpawned.Get());
  if (!spawned) return;
  if (QyMatrix44* local = spawned->GetLocalMatrixForWrite()) {
    const QyMatrix44 q = record.m_qOrientation.ToMatrix44();
    const float size[3] = {record.m_vSize.x, record.m_vSize.y, record.m_vSize.z};
    *local = QyMatrix44();
    // Scaling whole rows applies the size along the particle's own axes before the rotation, with
    // the translation in row 3.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) local->m[row][column] = size[row] * q.m[row][column];
    }
    local->m[3][0] = record.m_vPosition.x;
    local->m[3][1] = record.m_vPosition.y;
    local->m[3][2] = record.m_vPosition.z;
  }
  // Parented only for its own update, so that the walk sees it under the
  // system; it never joins the system's children.
  const QyNodePtr hold(spawned);
  spawned->SetParent(&system);
  spawned->UpdateTree(0x101);
  spawned->SetParent(nullptr);
  // Reads the record's pointer afresh, so an instance that the update has dropped is simply
  // skipped.
  ColourSpawned(record, system);
}

void QyParticleContainerOrientated::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgOrientatedParticle& record) { QyUpdateOrientatedParticleAlive(record, *system); },
              [system](QySgOrientatedParticle& record) {
                // A dying particle's instance gets only its new colour here; its matrix stays as
                // the last alive update left it.
                QyUpdateBasicParticleDying(record, *system);
                ColourSpawned(record, *system);
              });
}

void QyParticleContainerOrientated::Render() {
  QyPrimManager* prims = QyPrimManager::Find();
  if (QyIsRenderToTextureWindow() || GetCount() == 0) return;
  QyParticleQuadOwner state;
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgOrientatedParticle& p = *GetLive(i);
    // Tested before the primitive manager and the draw flag, so those conditions apply to quads
    // only.
    if (p.m_ptrSpawned) {
      // Held: drawing an instance must not end it.
      const QyNodePtr spawned(p.m_ptrSpawned);
      spawned->Render();
      continue;
    }
    if (!prims || p.GetState() == QY_PARTICLE_REMOVE || !p.GetDrawFlag() || !p.m_pOwner) continue;
    if (p.m_pOwner != state.owner) {
      // Neighbouring particles of one owner share the state taken once. Clearing the owner first
      // keeps the previous one from matching after a refused Take.
      state.owner = nullptr;
      if (!state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner))) continue;
    }
    const QyMatrix44 q = p.m_qOrientation.ToMatrix44();
    // The size is a half extent: corners lie at the centre plus and minus r and u, so size 1 makes
    // a quad 2 units wide.
    const QyVector3 r = QyVector3::Scale(p.m_vSize.x, QyMatrixRow(q, 0));
    const QyVector3 u = QyVector3::Scale(p.m_vSize.y, QyMatrixRow(q, 1));
    const QyVector3& m = p.m_vPosition;
    const std::uint32_t colour = state.Colour(p.m_uiColour);
    const float* t = p.m_afTexRect;
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(state.material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, reservation, 3))
      continue;
    const QyVector3 v0 = m - r - u;
    const QyVector3 v1 = m + r - u;
    const QyVector3 v2 = m - r + u;
    const QyVector3 v3 = m + r + u;
    // The texture rectangle runs against r: t[2] belongs to the -r side and t[0] to the +r side.
    reservation.SetVertex(0, QyPrimVertex{v0.x, v0.y, v0.z, colour, t[2], t[1]});
    reservation.SetVertex(1, QyPrimVertex{v1.x, v1.y, v1.z, colour, t[0], t[1]});
    reservation.SetVertex(2, QyPrimVertex{v2.x, v2.y, v2.z, colour, t[2], t[3]});
    reservation.SetVertex(3, QyPrimVertex{v3.x, v3.y, v3.z, colour, t[0], t[3]});
    for (std::uint32_t n = 0; n < 4; ++n) reservation.SetIndex(n, n);
    prims->CommitPrimitives(reservation, 4, 2, -1);
  }
}

void QyParticleContainerOrientated::DebugDraw() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgOrientatedParticle& p = *GetLive(i);
    QyMatrix44 world = p.m_qOrientation.ToMatrix44();
    world.m[3][0] = p.m_vPosition.x;
    world.m[3][1] = p.m_vPosition.y;
    world.m[3][2] = p.m_vPosition.z;
    debug->SetWorldMatrix(world);
    debug->DrawCross(0x40FFFF00u, QyVector3(), 1.0f);
    // The cross is drawn at the origin of the particle's matrix, but the line below uses world
    // positions, so the matrix has to be reset in between.
    debug->ResetWorldMatrix();
    const QyQuaternion& o = p.m_qOrientation;
    // Shows the vector part of the quaternion, which has zero length for an unrotated particle.
    debug->DrawLine(p.m_vPosition, p.m_vPosition + QyVector3(o.x, o.y, o.z), QyRGBA(0x80FF0000u));
  }
}

void QyParticleContainerOrientated::DetachAll() {
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) QyDetachSpawnedNode(*GetLive(i));
}

int QyParticleContainerOrientated::Clear() {
  DetachAll();
  return QyParticleContainerOf::Clear();
}

void QyParticleContainerOrientated::Free() {
  DetachAll();
  QyParticleContainerOf::Free();
}

void QyParticleContainerOrientated::Kill(std::uint32_t index) {
  // The range test guards the record access here; the base class receives the index either way.
  if (index < GetCount()) QyDetachSpawnedNode(*GetLive(index));
  QyParticleContainerOf::Kill(index);
}
