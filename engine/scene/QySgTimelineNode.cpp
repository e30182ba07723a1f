/*
 * Advances the timeline's local time by the scene delta on each update; the events below read that
 * time from their parent. Its class belongs to the timeline manager.
 */
#include "engine/scene/QySgTimelineNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyTimelineManager.h"

QySgTimelineNode::QySgTimelineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgTimelineNode, QySgTransformNode, "QTLS", 516, QyTimelineManager::Find())

void QySgTimelineNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_TIMELINE_ICON, QY_TIMELINE_ICON);
}

void QySgTimelineNode::Update() {
  SetLocalTime(GetLocalTime() + QyGetSceneDelta());
}
