#include "engine/scene/QySgRampRandom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgRampRandom::QySgRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRampRandom, QySgRamp, "QRRn", 272, QyRampManager::Find())
