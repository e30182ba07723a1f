#include "engine/effects/QyDefFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"

QyDefFilter::QyDefFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFilter, QyDefNode, "QXFD", 184, QySfxManager::Find())

void QyDefFilter::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  auto* node = new QySgFilter;
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  out = hold;
}
