#pragma once
// The pool of tracer particles and the ribbon writer tracer pools share.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleContainerBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgTracerParticle.h"
#include "engine/particles/QySgTracerParticleNode.h"
#include "engine/render/QyPrimManager.h"

/// The container of tracer particles: one prototype instance, made by the
/// engine's bootstrap right after the registrations of that type's classes,
/// and one pool per particle system. Its update records the history every
/// `HistStepLength` seconds before the basic alive and dying steps; its
/// drawing writes one 16-vertex strip per drawn particle, turned towards the
/// camera, on layer 3. Main thread only.
class QyParticleContainerTracer final
    : public QyParticleContainerOf<QyParticleContainerTracer, QySgTracerParticle> {
 public:
  /// The prototype: registered, and its index kept as the tracer pool index.
  QyParticleContainerTracer();
  QyParticleContainerTracer(PoolTag tag, std::uint32_t containerIndex, std::uint32_t growthStep)
      : QyParticleContainerOf(tag, containerIndex, growthStep) {}
  ~QyParticleContainerTracer() override;

  /// The registry index of the tracer pool; -1 (all bits) before the
  /// prototype is made.
  static std::uint32_t GetTracerIndex() { return ms_uiTracerIndex; }

  /// Nothing without a system or while the scene is paused; else every
  /// live particle records a history point when one is due, then takes
  /// the basic alive or dying step (or is removed).
  void UpdateAll(QySgParticleSystemNode* system) override;
  /// One ribbon per live, drawn particle not about to be removed, in pool
  /// order; nothing into a render-to-texture window.
  void Render() override;
  void DebugDraw() override {}

 private:
  static std::uint32_t ms_uiTracerIndex;
};

/// Adds `dt` to a tracer record's history timer; once it reaches `step`
/// the timer restarts and the history shifts by one, the position becoming
/// the newest point.
inline void QyRecordTracerHistory(QySgTracerParticle& record, float dt, float step) {
  record.m_fHistTimer += dt;
  if (step > record.m_fHistTimer) return;
  record.m_fHistTimer = 0.0f;
  for (int i = QySgTracerParticle::HISTORY_POINTS - 1; i > 0; --i) {
    record.m_avHistory[i] = record.m_avHistory[i - 1];
  }
  record.m_avHistory[0] = record.m_vPosition;
}

/// The tracer definition of a record's owner, or null.
inline QyDefTracerParticleNode* QyTracerDefOf(const QySgParticleBase& record) {
  auto* owner = static_cast<QySgBasicParticleNode*>(record.m_pOwner);
  return owner ? dynamic_cast<QyDefTracerParticleNode*>(owner->GetBasicDef()) : nullptr;
}

/// The half-width factors of the eight cross-sections of a ribbon, plain
/// and tapered.
inline constexpr float QY_TRACER_WIDTHS[2][8] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.0f},
};

/// Writes one ribbon (a 16-vertex strip, 14 triangles) on `layer` per live,
/// drawn record of `pool` not about to be removed, in pool order.
/// `side(a, b)` gives the unit side vector of the segment from a to b (its
/// camera `eye` passed as the third argument), `uvs(record, uvMode, u, v)`
/// fills the two u and eight v of the cross-sections. The eight
/// cross-sections run from one size ahead of the particle, through it and
/// its five history points, to one size beyond the oldest; the first vertex
/// of each pair is on the minus side. Every reservation is checked. Nothing
/// without a primitive manager or into a render-to-texture window.
template <class Pool, class Side, class Uvs>
void QyDrawTracerRibbons(const Pool& pool, std::uint32_t layer, const QyVector3& eye, Side&& side,
                         Uvs&& uvs) {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || QyIsRenderToTextureWindow() || pool.GetCount() == 0) return;
  QyParticleQuadOwner state;
  const QyDefTracerParticleNode* definition = nullptr;
  const std::uint32_t count = pool.GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgTracerParticle& p = *pool.GetLive(i);
    if (p.GetState() == QY_PARTICLE_REMOVE || !p.GetDrawFlag() || !p.m_pOwner) continue;
    if (p.m_pOwner != state.owner) {
      state.owner = nullptr;
      definition = QyTracerDefOf(p);
      if (!definition || !state.Take(static_cast<QySgStaticParticleNode*>(p.m_pOwner))) continue;
    }
    const float w = p.m_vSize.x;
    const QyVector3& pos = p.m_vPosition;
    const QyVector3* h = p.m_avHistory;
    QyVector3 d0 = h[0] - pos;
    d0.Normalise();
    QyVector3 dE = h[4] - h[3];
    dE.Normalise();
    // Every side is taken against the particle's own line of sight.
    const QyVector3 e = pos - eye;
    const QyVector3 sE = side(h[3], h[4], e);
    const QyVector3 centres[8] = {pos - QyVector3::Scale(w, d0), pos, h[0], h[1], h[2], h[3], h[4],
                                  h[4] + QyVector3::Scale(w, dE)};
    const QyVector3 s0 = side(pos, h[0], e);
    const QyVector3 sides[8] = {s0, s0, side(h[0], h[1], e), side(h[1], h[2], e), side(h[2], h[3], e), sE,
                                sE, sE};
    const std::uint32_t uvMode = definition->m_uiTracerUvMode == 0 ? 0u : 1u;
    const float* k = QY_TRACER_WIDTHS[definition->m_uiTracerTaper != 0 ? 1 : 0];
    float u[2];
    float v[8];
    uvs(p, uvMode, u, v);
    const std::uint32_t flips = p.GetFlips();
    if (flips & 1u) {
      u[0] = 1.0f - u[0];
      u[1] = 1.0f - u[1];
    }
    if (flips & 2u) {
      for (float& value : v) value = 1.0f - value;
    }
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(state.material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 16, 16, reservation, layer)) {
      continue;
    }
    const std::uint32_t colour = state.Colour(p.m_uiColour);
    for (std::uint32_t c = 0; c < 8; ++c) {
      const QyVector3 offset = QyVector3::Scale(k[c] * w, sides[c]);
      const QyVector3 minus = centres[c] - offset;
      const QyVector3 plus = centres[c] + offset;
      reservation.SetVertex(2 * c, QyPrimVertex{minus.x, minus.y, minus.z, colour, u[0], v[c]});
      reservation.SetVertex(2 * c + 1, QyPrimVertex{plus.x, plus.y, plus.z, colour, u[1], v[c]});
    }
    for (std::uint32_t n = 0; n < 16; ++n) reservation.SetIndex(n, n);
    prims->CommitPrimitives(reservation, 16, 14, -1);
  }
}
