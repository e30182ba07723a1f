/*
 * Makes script nodes from a definition that holds a start and a retract document; a local pointer
 * holds the new node while InitInstance runs, and `out` is set last.
 */
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/core/QyClassDesc.h"

QyDefAmBXLiteScriptNode::QyDefAmBXLiteScriptNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAmBXLiteScriptNode, QyDefNode, "QABS", 192, QyAmBXLiteManager::Find())

void QyDefAmBXLiteScriptNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  auto* node = new QySgAmBXLiteScriptNode;
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  out = hold;
}
