#pragma once
// The pool of basic particles.

#include <cstdint>

#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/render/QyPrimManager.h"

/// The container of basic particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update runs the basic alive and
/// dying steps (with the affector pass); its drawing writes one quad per
/// drawn particle, turned by the particle's angle, locked, or stretched
/// along its motion ("Motion Blur Approx"). Main thread only.
class QyParticleContainerBasic final
    : public QyParticleContainerOf<QyParticleContainerBasic, QySgBasicParticle> {
 public:
  /// The prototype: registered, and its index kept as the basic pool index.
  QyParticleContainerBasic();
  QyParticleContainerBasic(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerBasic() override;

  /// The registry index of the basic pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetBasicIndex() { return ms_uiBasicIndex; }

  /// Nothing without a system; else the common update frame with the basic
  /// alive and dying steps.
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One quad per live, drawn particle not about to be removed, in pool
  /// order; nothing into a render-to-texture window.
  void Render() override;
  /// A line from every live particle to position + 0.05 x velocity (colour
  /// 0x80808080).
  void DebugDraw() override;

 private:
  static std::uint32_t ms_uiBasicIndex;
};

/// The half axes R and U of a basic particle's quad with centre `centre`,
/// camera matrix `camera` and lock axis `lockAxis`: the camera's X and Y
/// turned by the particle's angle and scaled by its size, locked axes 1 to 5
/// replacing R, U or both, and lock axis 6 stretching the quad along the
/// velocity.
void QyBasicParticleAxes(const QySgBasicParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                         const QyVector3& centre, QyVector3& r, QyVector3& u);

/// Writes every live record of `pool`, in pool order, as basic quads joined
/// into strips of at most `batch` quads (6n - 2 vertices, 6n - 4 triangles)
/// in `material` on layer 3: each quad's first and last vertex repeated
/// between neighbours. A drawn record gets `colour(record, owner state)`
/// and its owner's lock axis, or `lockAxis` for every record when that is
/// not negative; a hidden record (about to be removed, its draw flag clear,
/// or its owner without a static definition) keeps its place as a
/// zero-area quad at its centre with colour 0, so the strip keeps its size.
/// A refused reservation draws nothing of its strip. Nothing without a
/// primitive manager or records, or into a render-to-texture window.
template <class Pool, class Colour>
void QyDrawJoinedParticleStrips(const Pool& pool, QyNodeBase* material, std::uint32_t batch,
                                std::int32_t lockAxis, Colour&& colour) {
  QyPrimManager* prims = QyPrimManager::Find();
  const std::uint32_t count = pool.GetCount();
  if (!prims || count == 0 || batch == 0 || QyIsRenderToTextureWindow()) return;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  QyParticleQuadOwner state;
  bool ownerUsable = false;
  for (std::uint32_t start = 0; start < count; start += batch) {
    const std::uint32_t k = count - start < batch ? count - start : batch;
    const std::uint32_t m = 6 * k - 2;
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, m, m, reservation, 3)) continue;
    std::uint32_t v = 0;
    for (std::uint32_t q = 0; q < k; ++q) {
      const QySgBasicParticle& p = *pool.GetLive(start + q);
      if (p.m_pOwner != state.owner) {
        state.owner = p.m_pOwner;
        ownerUsable = p.m_pOwner && state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner));
        state.owner = p.m_pOwner;
      }
      const QyVector3 m0 = ownerUsable ? p.m_vPosition + state.translation : p.m_vPosition;
      QyVector3 r;
      QyVector3 u;
      std::uint32_t c = 0;
      if (ownerUsable && p.GetState() != QY_PARTICLE_REMOVE && p.GetDrawFlag()) {
        c = colour(p, state);
        const std::uint32_t lock = lockAxis >= 0 ? static_cast<std::uint32_t>(lockAxis) : state.lockAxis;
        QyBasicParticleAxes(p, lock, camera, m0, r, u);
      }
      const float* t = p.m_afTexRect;
      const QyVector3 v0 = m0 + r + u;
      const QyVector3 v1 = m0 - r + u;
      const QyVector3 v2 = m0 + r - u;
      const QyVector3 v3 = m0 - r - u;
      const QyPrimVertex first{v0.x, v0.y, v0.z, c, t[0], t[3]};
      const QyPrimVertex last{v3.x, v3.y, v3.z, c, t[2], t[1]};
      if (q > 0) reservation.SetVertex(v++, first);
      reservation.SetVertex(v++, first);
      reservation.SetVertex(v++, QyPrimVertex{v1.x, v1.y, v1.z, c, t[2], t[3]});
      reservation.SetVertex(v++, QyPrimVertex{v2.x, v2.y, v2.z, c, t[0], t[1]});
      reservation.SetVertex(v++, last);
      if (q + 1 < k) reservation.SetVertex(v++, last);
    }
    for (std::uint32_t i = 0; i < m; ++i) reservation.SetIndex(i, i);
    prims->CommitPrimitives(reservation, m, m - 2, -1);
  }
}
