/*
 * Tells whether a particle lies inside the node's box, working from the node's world matrix alone.
 * ApplyToParticle reads that matrix on each call and keeps no copy, so there is no update to run
 * first.
 */
#include "engine/particles/QySgParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"

QySgParticleAttributeVolumeBox::QySgParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAttributeVolumeBox, QySgParticleAttributeVolumeBase, "QPAb", 520,
                QyParticleManager::Find())

void QySgParticleAttributeVolumeBox::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                        QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

int QySgParticleAttributeVolumeBox::ApplyToParticle(QySgBasicParticle& particle) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return 0;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 lengths = m.GetAxisLengths();
  const float s[3] = {lengths.x, lengths.y, lengths.z};
  const QyVector3 r = particle.m_vPosition - QyTranslationOf(m);
  for (int i = 0; i < 3; ++i) {
    // A flattened axis leaves no room inside (|a . r| < 0 never holds).
    if (!(s[i] > 0.0f)) return 0;
    // The length was found positive above, so this division cannot be by zero.
    QyVector3 a = QyVector3::Scale(1.0f / s[i], QyVector3(m.m[i][0], m.m[i][1], m.m[i][2]));
    a.Normalise();
    const float along = QyVector3::Dot(a, r);
    // Both faces are tested in negated form, so a NaN counts as outside. With s = 2, along = -1.5
    // gives -3.5 and -0.5 and passes, while along = 2 gives 0 and fails.
    if (!(along - s[i] < 0.0f) || !(-along - s[i] < 0.0f)) return 0;
  }
  return 1;
}
