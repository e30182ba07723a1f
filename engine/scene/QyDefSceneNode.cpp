/*
 * Defines the scene definition class, exposes its fog as attributes and makes scene instances that
 * start with that fog.
 */
#include "engine/scene/QyDefSceneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgSceneNode.h"

QyDefSceneNode::QyDefSceneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSceneNode, QyDefNode, "QSDN", 216, QySceneGraphManager::Find())

void QyDefSceneNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_SCENE_ICON, QY_SCENE_ICON);
  QyRegisterFogAttributes(attributes, m_Fog);
}

void QyDefSceneNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgSceneNode);
  auto* scene = static_cast<QySgSceneNode*>(made.Get());
  InitInstance(scene, uid, name, parent);
  // Assigning the block gives the instance its own fog, so a later change to the definition's fog
  // does not reach instances already made.
  scene->GetFog() = m_Fog;
  out = made;
}
