/*
 * Defines locators, which add no data of their own to the transform definition. CreateInstance
 * makes a runtime locator, runs the common instancing and then the transform instancing with this
 * definition's channel index, and writes the result to the caller's pointer last.
 */
#include "engine/scene/QyDefLocatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QySgLocatorNode.h"

QyDefLocatorNode::QyDefLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLocatorNode, QyDefTransformNode, "QODN", 268, QyEntityOwner::Find())

void QyDefLocatorNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_LOCATOR_ICON, QY_LOCATOR_ICON);
}

void QyDefLocatorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgLocatorNode);
  auto* locator = static_cast<QySgLocatorNode*>(made.Get());
  InitInstance(locator, uid, name, parent);
  InitInstanceTransform(locator, GetChannelIndex());
  out = made;
}
