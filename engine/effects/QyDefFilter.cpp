#include "engine/effects/QyDefFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFilter::QyDefFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefFilter* QyDefFilter::CreateNew() {
  return new QyDefFilter;
}

QyClassDesc* QyDefFilter::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefFilter::RegisterClass() {
  StaticClassDesc()->Register("QyDefFilter", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'F', 'D')}, QySfxManager::Find(), 184, 184,
                              new QyDefFilter);
}
