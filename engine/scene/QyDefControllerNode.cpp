/*
 * Registers the controller definition with the gadget manager and creates its scene instances,
 * which take nothing from it beyond the common instancing.
 */
#include "engine/scene/QyDefControllerNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyGadgetManager.h"
#include "engine/scene/QySgControllerNode.h"

QyDefControllerNode::QyDefControllerNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefControllerNode, QyDefNode, "QGCD", 184, QyGadgetManager::Find())

void QyDefControllerNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                         QySgNode* parent) {
  // Holds the new node while it is set up; the caller's pointer changes last.
  QyNodePtr made(new QySgControllerNode);
  InitInstance(static_cast<QySgControllerNode*>(made.Get()), uid, name, parent);
  out = made;
}
