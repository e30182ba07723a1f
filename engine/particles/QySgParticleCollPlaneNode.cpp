#include "engine/particles/QySgParticleCollPlaneNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapePlane.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollPlaneNode::QySgParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneNode, QySgParticleCollBase, "QPCp", 536, QyParticleManager::Find())

void QySgParticleCollPlaneNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

namespace {

// The four lines around a quad's corners a, b, c, d.
void DrawLoop(const QyVector3& a, const QyVector3& b, const QyVector3& c, const QyVector3& d) {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  const QyRGBA colour(QY_PARTICLE_COLLISION_COLOUR);
  debug->DrawLine(a, b, colour);
  debug->DrawLine(b, c, colour);
  debug->DrawLine(c, d, colour);
  debug->DrawLine(d, a, colour);
}

}  // namespace

void QySgParticleCollPlaneNode::Update() {
  FollowMatrix();
}

void QySgParticleCollPlaneNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED) || !GetShape()) return;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 o = QyTranslationOf(m);
  const QyVector3 x(m.m[0][0], m.m[0][1], m.m[0][2]);
  const QyVector3 y(m.m[1][0], m.m[1][1], m.m[1][2]);
  DrawLoop(o + x + y, o + x - y, o - x - y, o - x + y);
  DrawMarker();
}
