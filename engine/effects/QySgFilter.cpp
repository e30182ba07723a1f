#include "engine/effects/QySgFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgFilter::QySgFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgFilter* QySgFilter::CreateNew() {
  return new QySgFilter;
}

QyClassDesc* QySgFilter::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgFilter::RegisterClass() {
  StaticClassDesc()->Register("QySgFilter", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'F', 'I')}, QySfxManager::Find(), 348, 204,
                              new QySgFilter);
}
