#include "engine/scene/QySgRampRandom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgRampRandom::QySgRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRampRandom* QySgRampRandom::CreateNew() {
  return new QySgRampRandom;
}

QyClassDesc* QySgRampRandom::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRampRandom::RegisterClass() {
  StaticClassDesc()->Register("QySgRampRandom", QySgRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'R', 'n')}, QyRampManager::Find(), 272, 260,
                              new QySgRampRandom);
}
