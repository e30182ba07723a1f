#include "engine/scene/QyDefSceneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgSceneNode.h"

QyDefSceneNode::QyDefSceneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSceneNode* QyDefSceneNode::CreateNew() {
  return new QyDefSceneNode;
}

QyClassDesc* QyDefSceneNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSceneNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefSceneNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'S', 'D', 'N')}, QySceneGraphManager::Find(), 216, 184,
                              new QyDefSceneNode);
}

void QyDefSceneNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_SCENE_ICON, QY_SCENE_ICON);
  QyRegisterFogAttributes(attributes, m_Fog);
}

void QyDefSceneNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgSceneNode);
  auto* scene = static_cast<QySgSceneNode*>(made.Get());
  InitInstance(scene, uid, name, parent);
  scene->GetFog() = m_Fog;
  out = made;
}
