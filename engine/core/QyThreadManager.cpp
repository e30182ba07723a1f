#include "engine/core/QyThreadManager.h"

#include <functional>
#include <thread>

#include "engine/common/QyFatal.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyThreadBase.h"

QyManagerBase* QyThreadManager::ms_pInstance = nullptr;

QyThreadManager::QyThreadManager() {
  CreateProcessors(1);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyThreadManager::~QyThreadManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyThreadManager& QyThreadManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyThreadManager::Get: there is no thread manager");
  return *Find();
}

QyClassDesc* QyThreadManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyThreadManager::RegisterClass() {
  StaticClassDesc()->RegisterManager("QyThreadManager", QyManagerBase::StaticClassDesc(),
                                     QyClassId{QyMakeTag('Q', 'M', 'T', 'M')}, &ms_pInstance, 196, 160,
                                     new QyThreadManager);
}

void QyThreadManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  QyAttributeList::Desc desc;
  desc.m_pcName = "m_uiUseExtraProcessors";
  desc.m_uiType = QY_DATATYPE_U32;
  desc.m_pValue = &m_uiUseExtraProcessors;
  attributes->Add(desc);
}

int QyThreadManager::StartObjectThread(QyThreadBase* thread, std::uint32_t /*ignored*/) {
  if (!thread || thread->m_Thread.joinable()) return 0;
  thread->m_Thread = std::thread([thread] { thread->Run(); });
  thread->m_uiThreadId.store(
      static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread->m_Thread.get_id())));
  return 1;
}
