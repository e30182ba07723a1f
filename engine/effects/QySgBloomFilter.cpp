#include "engine/effects/QySgBloomFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgBloomFilter::QySgBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBloomFilter, QySgNode, "QXBf", 240, QySfxManager::Find())
