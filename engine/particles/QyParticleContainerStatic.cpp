/*
 * Publishes the registry index of the static pool, steps its particles each frame and draws them
 * as quads. The shared base and helpers do the looping; this code supplies the per-record steps
 * and the two axis vectors of each quad.
 */
#include "engine/particles/QyParticleContainerStatic.h"

#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"

std::uint32_t QyParticleContainerStatic::ms_uiStaticIndex = 0xFFFFFFFFu;

QyParticleContainerStatic::QyParticleContainerStatic() {
  ms_uiStaticIndex = GetContainerIndex();
}

QyParticleContainerStatic::~QyParticleContainerStatic() {
  // A pool made for one system can carry the same container index, so the pointer comparison is
  // what lets only the registered prototype clear the shared index. The range check has to precede
  // the lookup.
  if (GetRegistry() && ms_uiStaticIndex == GetContainerIndex() &&
      ms_uiStaticIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiStaticIndex] == this) {
    ms_uiStaticIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerStatic::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgStaticParticle& record) { QyUpdateStaticParticleAlive(record, *system); },
              [system](QySgStaticParticle& record) { QyUpdateStaticParticleDying(record, *system); });
}

void QyParticleContainerStatic::Render() {
  QyDrawParticleQuads(*this, [](const QySgStaticParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                                const QyVector3& /*centre*/, QyVector3& r, QyVector3& u) {
    const float sx = p.m_vSize.x;
    const float sy = p.m_vSize.y;
    // Camera rows 0 and 1 scaled by the size: a size of 0.75 gives axes 0.75 long. They are set
    // before the lock step, which receives them by reference and can replace them.
    r = QyVector3(sx * camera.m[0][0], sx * camera.m[0][1], sx * camera.m[0][2]);
    u = QyVector3(sy * camera.m[1][0], sy * camera.m[1][1], sy * camera.m[1][2]);
    // 0, 6 and other values face the camera.
    QyLockParticleAxes(lockAxis, sx, sy, r, u);
  });
}

void QyParticleContainerStatic::DebugDraw() {
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    QyDrawParticleGlyph(QY_PARTICLE_GLYPH, QY_PARTICLE_RECORD_GLYPH_COLOUR, GetLive(i)->m_vPosition);
  }
}
