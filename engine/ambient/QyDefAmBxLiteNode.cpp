/*
 * Makes ambient connection nodes, with a local pointer holding each new node until InitInstance is
 * done and `out` takes it.
 */
#include "engine/ambient/QyDefAmBxLiteNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/core/QyClassDesc.h"

QyDefAmBxLiteNode::QyDefAmBxLiteNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAmBxLiteNode, QyDefNode, "QABX", 184, QyAmBXLiteManager::Find())

void QyDefAmBxLiteNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  // The icon belongs to the class description, not to one definition, so neither parameter is
  // needed here.
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
}

void QyDefAmBxLiteNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  auto* node = new QySgAmBxLiteNode;
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  out = hold;
}
