/*
 * Owns the processors and keeps them in inline mode, where jobs run on the calling thread. The
 * derived constructor fills the list, Update clears a time slot each frame, and Shutdown empties
 * the list.
 */
#include "engine/core/QyThreadManagerBase.h"

#include <thread>

QyThreadManagerBase::QyThreadManagerBase() {
  SetPriority(QY_THREAD_MANAGER_PRIORITY);
  // Must precede CreateProcessors, because a processor copies this switch into its flags when
  // constructed.
  QyThreadWorkerProcessor::SetUseThreads(0);
  QyThreadWorkerProcessor::ResetParities();
}

QyThreadManagerBase::~QyThreadManagerBase() = default;

void QyThreadManagerBase::CreateProcessors(std::uint32_t count) {
  m_apProcessors.clear();
  for (std::uint32_t i = 0; i < count; ++i)
    m_apProcessors.push_back(std::make_unique<QyThreadWorkerProcessor>());
}

int QyThreadManagerBase::Init() {
  SetName("QyThreadManager");
  QyThreadWorkerProcessor::SetUseThreads(0);
  m_uiSingleProcessor = 1;
  return 1;
}

void QyThreadManagerBase::Shutdown() {
  QyManagerBase::Shutdown();
  m_apProcessors.clear();
}

void QyThreadManagerBase::Update() {
  // Drawing is always queued as jobs, so the statistics reset takes parity A.
  if (QyThreadWorkerProcessor* first = GetProcessor(0))
    first->SetJobTime(QyThreadWorkerProcessor::GetParityA(), 0.0f);
}

void QyThreadManagerBase::WaitForJobs() {
  for (const std::unique_ptr<QyThreadWorkerProcessor>& extra : m_apExtraProcessors) {
    // With threads off nothing else empties the processor; Run zeroes its pending count, so the
    // wait below ends at once.
    if (QyThreadWorkerProcessor::GetUseThreads() == 0) extra->Run();
    while (extra->GetPending() != 0) std::this_thread::yield();
  }
}
