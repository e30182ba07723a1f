#include "engine/scene/QySgSetAttr.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgSetAttr::QySgSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSetAttr* QySgSetAttr::CreateNew() {
  return new QySgSetAttr;
}

QyClassDesc* QySgSetAttr::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSetAttr::RegisterClass() {
  StaticClassDesc()->Register("QySgSetAttr", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'S', 'a')}, QyRampManager::Find(), 232, 204,
                              new QySgSetAttr);
}
