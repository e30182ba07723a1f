#include "engine/scene/QyDefRampRandom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampRandom::QyDefRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRampRandom, QyDefRamp, "QRRN", 256, QyRampManager::Find())
