#include "engine/render/QySgWindowBaseNode.h"

void QySgWindowBaseNode::AddSceneRoot(QySgNode* root) {
  if (root) m_aSceneRoots.Add(static_cast<QyNodeBase*>(root));
}
