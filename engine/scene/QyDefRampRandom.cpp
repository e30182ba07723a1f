#include "engine/scene/QyDefRampRandom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampRandom::QyDefRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRampRandom* QyDefRampRandom::CreateNew() {
  return new QyDefRampRandom;
}

QyClassDesc* QyDefRampRandom::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRampRandom::RegisterClass() {
  StaticClassDesc()->Register("QyDefRampRandom", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'R', 'N')}, QyRampManager::Find(), 256, 256,
                              new QyDefRampRandom);
}
