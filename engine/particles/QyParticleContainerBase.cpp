/*
 * Keeps the registry of container prototypes, where construction appends an entry and destruction
 * only empties its slot, so an index handed out once keeps its meaning until the registry is
 * freed.
 */
#include "engine/particles/QyParticleContainerBase.h"

#include "engine/particles/QySgParticleNodeBase.h"

QyArray<QyParticleContainerBase*>* QyParticleContainerBase::ms_pRegistry = nullptr;

QyParticleContainerBase::QyParticleContainerBase() : m_bPrototype(true) {
  if (!ms_pRegistry) {
    ms_pRegistry = new QyArray<QyParticleContainerBase*>(16);
    ms_pRegistry->Reserve(16);
  }
  m_uiContainerIndex = ms_pRegistry->Add(this);
}

QyParticleContainerBase::~QyParticleContainerBase() {
  // A pool made by `Create` shares its prototype's index without being an entry.
  if (!m_bPrototype || !ms_pRegistry) return;
  // Only a registry entry is dropped, so the other containers keep their
  // indices.
  const std::uint32_t count = ms_pRegistry->GetCount();
  // After `DestroyRegistry` a new registry may hold another container at this index, hence the
  // comparison with `this`.
  if (m_uiContainerIndex < count && (*ms_pRegistry)[m_uiContainerIndex] == this) {
    (*ms_pRegistry)[m_uiContainerIndex] = nullptr;
  }
}

void QyParticleContainerBase::DestroyRegistry() {
  delete ms_pRegistry;
  ms_pRegistry = nullptr;
}

void QyParticleContainerBase::ReleaseOwnerCount(QySgParticleBase& record) {
  if (record.m_pOwner) record.m_pOwner->AddLiveCount(-1);
}
