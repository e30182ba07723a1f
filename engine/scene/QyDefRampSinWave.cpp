#include "engine/scene/QyDefRampSinWave.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampSinWave::QyDefRampSinWave() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRampSinWave, QyDefRamp, "QRSW", 264, QyRampManager::Find())
