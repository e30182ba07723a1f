#include "engine/effects/QyDefBloomFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefBloomFilter::QyDefBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBloomFilter, QyDefNode, "QXBF", 184, QySfxManager::Find())
