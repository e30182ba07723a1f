/*
 * Keeps a running time for a scene script by adding the scene delta to the inherited local time at
 * each update.
 */
#include "engine/scene/QySgScriptNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyScriptManager.h"

QySgScriptNode::QySgScriptNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgScriptNode, QySgTransformNode, "QSPS", 516, QyScriptManager::Find())

void QySgScriptNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_SCRIPT_ICON, QY_SCRIPT_ICON);
}

// The base reset is not called, which is why an active node keeps counting from 0.
int QySgScriptNode::Reset() {
  SetLocalTime(0.0f);
  return 1;
}

void QySgScriptNode::Update() {
  SetLocalTime(GetLocalTime() + QyGetSceneDelta());
}

int QySgScriptNode::GetBounds(QyBounds& /*bounds*/) {
  return 1;
}
