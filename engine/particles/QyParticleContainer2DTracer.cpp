/*
 * Advances the 2D tracer pool and writes its ribbons. The prototype's constructor publishes its
 * registry index in one static, and that index leads to the pool of each system; pools made by
 * `Create` use the other constructor and leave the static alone. An update feeds the history,
 * which drawing later turns into ribbons.
 */
#include "engine/particles/QyParticleContainer2DTracer.h"

#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QySgParticleSystemNode.h"

std::uint32_t QyParticleContainer2DTracer::ms_ui2DTracerIndex = 0xFFFFFFFFu;

QyParticleContainer2DTracer::QyParticleContainer2DTracer() {
  ms_ui2DTracerIndex = GetContainerIndex();
}

QyParticleContainer2DTracer::~QyParticleContainer2DTracer() {
  // Runs before the base destructor empties the slot. A pool made by `Create` carries the same
  // index, so only the comparison with `this` keeps its end from resetting the static.
  if (GetRegistry() && ms_ui2DTracerIndex == GetContainerIndex() &&
      ms_ui2DTracerIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_ui2DTracerIndex] == this) {
    ms_ui2DTracerIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainer2DTracer::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  const float dt = system->GetStep();
  UpdateFrame(
      [&](QySg2DTracerParticle& p) {
        // Recorded before the basic step, so the newest point is the position the particle is
        // about to leave.
        QyRecordTracerHistory(p, dt, HISTORY_STEP);
        QyUpdateBasicParticleAlive(p, *system);
      },
      [&](QySg2DTracerParticle& p) {
        QyRecordTracerHistory(p, dt, HISTORY_STEP);
        QyUpdateBasicParticleDying(p, *system);
      });
}

void QyParticleContainer2DTracer::Render() {
  // v per cross-section, texture mode 0 and any other mode.
  static constexpr float kV[2][8] = {
      {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f},
      {1.0f, 0.5f, 0.4375f, 0.375f, 0.3125f, 0.25f, 0.0625f, 0.0f},
  };
  QyDrawTracerRibbons(
      *this, 9, QyVector3(),
      [](const QyVector3& a, const QyVector3& b, const QyVector3& /*e*/) {
        QyVector3 d = b - a;
        d.Normalise();
        // The direction turned a quarter in the plane; a direction along z gives zero here and so
        // no width.
        QyVector3 s(d.y, -d.x, 0.0f);
        s.Normalise();
        return s;
      },
      [](const QySgTracerParticle& /*p*/, std::uint32_t uvMode, float* u, float* v) {
        u[0] = 0.0f;
        u[1] = 1.0f;
        // The table has two rows, so the mode must already be reduced to 0 or 1.
        for (int i = 0; i < 8; ++i) v[i] = kV[uvMode][i];
      });
}
