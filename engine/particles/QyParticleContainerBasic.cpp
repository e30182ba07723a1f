/*
 * Moves basic particles and writes them as camera-facing, axis-locked or motion-stretched quads.
 * An update begins each particle's step in turn and collects the results for a batched finish.
 * Drawing hands the quad writer a function that turns a particle's size, angle and velocity, with
 * the camera's rows, into the two half axes of its quad.
 */
#include "engine/particles/QyParticleContainerBasic.h"

#include <cmath>

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyDebugManager.h"

std::uint32_t QyParticleContainerBasic::ms_uiBasicIndex = 0xFFFFFFFFu;

QyParticleContainerBasic::QyParticleContainerBasic() {
  ms_uiBasicIndex = GetContainerIndex();
}

QyParticleContainerBasic::~QyParticleContainerBasic() {
  // A pool made by `Create` has the same index but is not the entry, so its end leaves the static
  // alone.
  if (GetRegistry() && ms_uiBasicIndex == GetContainerIndex() &&
      ms_uiBasicIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiBasicIndex] == this) {
    ms_uiBasicIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerBasic::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  // The steps are begun in pool order and finished a batch at a time.
  QyBasicParticleMotion motion(*system);
  // A removal during this pass swaps table entries only, so records already added to the batch
  // keep their addresses.
  UpdateFrame(
      [&](QySgBasicParticle& record) { motion.Add(record, QyBeginBasicParticleAlive(record, *system)); },
      [&](QySgBasicParticle& record) { motion.Add(record, QyBeginBasicParticleDying(record, *system)); });
  // Finishes what is still waiting in the last batch; without it those particles would be left
  // with a step only begun.
  motion.Flush();
}

namespace {

// x divided by its length when that exceeds 1e-7, else x.
QyVector3 Unit(QyVector3 x) {
  x.Normalise();
  return x;
}

}  // namespace

void QyBasicParticleAxes(const QySgBasicParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                         const QyVector3& centre, QyVector3& r, QyVector3& u) {
  const float sx = p.m_vSize.x;
  const float sy = p.m_vSize.y;
  const float c = std::cos(p.m_fAngle);
  const float s = std::sin(p.m_fAngle);
  const QyVector3 x = QyMatrixRow(camera, 0);
  const QyVector3 y = QyMatrixRow(camera, 1);
  // At angle 0 the axes are sx along the camera's x and sy along its y; a quarter turn makes them
  // -sx along y and sy along x.
  r = QyVector3::Scale(sx, QyVector3::Scale(c, x) - QyVector3::Scale(s, y));
  u = QyVector3::Scale(sy, QyVector3::Scale(s, x) + QyVector3::Scale(c, y));
  if (lockAxis != 6) {
    QyLockParticleAxes(lockAxis, sx, sy, r, u);
    return;
  }
  // "Motion Blur Approx": across the motion size x; along it the stretch L
  // while the motion runs across the line of sight, shrinking towards
  // size z as it turns along it.
  const QyVector3 eye = QyTranslationOf(camera);
  const QyVector3 d = Unit(p.m_vVelocity);
  const QyVector3 e = Unit(centre - eye);
  const QyVector3 side = Unit(QyVector3::Cross(e, d));
  // This is e x (e x d), which points against the part of d across the line of sight, so the two
  // terms of `u` below add up instead of cancelling.
  const QyVector3 t = Unit(QyVector3::Cross(e, side));
  // Motion straight across the view has a dot product of 0 and w = 1, the full stretch; motion
  // along the view has 1 and w = 0, leaving size z alone.
  const float w = std::cos(std::fabs(QyVector3::Dot(e, d)) * (QY_PARTICLE_PI / 2.0f));
  const float stretch = QyVector3::Length(p.m_vVelocity) * sy;
  // Never shorter than the width: with sx = 1 and sy = 0.5, speed 4 gives 2, while speed 1 would
  // give 0.5 and is raised to 1.
  const float l = stretch > sx ? stretch : sx;
  r = QyVector3::Scale(sx, side);
  u = QyVector3::Scale((1.0f - w) * p.m_vSize.z, t) - QyVector3::Scale(w * l, d);
}

void QyParticleContainerBasic::Render() {
  QyDrawParticleQuads(*this, [](const QySgBasicParticle& p, std::uint32_t lockAxis, const QyMatrix44& camera,
                                const QyVector3& centre, QyVector3& r,
                                QyVector3& u) { QyBasicParticleAxes(p, lockAxis, camera, centre, r, u); });
}

void QyParticleContainerBasic::DebugDraw() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgBasicParticle& p = *GetLive(i);
    // The line shows where the current velocity leads in 0.05 s: a speed of 20 draws one unit.
    debug->DrawLine(p.m_vPosition, p.m_vPosition + QyVector3::Scale(0.05f, p.m_vVelocity),
                    QyRGBA(0x80808080u));
  }
}
