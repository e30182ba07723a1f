#include "engine/effects/QyDefBloomFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefBloomFilter::QyDefBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefBloomFilter* QyDefBloomFilter::CreateNew() {
  return new QyDefBloomFilter;
}

QyClassDesc* QyDefBloomFilter::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefBloomFilter::RegisterClass() {
  StaticClassDesc()->Register("QyDefBloomFilter", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'B', 'F')}, QySfxManager::Find(), 184, 184,
                              new QyDefBloomFilter);
}
