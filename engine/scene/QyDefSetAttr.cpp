#include "engine/scene/QyDefSetAttr.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefSetAttr::QyDefSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSetAttr* QyDefSetAttr::CreateNew() {
  return new QyDefSetAttr;
}

QyClassDesc* QyDefSetAttr::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSetAttr::RegisterClass() {
  StaticClassDesc()->Register("QyDefSetAttr", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'S', 'A')}, QyRampManager::Find(), 204, 184,
                              new QyDefSetAttr);
}
