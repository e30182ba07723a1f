/*
 * Gives the grid's node its class identity, its place with the gadget manager and its icons; all
 * other behaviour is inherited from the entity node.
 */
#include "engine/scene/QySgGadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"

QySgGadNode::QySgGadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgGadNode, QySgEntityNode, "QGGI", 1868, QyGadgetManager::Find())

void QySgGadNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QyEntityNode.bmp", "Icons/QyEntityNode.bmp");
}
