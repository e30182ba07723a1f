#include "engine/effects/QyDefMotionBlur.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefMotionBlur::QyDefMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefMotionBlur* QyDefMotionBlur::CreateNew() {
  return new QyDefMotionBlur;
}

QyClassDesc* QyDefMotionBlur::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefMotionBlur::RegisterClass() {
  StaticClassDesc()->Register("QyDefMotionBlur", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'M', 'B')}, QySfxManager::Find(), 184, 184,
                              new QyDefMotionBlur);
}
