/*
 * Updates 2D particles with the basic particle routines and draws them as quads turned within the
 * x-y plane. A static index, set by the prototype's constructor and left alone by the pool
 * constructor, identifies the container type.
 */
#include "engine/particles/QyParticleContainer2D.h"

#include <cmath>

#include "engine/particles/QyParticleQuads.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleSystemNode.h"

std::uint32_t QyParticleContainer2D::ms_ui2DIndex = 0xFFFFFFFFu;

QyParticleContainer2D::QyParticleContainer2D() {
  ms_ui2DIndex = GetContainerIndex();
}

QyParticleContainer2D::~QyParticleContainer2D() {
  // A pool can carry the same index, so the registry slot must hold this very object before the
  // index is cleared. The count test has to precede the slot access.
  if (GetRegistry() && ms_ui2DIndex == GetContainerIndex() && ms_ui2DIndex < GetRegistry()->GetCount() &&
      (*GetRegistry())[ms_ui2DIndex] == this) {
    ms_ui2DIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainer2D::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgBasicParticle& record) { QyUpdateBasicParticleAlive(record, *system); },
              [system](QySgBasicParticle& record) { QyUpdateBasicParticleDying(record, *system); });
}

void QyParticleContainer2D::Render() {
  QyDrawParticleQuads(
      *this,
      [](const QySgBasicParticle& p, std::uint32_t /*lockAxis*/, const QyMatrix44& /*camera*/,
         const QyVector3& /*centre*/, QyVector3& r, QyVector3& u) {
        // Angle 0 gives r = (size.x, 0, 0) and u = (0, size.y, 0); a quarter turn gives r = (0,
        // -size.x, 0) and u = (size.y, 0, 0), so positive angles turn clockwise with x right and y
        // up.
        const float c = std::cos(p.m_fAngle);
        const float s = std::sin(p.m_fAngle);
        r = QyVector3(p.m_vSize.x * c, -p.m_vSize.x * s, 0.0f);
        u = QyVector3(p.m_vSize.y * s, p.m_vSize.y * c, 0.0f);
      },
      9);
}
