/*
 * Provides the one thread manager through a static pointer that lives as long as the object does.
 * A queued job either reaches a worker's buffer or runs on the caller's stack before the call
 * returns, so callers must cope with both. Object threads are only launched here; the thread
 * handle stays in the object.
 */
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
  // A second manager trips this while the first lives; once the destructor has cleared the
  // pointer, another may be made.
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

QY_DEFINE_WORKING_MANAGER_CLASS(QyThreadManager, QyManagerBase, "QMTM", 196)

void QyThreadManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddValue("m_uiUseExtraProcessors", QY_DATATYPE_U32, &m_uiUseExtraProcessors);
}

int QyThreadManager::StartObjectThread(QyThreadBase* thread, std::uint32_t /*ignored*/) {
  if (!thread || thread->m_Thread.joinable()) return 0;
  // The lambda holds a plain pointer, so the object must outlive its thread.
  thread->m_Thread = std::thread([thread] { thread->Run(); });
  // Run may already be executing before this store, so it can't count on finding the id set.
  thread->m_uiThreadId.store(
      static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread->m_Thread.get_id())));
  return 1;
}

void QyThreadManager::QueueJob(QyNodeBase* node, std::uint32_t argument) {
  if (!node) return;
  const std::uint32_t workers = GetWorkerCount();
  if (QyThreadWorkerProcessor::GetUseThreads() == 0 || workers == 0) {
    node->ProcessJob(argument);
    return;
  }
  for (std::uint32_t i = 0; i < workers; ++i) {
    if (GetWorker(i)->GetPending() == 0) {
      m_uiNextWorker = i;
      GetWorker(i)->QueueJob(node, argument);
      return;
    }
  }
  // With 3 workers and the last job given to worker 2, (2 + 1) % 3 picks worker 0.
  m_uiNextWorker = (m_uiNextWorker + 1) % workers;
  GetWorker(m_uiNextWorker)->QueueJob(node, argument);
}

void QyThreadManager::QueueJobOrRun(QyNodeBase* node, std::uint32_t argument) {
  if (QyThreadManager* threads = Find()) {
    threads->QueueJob(node, argument);
  } else if (node) {
    node->ProcessJob(argument);
  }
}
