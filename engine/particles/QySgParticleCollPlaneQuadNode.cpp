#include "engine/particles/QySgParticleCollPlaneQuadNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyShapePlaneQuad.h"
#include "engine/render/QyDebugManager.h"

QySgParticleCollPlaneQuadNode::QySgParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneQuadNode, QySgParticleCollBase, "QPCq", 544, QyParticleManager::Find())

void QySgParticleCollPlaneQuadNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (!attributes) return;
  attributes->AddValue("WidthX", 0x6, &m_fWidthX);
  attributes->AddValue("HeightY", 0x6, &m_fHeightY);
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

void QySgParticleCollPlaneQuadNode::Update() {
  FollowMatrix();
  if (auto* shape = static_cast<QyShapePlaneQuad*>(GetShape())) {
    shape->m_fHalfWidth = m_fWidthX;
    shape->m_fHalfHeight = m_fHeightY;
  }
}

void QySgParticleCollPlaneQuadNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const QyMatrix44& m = GetWorldMatrix();
  const QyVector3 o = QyTranslationOf(m);
  const QyVector3 x = QyVector3::Scale(m_fWidthX, QyVector3(m.m[0][0], m.m[0][1], m.m[0][2]));
  const QyVector3 y = QyVector3::Scale(m_fHeightY, QyVector3(m.m[1][0], m.m[1][1], m.m[1][2]));
  DrawLoop(o + x + y, o + x - y, o - x - y, o - x + y);
  DrawMarker();
}
