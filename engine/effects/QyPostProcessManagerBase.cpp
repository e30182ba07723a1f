#include "engine/effects/QyPostProcessManagerBase.h"

#include "engine/common/QyFatal.h"

QyPostProcessManagerBase* QyPostProcessManagerBase::ms_pInstance = nullptr;

QyPostProcessManagerBase::QyPostProcessManagerBase() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyPostProcessManagerBase::~QyPostProcessManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyPostProcessManagerBase& QyPostProcessManagerBase::Get() {
  if (!ms_pInstance) {
    QyReportFatal(__FILE__, __LINE__, "QyPostProcessManagerBase::Get: there is no post-process manager");
  }
  return *ms_pInstance;
}
