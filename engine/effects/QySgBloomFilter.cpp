#include "engine/effects/QySgBloomFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgBloomFilter::QySgBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgBloomFilter* QySgBloomFilter::CreateNew() {
  return new QySgBloomFilter;
}

QyClassDesc* QySgBloomFilter::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgBloomFilter::RegisterClass() {
  StaticClassDesc()->Register("QySgBloomFilter", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'B', 'f')}, QySfxManager::Find(), 240, 204,
                              new QySgBloomFilter);
}
