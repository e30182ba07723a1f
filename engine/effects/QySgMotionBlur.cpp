#include "engine/effects/QySgMotionBlur.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgMotionBlur::QySgMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgMotionBlur* QySgMotionBlur::CreateNew() {
  return new QySgMotionBlur;
}

QyClassDesc* QySgMotionBlur::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgMotionBlur::RegisterClass() {
  StaticClassDesc()->Register("QySgMotionBlur", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'M', 'b')}, QySfxManager::Find(), 376, 204,
                              new QySgMotionBlur);
}
