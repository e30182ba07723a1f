#include "engine/core/QyClassDesc.h"

#include "engine/core/QyNodeBase.h"

void QyClassDesc::Teardown(QyClassDesc* desc) {
  if (!desc) return;
  if (QyNodeBase* hook = desc->m_pReleaseHookObject) {
    desc->m_pReleaseHookObject = nullptr;
    hook->OnRelease();
  }
  if (QyDummyBaseClass* object = desc->m_pDeleteObject) {
    desc->m_pDeleteObject = nullptr;
    delete object;
  }
  desc->m_pManager = nullptr;
}
