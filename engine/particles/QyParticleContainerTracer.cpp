/*
 * Steps tracer particles and draws each as a ribbon along its recorded past positions. UpdateAll
 * fills the history that Render later reads, and Render supplies the side vectors and texture
 * coordinates to the shared ribbon writer.
 */
#include "engine/particles/QyParticleContainerTracer.h"

#include "engine/particles/QySgParticleSystemNode.h"

std::uint32_t QyParticleContainerTracer::ms_uiTracerIndex = 0xFFFFFFFFu;

QyParticleContainerTracer::QyParticleContainerTracer() {
  ms_uiTracerIndex = GetContainerIndex();
}

QyParticleContainerTracer::~QyParticleContainerTracer() {
  if (GetRegistry() && ms_uiTracerIndex == GetContainerIndex() &&
      ms_uiTracerIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiTracerIndex] == this) {
    ms_uiTracerIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerTracer::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  const float dt = system->GetStep();
  // Both callbacks share this cache, so the definition is looked up again only when the owner
  // changes between records. Without a definition the step is 0, and a point is recorded on every
  // update.
  const QySgParticleNodeBase* lastOwner = nullptr;
  float step = 0.0f;
  const auto record = [&](QySgTracerParticle& p) {
    if (p.m_pOwner != lastOwner) {
      lastOwner = p.m_pOwner;
      const QyDefTracerParticleNode* definition = QyTracerDefOf(p);
      step = definition ? definition->m_fHistStepLength : 0.0f;
    }
    QyRecordTracerHistory(p, dt, step);
  };
  UpdateFrame(
      [&](QySgTracerParticle& p) {
        record(p);
        QyUpdateBasicParticleAlive(p, *system);
      },
      [&](QySgTracerParticle& p) {
        record(p);
        QyUpdateBasicParticleDying(p, *system);
      });
}

void QyParticleContainerTracer::Render() {
  const QyVector3 eye = QyTranslationOf(QyParticleCameraMatrix());
  QyDrawTracerRibbons(
      *this, 3, eye,
      [](const QyVector3& a, const QyVector3& b, const QyVector3& e) {
        QyVector3 s = QyVector3::Cross(b - a, e);
        s.Normalise();
        return s;
      },
      [](const QySgTracerParticle& p, std::uint32_t uvMode, float* u, float* v) {
        const float* t = p.m_afTexRect;
        const float h = t[3] > t[1] ? t[3] - t[1] : t[1] - t[3];
        const float vm = t[1] + h / 2.0f;
        u[0] = t[0];
        u[1] = t[2];
        v[0] = t[1];
        v[1] = vm;
        // For V 0.0 to 0.8, h is 0.8 and vm 0.4. Mode 0 holds sections 1 to 6 at 0.4; otherwise
        // they climb by h / 16 = 0.05, from 0.4 to 0.65. Section 7 takes 0.8 in both.
        for (int i = 1; i <= 4; ++i) v[1 + i] = uvMode == 0 ? vm : vm + static_cast<float>(i) * h / 16.0f;
        v[6] = uvMode == 0 ? vm : vm + 5.0f * h / 16.0f;
        v[7] = t[3];
      });
}
