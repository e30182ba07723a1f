#include "engine/scene/QyDefRampSinWave.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampSinWave::QyDefRampSinWave() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRampSinWave* QyDefRampSinWave::CreateNew() {
  return new QyDefRampSinWave;
}

QyClassDesc* QyDefRampSinWave::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRampSinWave::RegisterClass() {
  StaticClassDesc()->Register("QyDefRampSinWave", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'S', 'W')}, QyRampManager::Find(), 264, 256,
                              new QyDefRampSinWave);
}
