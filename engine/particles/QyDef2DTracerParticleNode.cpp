/*
 * Registers the 2D tracer definition class and builds its scene nodes; loading is left to the
 * tracer definition it derives from.
 */
#include "engine/particles/QyDef2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySg2DTracerParticleNode.h"

QyDef2DTracerParticleNode::QyDef2DTracerParticleNode() {
  // The tracer base constructor has already run here, so this call comes last and names the more
  // derived class.
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDef2DTracerParticleNode, QyDefTracerParticleNode, "QPPA", 628, QyParticleManager::Find())

void QyDef2DTracerParticleNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_NODE_ICON, QY_PARTICLE_NODE_ICON);
}

void QyDef2DTracerParticleNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                               QySgNode* parent) {
  QyNodePtr made(new QySg2DTracerParticleNode);
  // Set-up works on the local pointer's node, and `out` keeps its old value until the call
  // returns.
  InitParticleTypeInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}
